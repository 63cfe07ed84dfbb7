/*
 * Loads short JSON art texts into an ArtLibrary and checks what the library then answers: lookups
 * by name, pose and frame, colours worked out at load, copies made by repeats and particles, and
 * the errors raised for bad input. Most tests hand their text straight to LoadText; the folder
 * test writes real files to a scratch folder and goes through LoadFolder. The tables of bad texts
 * share LoadError, which turns the thrown ContentError into a value, so one loop can check the
 * message, the file and the key path of each.
 */
#include "engine/render/ArtLibrary.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/content/AssetCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Three tests read this text, so a changed number here moves their expectations. The wave's first
// key names no bone and its last one sits at t 0.5, which leaves the inherited arm angle and the
// closing key to be supplied by the loader.
const char* kRig = R"({
  "palette": { "skin": "#e0a080" },
  "images": {
    "Box": { "shapes": [ { "type": "rect", "center": [0, 0], "size": [1, 1], "fill": "skin*0.5" } ] },
    "Fx": { "duration": 0.5, "frames": 3, "shapes": [ { "type": "circle", "radius": 1, "anim": { "t": [0, 1], "alpha": [1, 0] } } ] },
    "Man": { "rig": {
      "bones": [ { "name": "hip" }, { "name": "arm", "parent": "hip", "at": [0, 1],
                   "shapes": [ { "type": "capsule", "from": [0, 0], "to": [0, -1], "radius": 0.1 } ] } ],
      "poses": {
        "stand": { "keys": [ { "arm": 10 } ] },
        "wave": { "base": "stand", "cycle": true, "keys": [ { "t": 0 }, { "t": 0.5, "arm": 150 } ] } } } }
  }
})";

// The error loading `text` as "bad.json" into `lib` raises; none, and a
// failed test, when it loads.
std::optional<eng::ContentError> LoadError(eng::ArtLibrary& lib, const char* text) {
    try {
        lib.LoadText(text, "bad.json");
    } catch (const eng::ContentError& e) {
        // Copied into the optional, since the exception itself ends with the handler.
        return e;
    }
    // ADD_FAILURE records the failure and carries on; FAIL would not compile here, as it returns
    // without a value.
    ADD_FAILURE() << "accepted: " << text;
    return std::nullopt;
}

}  // namespace

TEST(ArtLibrary, AnswersNamesPosesAndFrames) {
    eng::ArtLibrary lib;
    lib.LoadText(kRig, "test.json");
    EXPECT_TRUE(lib.Find("Box"));
    // Names are matched by case.
    EXPECT_FALSE(lib.Find("box"));
    // The part after '@' picks a pose, which comes back as an index into the rig's poses. The
    // assertion has to stop the test on a miss, because the next check reads through the entry.
    const auto wave = lib.Find("Man@wave");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave.entry->rig->poses[static_cast<size_t>(wave.pose)].name, "wave");
    // Frames spread over the whole run, ends included: of three, frame 0 is fixed at 0 and frame 2
    // at 1. The time is a fraction of the run and not seconds, or the 0.5 duration would show in
    // it.
    EXPECT_FLOAT_EQ(lib.Find("Fx/0").fixedTime, 0.0f);
    EXPECT_FLOAT_EQ(lib.Find("Fx/2").fixedTime, 1.0f);
    // Frames count from 0, so 3 is one past the last.
    EXPECT_FALSE(lib.Find("Fx/3"));

    eng::AssetCatalog catalog;
    lib.RegisterNames(catalog);
    // An image with frames or poses is registered under its bare name as well as under the longer
    // ones.
    for (const char* n : {"Box", "Fx", "Fx/1", "Man", "Man@stand", "Man@wave"})
        EXPECT_TRUE(catalog.Has(eng::AssetKind::Image, n)) << n;
}

