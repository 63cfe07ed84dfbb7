// Every kind of set-up error, each from a small scene (and maybe templates),
// must name the file, the entity path and the field in one line.

#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "tests/engine/content/ContentTestTypes.h"

using eng::ContentError;
using eng::ContentLoader;

namespace {

// One faulty input and what the error must say about it. The rows of kCases fill the members by
// position, so their order here must match the rows.
struct ErrorCase {
    // Also becomes the test's name, with everything but letters and digits turned into
    // underscores, so it must stay unique after that change.
    const char* what;
    std::string scene;                                        ///< scenes/S.json
    std::vector<std::pair<std::string, std::string>> templates;  ///< templates/<file>, text
    std::string file;                                         ///< the file named, relative to the root
    // Names joined by slashes from the scene's or template's top entity, such as Root/Kid. Empty
    // when the fault lies in no named entity, as with broken JSON or a template without a name.
    std::string entity;
    // Type.field for a component's field, the bare key for an entity's or scene's own key, and
    // "components" when the component's type is at fault. Empty when no single field is to blame.
    std::string field;
    std::string message;  ///< a fragment of the message
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ErrorCase.
// Failures then show the case's short name, not the whole struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

std::string Scene(const std::string& entities) { return R"({ "entities": [ )" + entities + " ] }"; }
// A valid scene without entities. Cases built on it can fail only through their templates, which
// shows that templates are checked even when the scene uses none of them.
const std::string kOk = Scene("");

// Six templates, each made of ten instances of the next: a million entities.
std::string Multiplying() {
    // One instance of T0 makes 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 entities, over the
    // limit of 50000. T1 alone makes 11111 and stays under it, so T0 is the template the error
    // names.
    std::string out = "[";
    for (int i = 0; i < 6; ++i) {
        out += std::string(i ? "," : "") + R"({ "name": "T)" + std::to_string(i) + R"(", "children": [)";
        // The test on i leaves the last template, T5, with an empty list of children. Without it
        // T5 would ask for a T6 that does not exist, and the case would report a missing template
        // instead.
        for (int k = 0; i < 5 && k < 10; ++k) out += std::string(k ? "," : "") + R"({ "template": "T)" + std::to_string(i + 1) + R"(" })";
        out += "] }";
    }
    return out + "]";
}

const std::vector<ErrorCase> kCases = {
    {"malformed JSON", "{ \"entities\": [\n  { \"name\": \"A\",\n    }\n] }", {}, "scenes/S.json", "", "",
     "malformed JSON: parse error at line 3, column 5"},
    {"truncated file", R"({ "entities": [ { "name": "A")", {}, "scenes/S.json", "", "", "malformed JSON"},
    {"scene is not an object", "[1, 2]", {}, "scenes/S.json", "", "", "a scene file is an object"},
    {"scene without entities", "{}", {}, "scenes/S.json", "", "entities", "needs a list of entities"},
    {"unknown scene key", R"({ "entities": [], "lights": [] })", {}, "scenes/S.json", "", "lights", "unknown key"},
    {"unknown entity key", Scene(R"({ "name": "A", "positon": [0, 0, 0] })"), {}, "scenes/S.json", "A", "positon",
     "unknown key"},
    {"unknown component type",
     Scene(R"({ "name": "Root", "children": [ { "name": "Kid", "components": [ { "type": "Sprit" } ] } ] })"), {},
     "scenes/S.json", "Root/Kid", "components", "unknown component type 'Sprit'"},
    {"component without type", Scene(R"({ "name": "A", "components": [ { "image": "box" } ] })"), {},
     "scenes/S.json", "A", "components", "needs a \"type\""},
    {"unknown field", Scene(R"({ "name": "A", "components": [ { "type": "Sprite", "colour": [1, 1, 1] } ] })"), {},
     "scenes/S.json", "A", "Sprite.colour", "unknown field of Sprite (it has image, color, flipX, sortingOrder)"},
    {"wrong bool", Scene(R"({ "name": "A", "components": [ { "type": "Sprite", "flipX": "yes" } ] })"), {},
     "scenes/S.json", "A", "Sprite.flipX", "expected true or false, found a string \"yes\""},
    {"float for an int", Scene(R"({ "name": "A", "components": [ { "type": "Sprite", "sortingOrder": 1.5 } ] })"),
     {}, "scenes/S.json", "A", "Sprite.sortingOrder", "expected an integer, found a number 1.5"},
    {"int out of range", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "count": 3000000000 } ] })"),
     {}, "scenes/S.json", "A", "Everything.count", "integer out of range"},
    {"float out of range", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "speed": 1e300 } ] })"),
     {}, "scenes/S.json", "A", "Everything.speed", "number out of range"},
    {"string for a float", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "speed": "NaN" } ] })"),
     {}, "scenes/S.json", "A", "Everything.speed", "expected a number"},
    {"short colour", Scene(R"({ "name": "A", "components": [ { "type": "Sprite", "color": [1, 1] } ] })"), {},
     "scenes/S.json", "A", "Sprite.color", "expected a colour"},
    {"bad position", Scene(R"({ "name": "A", "position": [0, "up", 0] })"), {}, "scenes/S.json", "A", "position",
     "expected a number"},
    {"list expected", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "counts": 3 } ] })"), {},
     "scenes/S.json", "A", "Everything.counts", "expected a list of an integer"},
    {"bad list element", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "counts": [1, true] } ] })"),
     {}, "scenes/S.json", "A", "Everything.counts", "expected an integer, found a bool"},
    {"ref written as a string", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "target": "B" } ] })"),
     {}, "scenes/S.json", "A", "Everything.target", "expected {\"ref\": \"Path/To/Entity\"} or null"},
    {"missing template instance", Scene(R"({ "name": "Pack", "children": [ { "template": "Ghost" } ] })"), {},
     "scenes/S.json", "Pack/Ghost", "template", "missing template 'Ghost'"},
    {"missing template in a field",
     Scene(R"({ "name": "A", "components": [ { "type": "Everything", "effect": {"template": "Ghost"} } ] })"), {},
     "scenes/S.json", "A", "Everything.effect", "missing template 'Ghost'"},
    {"missing sprite", Scene(R"({ "name": "A", "components": [ { "type": "Sprite", "image": "nope" } ] })"), {},
     "scenes/S.json", "A", "Sprite.image", "missing image 'nope'"},
    {"missing clip", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "sounds": ["hit", "boom"] } ] })"),
     {}, "scenes/S.json", "A", "Everything.sounds", "missing audio clip 'boom'"},
    {"missing controller",
     Scene(R"({ "name": "A", "components": [ { "type": "Everything", "controller": "hero" } ] })"), {},
     "scenes/S.json", "A", "Everything.controller", "missing animator controller 'hero'"},
    {"reference to nobody", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "target": {"ref": "B"} } ] })"),
     {}, "scenes/S.json", "A", "Everything.target", "reference 'B' leads nowhere: the scene has no child 'B'"},
    {"child index out of range",
     Scene(R"({ "name": "A", "children": [ { "name": "K" } ],
                "components": [ { "type": "Everything", "targets": [{"ref": "A/1"}] } ] })"),
     {}, "scenes/S.json", "A", "Everything.targets", "'A' has no child '1' (1 children)"},
    {"empty path step", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "target": {"ref": "A//B"} } ] })"),
     {}, "scenes/S.json", "A", "Everything.target", "empty step"},
    {"reference without the wanted behaviour",
     Scene(R"({ "name": "A", "components": [ { "type": "Everything", "sprite": {"ref": "B"} } ] }, { "name": "B" })"), {},
     "scenes/S.json", "A", "Everything.sprite", "leads to entity 'B', which has no Sprite"},
    {"duplicate name on a path",
     Scene(R"({ "name": "P", "children": [ { "name": "Twin" }, { "name": "Twin" } ] },
              { "name": "A", "components": [ { "type": "Everything", "target": {"ref": "P/Twin"} } ] })"),
     {}, "scenes/S.json", "A", "Everything.target", "'P' has 2 entities named 'Twin' (a reference needs the name unique)"},
    {"duplicate template name", kOk, {{"a.json", R"({ "name": "Fx" })"}, {"b.json", R"({ "name": "Fx" })"}},
     "templates/b.json", "Fx", "name", "duplicate template name 'Fx' (also in"},
    {"template without a name", kOk, {{"a.json", R"({ "components": [] })"}}, "templates/a.json", "", "name",
     "a template needs a name"},
    {"error inside a template", kOk,
     {{"a.json", R"([ { "name": "Ok" }, { "name": "Bad", "children": [ { "name": "Kid",
         "components": [ { "type": "Camera", "size": 3 } ] } ] } ])"}},
     "templates/a.json", "Bad/Kid", "Camera.size", "unknown field of Camera"},
    {"dangling reference inside a template", kOk,
     {{"a.json", R"({ "name": "T", "components": [ { "type": "Everything", "target": {"ref": "Nope"} } ] })"}},
     "templates/a.json", "T", "Everything.target", "the template root has no child 'Nope'"},
    {"template instance cycle", kOk,
     {{"a.json", R"({ "name": "Egg", "children": [ { "template": "Hen" } ] })"},
      {"b.json", R"({ "name": "Hen", "children": [ { "name": "Nest", "children": [ { "template": "Egg" } ] } ] })"}},
     "templates/b.json", "Hen/Nest/Egg", "template", "template instances form a cycle: Egg -> Hen -> Egg"},
    {"instances that multiply", kOk, {{"t.json", Multiplying()}}, "templates/t.json", "T0", "",
     "one instance would create more than 50000 entities"},
    {"scene that is not there",
     Scene(R"({ "name": "A", "components": [ { "type": "Everything", "next": "Stret" } ] })"), {}, "scenes/S.json",
     "A", "Everything.next", "missing scene 'Stret'"},
    // Numbers something divides by, scales by or counts with have a range.
    {"camera size of zero", Scene(R"({ "name": "Cam", "components": [ { "type": "Camera", "orthographicSize": 0 } ] })"),
     {}, "scenes/S.json", "Cam", "Camera.orthographicSize", "0 is out of range (expected 0.01 to 10000)"},
    {"negative camera size",
     Scene(R"({ "name": "Cam", "components": [ { "type": "Camera", "orthographicSize": -7 } ] })"), {},
     "scenes/S.json", "Cam", "Camera.orthographicSize", "-7 is out of range (expected 0.01 to 10000)"},
    {"huge template scale", kOk, {{"a.json", R"({ "name": "Giant", "scale": [1e30, 1, 1] })"}}, "templates/a.json",
     "Giant", "scale", "1e+30 is out of range (expected -1000 to 1000)"},
    {"int over its own limit", Scene(R"({ "name": "A", "components": [ { "type": "Everything", "lives": 10 } ] })"),
     {}, "scenes/S.json", "A", "Everything.lives", "10 is out of range (expected 0 to 9)"},
    {"list element over its limit",
     Scene(R"({ "name": "A", "components": [ { "type": "Everything", "weights": [0.5, 1.5] } ] })"), {},
     "scenes/S.json", "A", "Everything.weights", "1.5 is out of range (expected 0 to 1)"},
    {"number beyond any world",
     Scene(R"({ "name": "A", "components": [ { "type": "Everything", "point": [0, 2e6, 0] } ] })"), {},
     "scenes/S.json", "A", "Everything.point", "2e+06 is out of range (expected -1e+06 to 1e+06)"},
    {"nesting too deep", "{\"entities\":" + std::string(70, '[') + std::string(70, ']') + "}", {}, "scenes/S.json",
     "", "", "nesting deeper than 64 levels at line 1, column 76"},
};

