/*
 * Checks the catalog of asset names that content is validated against. Names are kept by kind, and
 * reach the catalog one at a time or from a JSON list file. A list file that is absent is
 * remembered for later messages, while one that exists but is malformed throws a ContentError.
 */
#include "engine/content/AssetCatalog.h"

#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "tests/engine/content/ContentTestTypes.h"

using eng::AssetCatalog;
using eng::AssetKind;

TEST(AssetCatalog, KeepsNamesApartByKind) {
    AssetCatalog c;
    c.Add(AssetKind::Image, "hit");
    EXPECT_TRUE(c.Has(AssetKind::Image, "hit"));
    EXPECT_FALSE(c.Has(AssetKind::Clip, "hit"));
    EXPECT_FALSE(c.Has(AssetKind::Image, "Hit"));
    c.Add(AssetKind::Image, "hit");
    // Adding a name twice leaves one entry, so overlapping lists do not inflate the count.
    EXPECT_EQ(c.Count(AssetKind::Image), 1u);
}

TEST(AssetCatalog, ReadsAListFile) {
    test::TempContent dir("assets");
    dir.Write("assets.json", R"({ "images": ["a", "拳头"], "clips": ["boom"], "controllers": [] })");
    AssetCatalog c;
    const eng::ContentFiles files(dir.Root());
    c.AddFromList(files, "assets.json");
    EXPECT_TRUE(c.Has(AssetKind::Image, "拳头"));
    EXPECT_TRUE(c.Has(AssetKind::Clip, "boom"));
    EXPECT_EQ(c.Count(AssetKind::Controller), 0u);
    EXPECT_EQ(c.MissingNote(), "");

    // No file: nothing to add, and unknown names then say which file was missing.
    c.AddFromList(files, "none.json");
    // The two images from the first list survive the failed read.
    EXPECT_EQ(c.Count(AssetKind::Image), 2u);
    EXPECT_EQ(c.MissingNote(), " (" + files.PathOf("none.json") + " is missing)");
}

TEST(AssetCatalog, RefusesAMalformedListFile) {
    test::TempContent dir("assets-bad");
    // In turn: a string where a list belongs, an unknown kind, an entry that is not a string, an
    // empty name, broken JSON, and a list at the top level.
    for (const char* text : {R"({ "images": "a" })", R"({ "sprites": [] })", R"({ "clips": [1] })",
                             R"({ "clips": [""] })", "[", "[]"}) {
        dir.Write("assets.json", text);
        AssetCatalog c;
        EXPECT_THROW(c.AddFromList(eng::ContentFiles(dir.Root()), "assets.json"), eng::ContentError) << text;
    }
}