TEST(ArtLibrary, PaletteShadesAndPoseInheritance) {
    eng::ArtLibrary lib;
    lib.LoadText(kRig, "test.json");
    const eng::Color c = lib.Find("Box").entry->shapes[0].fill.from;
    // The factor in "skin*0.5" scales the channel: 0xe0 is 224, 224 / 255 is about 0.878, and half
    // of that is about 0.439.
    EXPECT_NEAR(c.r, 0xe0 / 255.0f * 0.5f, 1e-4f);
    const eng::ArtRig& rig = *lib.Find("Man").entry->rig;
    const eng::ArtPose& wave = rig.poses[static_cast<size_t>(rig.poseIndex.at("wave"))];
    // The first key takes the base's arm; the cycle closes back on it.
    ASSERT_EQ(wave.keys.size(), 3u);
    // Bones keep the order of the rig's list, so the hip is 0 and the arm is 1.
    EXPECT_FLOAT_EQ(wave.keys[0].bones[1].angle, 10);
    EXPECT_FLOAT_EQ(wave.keys[1].bones[1].angle, 150);
    // Only two keys are written, at 0 and 0.5; this third one is added at the end of the cycle
    // with the first key's angle.
    EXPECT_FLOAT_EQ(wave.keys[2].t, 1);
    EXPECT_FLOAT_EQ(wave.keys[2].bones[1].angle, 10);
}

TEST(ArtLibrary, RepeatsAndParticlesAreSeededAndCounted) {
    const char* text = R"({ "images": { "Row": { "shapes": [
        { "type": "repeat", "count": 10, "step": [2, 0], "seed": 3, "chance": 0.5,
          "shapes": [ { "type": "circle", "radius": 0.5 } ] },
        { "type": "particles", "count": 7, "seed": 1, "shape": { "type": "rect", "center": [0, 0], "size": [0.1, 0.1] } } ] } } })";
    // The same text under two file names must give the same shapes, so the random choices may hang
    // on the seeds alone and not on the file or on what was loaded earlier.
    eng::ArtLibrary a, b;
    a.LoadText(text, "a.json");
    b.LoadText(text, "b.json");
    const auto& sa = a.Find("Row").entry->shapes;
    const auto& sb = b.Find("Row").entry->shapes;
    // Must stop the test on a mismatch, as the loop indexes both lists by the size of the first.
    ASSERT_EQ(sa.size(), sb.size());
    size_t circles = 0;
    for (size_t i = 0; i < sa.size(); ++i) {
        EXPECT_EQ(sa[i].center, sb[i].center);
        EXPECT_EQ(sa[i].motion.velocity, sb[i].motion.velocity);
        // A circle is stored as an Ellipse and the particles are rects, so the kind alone tells
        // the two groups apart.
        circles += sa[i].kind == eng::ArtShapeKind::Ellipse;
    }
    // The bounds ask only that some of the ten copies stay and some go. With the seed fixed at 3
    // the number is the same on each run, so this does not fail by luck.
    EXPECT_GT(circles, 0u);
    EXPECT_LT(circles, 10u);  // some copies were dropped by chance
    // The repeat's chance leaves the particles alone: all 7 are there.
    EXPECT_EQ(sa.size() - circles, 7u);
}

TEST(ArtLibrary, SetUpErrorsNameFileImageAndKey) {
    // `says` is a fragment looked for anywhere in the message, so the words around it may change
    // without touching the table.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {R"({ "images": { "A": { "shapes": [ { "type": "blob" } ] } } })", "unknown shape type 'blob'"},
        {R"({ "images": { "A": { "shapes": [ { "type": "circle", "radius": 1, "fill": "mauve" } ] } } })", "unknown colour 'mauve'"},
        {R"({ "images": { "A": { "shapes": [ { "type": "circle", "radius": 1, "fill": "#12" } ] } } })", "bad colour"},
        {R"({ "images": { "A": { "shapes": [ { "type": "poly", "points": [[0, 0], [1, 1]] } ] } } })", "\"points\" (3 or more)"},
        {R"({ "images": { "A": { "shapes": [ { "type": "circle", "radius": 1, "size": 3 } ] } } })", "unknown key 'size'"},
        {R"({ "images": { "A@b": { "shapes": [] } } })", "may not be empty or hold '@' or '/'"},
        {R"({ "images": { "A": {} } })", "needs shapes, a rig or attachments"},
        {R"({ "images": { "A": { "rig": { "bones": [ { "name": "x" } ], "poses": { "p": { "keys": [ { "y": 3 } ] } } } } } })",
         "no bone named 'y'"},
        {R"({ "images": { "A": { "rig": { "bones": [ { "name": "x" } ], "poses": { "p": { "base": "q", "keys": [ {} ] } } } } } })",
         "no pose named"},
        {R"({ "images": { "A": { "rig": { "bones": [ { "name": "x" } ], "poses": { "p": { "keys": [ { "t": 0.5 }, { "t": 0.2 } ] } } } } } })",
         "key times must rise"},
        {R"({ "images": { "A": { "rig": { "bones": [ { "name": "x", "parent": "y" }, { "name": "y", "parent": "x" } ], "poses": { "p": { "keys": [ {} ] } } } } } })",
         "in a circle"},
    };
    for (const Case& c : cases) {
        // A new library for each case, so that the empty name list below speaks of this text
        // alone.
        eng::ArtLibrary lib;
        const std::optional<eng::ContentError> e = LoadError(lib, c.text);
        // LoadError has already recorded the failure; there is no error to look into, and the
        // remaining cases still run.
        if (!e) continue;
        const std::string msg = e->what();
        EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        EXPECT_TRUE(lib.Names().empty()) << "a bad file adds none of its names";
    }
}

