// The shipped ContentTest scene, with its own templates only (the game's
// templates are checked by the game's tests), through the global registry
// and the shipped asset list, run the way the headless runner runs it.

#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace fs = std::filesystem;
using eng::Entity;
using eng::Vec3;

namespace {
// Names of the direct children only, in order, so one comparison checks names, count and order
// together.
std::vector<std::string> ChildNames(const Entity& e) {
    std::vector<std::string> out;
    for (Entity* c : e.transform().Children()) out.push_back(c->Name());
    return out;
}
}  // namespace

TEST(ContentTestScene, LoadsAndRunsSixtyFrames) {
    const fs::path shipped = BRAWL_CONTENT_DIR;
    test::TempContent content("shipped");
    // TempContent has already made the scenes and templates folders, which copy_file needs because
    // it creates none.
    fs::copy_file(shipped / "scenes/ContentTest.json", content.Root() / "scenes/ContentTest.json");
    // A search from position 0 that answers 0 means the name starts with the prefix, so only this
    // scene's own templates are copied.
    for (auto& entry : fs::directory_iterator(shipped / "templates"))
        if (entry.path().filename().string().rfind("ContentTest", 0) == 0)
            fs::copy_file(entry.path(), content.Root() / "templates" / entry.path().filename());
    eng::AssetCatalog assets;
    assets.AddFromList(eng::ContentFiles::Shipped(), "assets.json");

    // No registry is passed, so the loader falls back on its default one and not on TestRegistry.
    eng::ContentLoader loader(eng::ContentFiles(content.Root()), assets);
    // Checking comes before any world exists, so a content error shows up here, apart from loading
    // and running.
    loader.CheckScene("ContentTest");
    eng::World world;
    loader.Install(world);
    world.LoadScene("ContentTest");
    // There is no LoadPendingScene here, so the scene is loaded from within the frames. Sixty
    // steps of 1/60 make one second of game time.
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60.0);

    eng::Camera* cam = eng::Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->entity().Name(), "Main Camera");
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6);

    Entity* row = world.Find("Row");
    ASSERT_NE(row, nullptr);
    // Order matters to the rest of the test, which fetches Tinted, ContentTestBigCrate and
    // ContentTestStack by position as children 2, 3 and 4.
    EXPECT_EQ(ChildNames(*row), (std::vector<std::string>{"First", "ContentTestCrate", "Tinted", "ContentTestBigCrate",
                                                          "ContentTestStack"}));
    Entity* tinted = row->transform().Child(2);
    EXPECT_EQ(tinted->Tag(), "Prop");
    EXPECT_EQ(tinted->transform().Position(), Vec3(-2, 0, 0));
    EXPECT_EQ(tinted->Get<eng::Sprite>()->image, "ContentTestBox");
    EXPECT_TRUE(tinted->Get<eng::Sprite>()->flipX);
    EXPECT_FLOAT_EQ(tinted->Get<eng::Sprite>()->Alpha(), 0.8f);
    EXPECT_EQ(ChildNames(*tinted), (std::vector<std::string>{"Shadow"}));

    Entity* big = row->transform().Child(3);
    EXPECT_EQ(big->transform().LocalScale(), Vec3(2, 2, 1));
    EXPECT_FLOAT_EQ(big->transform().LocalEulerAngles().z, 15);

    Entity* stack = row->transform().Child(4);
    EXPECT_EQ(ChildNames(*stack), (std::vector<std::string>{"ContentTestCrate", "Top", "Flag"}));
    // Checked as a pair: Top is flipped while the crate beside it is not, so the flip stays with
    // one entity.
    EXPECT_TRUE(stack->transform().Child(1)->Get<eng::Sprite>()->flipX);
    EXPECT_FALSE(stack->transform().Child(0)->Get<eng::Sprite>()->flipX);
    EXPECT_NE(world.Find("Title"), nullptr);
}

// The fixture the app's error test runs: one unknown field, named with its path.
TEST(ContentTestScene, UnknownFieldFixtureNamesFileEntityAndField) {
    const fs::path root = fs::path(BRAWL_TEST_DATA_DIR) / "content";
    // The catalog stays empty, so the test also relies on no asset name being refused before the
    // unknown field is met.
    eng::AssetCatalog assets;
    eng::ContentLoader loader(eng::ContentFiles(root), assets);
    try {
        loader.CheckScene("ContentTestUnknownField");
        // Without this a check that threw nothing would pass. It records the failure and does not
        // throw, so the handler below is not entered.
        ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
        // Compares the whole message: file, entity path from the scene root, component and field,
        // then the fields Sprite does have. Adding, renaming or reordering a Sprite field
        // therefore changes the expected text.
        EXPECT_EQ(std::string(e.what()), (root / "scenes/ContentTestUnknownField.json").generic_string() +
                                             ": entity 'Props/Crate', field 'Sprite.colour': unknown field of Sprite "
                                             "(it has image, color, flipX, sortingOrder)");
    }
}