// Empty on purpose: it only ties the case type to the parameterised test below.
class ContentErrors : public ::testing::TestWithParam<ErrorCase> {};

// Holds an error to its case: file, entity and field must match exactly, the message need only
// contain the fragment. Both ways of loading go through it, so they cannot drift apart unnoticed.
void ExpectNamed(const ContentError& e, const ErrorCase& c, const std::filesystem::path& root) {
    // The path is compared with forward slashes, so the expectation reads the same on each
    // platform.
    EXPECT_EQ(e.File(), (root / c.file).generic_string());
    EXPECT_EQ(e.EntityPath(), c.entity);
    EXPECT_EQ(e.Field(), c.field);
    const std::string what = e.what();
    EXPECT_NE(what.find(c.message), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << "one line: " << what;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(what.rfind(e.File(), 0), 0u) << "starts with the file: " << what;
}

}  // namespace

TEST_P(ContentErrors, NameFileEntityAndField) {
    const ErrorCase& c = GetParam();
    test::TempContent content("errors");
    // Templates and scene are written before a loader exists, since building one may already read
    // them.
    for (auto& [file, text] : c.templates) content.Write("templates/" + file, text);
    content.Write("scenes/S.json", c.scene);
    const eng::AssetCatalog assets = test::TestAssets();

    // Checking before the first frame and really loading report the same error.
    try {
        // The loader is built inside the try, so an error thrown by its constructor counts just as
        // one from CheckScene does.
        ContentLoader loader(eng::ContentFiles(content.Root()), assets, test::TestRegistry());
        loader.CheckScene("S");
        // Records the failure without leaving the test, so the loading path below still runs and
        // reports its own result.
        ADD_FAILURE() << "no error from checking";
    } catch (const ContentError& e) {
        ExpectNamed(e, c, content.Root());
    }
    try {
        // A second loader on the same files, so that nothing the first one read or remembered can
        // affect the outcome.
        ContentLoader loader(eng::ContentFiles(content.Root()), assets, test::TestRegistry());
        eng::World world;
        // The loader has to be installed before the scene is asked for, as it is what supplies the
        // world with scenes. LoadScene then makes the request and LoadPendingScene carries it out;
        // both are inside the try, so the error may come from either.
        loader.Install(world);
        world.LoadScene("S");
        world.LoadPendingScene();
        ADD_FAILURE() << "no error from loading";
    } catch (const ContentError& e) {
        ExpectNamed(e, c, content.Root());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContentErrors, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names: "malformed JSON"
    // becomes malformed_JSON. The cast matters because isalnum is undefined for negative char
    // values.
    for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(ContentLoader, RefusesSceneNamesThatAreNotPlain) {
    test::TempContent content("names");
    content.Write("x.json", R"({ "entities": [] })");  // a file the bad names would reach
    const eng::AssetCatalog assets = test::TestAssets();
    ContentLoader loader(eng::ContentFiles(content.Root()), assets, test::TestRegistry());
    // A scene name becomes part of a path, scenes/<name>.json, so "../x" would lead to the x.json
    // written above. Names with a slash or backslash, names starting with a dot and the empty name
    // must all be refused.
    for (const std::string name : {"../x", "/etc/x", "a/b", "", "..", ".", "a\\b", "..x"}) {
        EXPECT_THROW(loader.SceneFile(name), ContentError) << name;
        EXPECT_THROW(loader.CheckScene(name), ContentError) << name;
        eng::World world;
        // This world has no loader installed, so the refusal comes from the world itself, at the
        // request and with a different exception type.
        EXPECT_THROW(world.LoadScene(name), std::invalid_argument) << name;
    }
    // Dots, dashes, underscores and digits are fine inside a name; a dot is refused at its start.
    EXPECT_EQ(loader.SceneFile("Street_1-b.v2"), "scenes/Street_1-b.v2.json");
}

TEST(ContentLoader, ReportsAMissingScene) {
    test::TempContent content("missing");
    const eng::AssetCatalog assets = test::TestAssets();
    ContentLoader loader(eng::ContentFiles(content.Root()), assets, test::TestRegistry());
    try {
        // The name is well formed, so it passes the check on names and fails because there is no
        // such file. The message must quote the scene asked for.
        loader.CheckScene("Nowhere");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("no scene named 'Nowhere'"), std::string::npos) << e.what();
    }
}

TEST(ComponentRegistry, RefusesOneNameForTwoClasses) {
    struct A : eng::Behaviour {};
    struct B : eng::Behaviour {
        // Overriding Update is what sets B apart from A: the registry works out a class's hooks
        // from it, as the check against kHookUpdate below shows.
        void Update() override {}
    };
    eng::ComponentRegistry reg;
    reg.Add<A>("Thing");
    reg.Add<A>("Thing");  // the same class again is harmless
    EXPECT_TRUE(reg.Problems().empty());
    // A clash does not throw here. It is noted as a problem and the first class keeps the name, so
    // "Thing" still finds A.
    reg.Add<B>("Thing");
    reg.Add<B>("Other");
    ASSERT_EQ(reg.Problems().size(), 1u);
    EXPECT_EQ(reg.Find("Thing")->type, std::type_index(typeid(A)));
    EXPECT_EQ(reg.Find("Other")->hooks, eng::kHookUpdate);
    // B was turned away under "Thing", so looking it up by type gives the name it did get.
    EXPECT_EQ(reg.FindType(typeid(B))->name, "Other");

    test::TempContent content("registry");
    const eng::AssetCatalog assets;
    try {
        // The noted problem surfaces here, when a loader is built on the registry. The content
        // folder has no files and the catalog is empty, so the error must come from the registry.
        ContentLoader loader(eng::ContentFiles(content.Root()), assets, reg);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("'Thing' is registered by two different classes"), std::string::npos);
    }
}

TEST(ComponentRegistry, EngineComponentsRegisterThemselves) {
    // Nothing is added in this test, so what it finds was registered by the engine's own code at
    // start-up.
    const auto& reg = eng::ComponentRegistry::Global();
    ASSERT_NE(reg.Find("Sprite"), nullptr);
    ASSERT_NE(reg.Find("Camera"), nullptr);
    std::unique_ptr<eng::Behaviour> s = reg.Find("Sprite")->make();
    // The maker returns a Behaviour pointer, so the cast is needed to show that the object behind
    // it really is a Sprite.
    EXPECT_NE(dynamic_cast<eng::Sprite*>(s.get()), nullptr);
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reg.Problems().empty()) << reg.Problems().front();
}