TEST(ArtLibrary, SecondDefinitionOfANameIsRefused) {
    eng::ArtLibrary lib;
    lib.LoadText(kRig, "one.json");
    try {
        // This text would load on its own; only the repeated name is refused.
        lib.LoadText(R"({ "images": { "Box": { "shapes": [ { "type": "circle", "radius": 1 } ] } } })", "two.json");
        FAIL() << "a second Box was accepted";
    } catch (const eng::ContentError& e) {
        // The message has to lead back to the file that defined the name first, not just to the
        // one being loaded.
        EXPECT_NE(std::string(e.what()).find("one.json"), std::string::npos) << e.what();
    }
}

TEST(ArtLibrary, AnErrorNamesTheEntryAndTheWholeKeyDownToIt) {
    // `field` is the path inside the entry, joined by dots, with list positions counted from 0: a
    // bad fill on the second shape is "shapes.1.fill". Positions are those in the text and not
    // copy numbers, so nested repeats of count 2 still give "shapes.0" at each level. In case C
    // the time 2 is refused although it rises from 0.5.
    struct Case {
        const char* text;
        const char* entry;
        const char* field;
    } cases[] = {
        {R"({ "images": { "A": { "shapes": [ { "type": "circle", "radius": 1 },
                                             { "type": "circle", "radius": 1, "fill": "mauve" } ] } } })",
         "A", "shapes.1.fill"},
        {R"({ "images": { "B": { "shapes": [ { "type": "repeat", "count": 2, "shapes": [
              { "type": "repeat", "count": 2, "shapes": [ { "type": "circle", "radius": [1, 2, 3] } ] } ] } ] } } })",
         "B", "shapes.0.shapes.0.shapes.0.radius"},
        {R"({ "images": { "C": { "rig": { "bones": [ { "name": "x" } ],
              "poses": { "p": { "keys": [ { "t": 0.5 }, { "t": 2 } ] } } } } } })",
         "C", "rig.poses.p.keys.1.t"},
        {R"({ "images": { "D": { "duration": 0, "shapes": [] } } })", "D", "duration"},
    };
    for (const Case& c : cases) {
        eng::ArtLibrary lib;
        const std::optional<eng::ContentError> e = LoadError(lib, c.text);
        if (!e) continue;
        EXPECT_EQ(e->File(), "bad.json");
        EXPECT_EQ(e->EntityPath(), c.entry) << e->what();
        EXPECT_EQ(e->Field(), c.field) << e->what();
    }
}

TEST(ArtLibrary, ColourVariablesReachThroughNestedRepeats) {
    // The inner repeat sets its own variable; the outer one's stays visible,
    // and an inner one of the same name hides it.
    eng::ArtLibrary lib;
    lib.LoadText(R"({ "images": { "Rows": { "shapes": [
        { "type": "repeat", "count": 2, "colors": { "a": ["#ff0000"], "b": ["#00ff00"] }, "shapes": [
          { "type": "repeat", "count": 1, "colors": { "b": ["#0000ff"] }, "shapes": [
            { "type": "circle", "radius": 1, "fill": "$a" },
            { "type": "circle", "radius": 1, "fill": "$b" } ] } ] } ] } } })",
                 "rows.json");
    const auto& shapes = lib.Find("Rows").entry->shapes;
    // Two outer copies times one inner copy times two circles.
    ASSERT_EQ(shapes.size(), 4u);
    // Each step takes one pair: the even shape is filled with "$a", the odd one with "$b".
    for (size_t i = 0; i < shapes.size(); i += 2) {
        EXPECT_FLOAT_EQ(shapes[i].fill.from.r, 1.0f);
        EXPECT_FLOAT_EQ(shapes[i].fill.from.g, 0.0f);
        EXPECT_FLOAT_EQ(shapes[i + 1].fill.from.b, 1.0f);
        // Green here would mean the outer "b" had shown through the inner blue one.
        EXPECT_FLOAT_EQ(shapes[i + 1].fill.from.g, 0.0f);
    }
    // A variable that no enclosing repeat sets is an error, not a default colour.
    eng::ArtLibrary unset;
    EXPECT_THROW(unset.LoadText(R"({ "images": { "X": { "shapes": [
        { "type": "repeat", "count": 1, "shapes": [ { "type": "circle", "radius": 1, "fill": "$a" } ] } ] } } })",
                                "x.json"),
                 eng::ContentError);
}

TEST(ArtLibrary, AFolderLoadsAsItsFilesWouldOneAfterAnother) {
    // Files load in name order: the entries come in that order, and of several
    // faults the one reported is the first met reading file after file.
    auto image = [](const std::string& name) {
        return "\"" + name + "\": { \"shapes\": [ { \"type\": \"circle\", \"radius\": 1 } ] }";
    };
    // Well-formed JSON with an unknown shape type, so it fails as an entry and not while parsing.
    const std::string broken = R"("Broken": { "shapes": [ { "type": "blob" } ] })";
    // The two clash cases hold the same faults in b.json in opposite order, and the one written
    // first must win. In the last case F has two frames and so already answers to "F/1"; a second
    // image of that name is both malformed and taken, and the malformed name is what gets
    // reported.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* says;  // nullptr: loads
        const char* in;    // the file the error names
    } cases[] = {
        {"good files", {{"a.json", "{ \"images\": { " + image("A") + ", " + image("B") + " } }"},
                        {"b.json", "{ \"images\": { " + image("C") + " } }"},
                        {"c.json", "{ \"images\": { " + image("D") + " } }"}}, nullptr, nullptr},
        {"a clash before a broken entry", {{"a.json", "{ \"images\": { " + image("A") + " } }"},
                                           {"b.json", "{ \"images\": { " + image("A") + ", " + broken + " } }"}},
         "already loaded", "b.json"},
        {"a broken entry before a clash", {{"a.json", "{ \"images\": { " + image("A") + " } }"},
                                           {"b.json", "{ \"images\": { " + broken + ", " + image("A") + " } }"}},
         "unknown shape type", "b.json"},
        {"the first broken file", {{"a.json", "{ \"images\": { " + image("A") + " } }"},
                                   {"b.json", "{ \"images\": "},
                                   {"c.json", "{ \"images\": { " + broken + " } }"}},
         "malformed JSON", "b.json"},
        {"a bad name that is also loaded", {{"a.json", "{ \"images\": { \"F\": { \"frames\": 2, \"shapes\": [ { \"type\": \"circle\", \"radius\": 1 } ] } } }"},
                                            {"b.json", "{ \"images\": { " + image("F/1") + " } }"}},
         "may not be empty or hold", "b.json"},
    };
    for (const Case& c : cases) {
        test::ScratchFolder folder("art-folder");
        for (const auto& [name, text] : c.files) folder.Write(name, text);
        eng::ArtLibrary lib;
        try {
            lib.LoadFolder(eng::ContentFiles(folder.Path().string()), "");
            EXPECT_EQ(c.says, nullptr) << c.what << ": loaded";
            // A case that should have failed was reported just above; its order means nothing.
            if (c.says) continue;
            std::vector<std::string> order;
            for (const auto& e : lib.Entries()) order.push_back(e->name);
            // The expected list is fixed, so another case that loads would have to yield these
            // same four names.
            EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"})) << c.what;
        } catch (const eng::ContentError& e) {
            // Must stop here when no error was expected, since the next line would search for a
            // null string.
            ASSERT_NE(c.says, nullptr) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
            // An error from a folder carries the file's path with the folder in front, not the
            // bare name.
            EXPECT_EQ(e.File(), folder / c.in) << c.what;
        }
    }
}
