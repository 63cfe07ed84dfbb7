/*
 * Exercises ContentFiles on small folders on disk: listing by folder and ending, reading with a
 * size limit, parsing and writing the index text, and finding the root. The fixture writes a
 * folder whose index and files disagree on purpose, so a result shows which of the two it came
 * from. Expected failures run through ErrorOf, and the tests look for fragments of the message.
 * The last test holds the shipped index against the source content folder.
 */
#include "engine/content/ContentFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "tests/engine/content/ContentTestTypes.h"

using eng::ContentError;
using eng::ContentFiles;
namespace fs = std::filesystem;

namespace {

// Gives the message of the ContentError that f throws, or "" when f throws nothing, so a search
// for an expected fragment then fails too. Any other exception passes through and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// A folder with an index that lists some of what it holds, as the build writes it.
struct ContentFilesTest : ::testing::Test {
    test::TempContent dir{"files"};
    void SetUp() override {
        dir.Write("scenes/A.json", "{}");
        dir.Write("scenes/B.json", "{ \"b\": 1 }");
        dir.Write("scenes/notes.txt", "not a scene");
        dir.Write("templates/T.json", "[]");
        dir.Write("stray.json", "in the folder, not in the index");
        // Covers the odd cases in one text: entries out of order, a CRLF ending, a blank line, and
        // Gone.json, which is listed but never written.
        dir.Write("index.txt",
                  "scenes/B.json\nscenes/A.json\r\nscenes/notes.txt\n\ntemplates/T.json\nscenes/Gone.json\n");
    }
};

}  // namespace

TEST_F(ContentFilesTest, ListsAFolderFromTheIndexNotFromTheDisk) {
    const ContentFiles files(dir.Root());
    // The index has B before A, so the result is sorted; A.json comes back without its carriage
    // return.
    EXPECT_EQ(files.List("scenes", ".json"),
              (std::vector<std::string>{"scenes/A.json", "scenes/B.json", "scenes/Gone.json"}));
    // A trailing slash on the folder makes no difference.
    EXPECT_EQ(files.List("scenes/", ".txt"), (std::vector<std::string>{"scenes/notes.txt"}));
    EXPECT_EQ(files.List("", ".json"), (std::vector<std::string>{})) << "nothing at the root is indexed";
    EXPECT_TRUE(files.List("scene", ".json").empty()) << "a folder is matched whole";
    EXPECT_TRUE(files.Has("templates/T.json"));
    EXPECT_FALSE(files.Has("stray.json"));
}

TEST_F(ContentFilesTest, ReadsWholeFilesAndNamesTheFileInEveryError) {
    const ContentFiles files(dir.Root());
    EXPECT_EQ(files.Read("scenes/B.json"), "{ \"b\": 1 }");
    EXPECT_EQ(files.PathOf("scenes/B.json"), (dir.Root() / "scenes/B.json").string());
    struct Case {
        const char* rel;
        const char* says;
    };
    // The two cases fail at different stages: stray.json is on disk but refused for not being
    // indexed, while Gone.json passes the index and fails on opening.
    for (Case c : {Case{"stray.json", "no such content file"}, Case{"scenes/Gone.json", "cannot open the file"}}) {
        const std::string msg = ErrorOf([&] { files.Read(c.rel); });
        EXPECT_NE(msg.find(files.PathOf(c.rel)), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
}

TEST_F(ContentFilesTest, RefusesAFileOverTheLimitBeforeReadingIt) {
    const ContentFiles files(dir.Root());
    // The text is 10 bytes long, so a limit of 10 passes and 9 is refused.
    EXPECT_EQ(files.Read("scenes/B.json", 10), "{ \"b\": 1 }") << "exactly the limit is fine";
    const std::string msg = ErrorOf([&] { files.Read("scenes/B.json", 9); });
    EXPECT_NE(msg.find("larger than 9 bytes"), std::string::npos) << msg;
}

TEST(ContentFiles, RefusesIndexLinesOutsideTheContent) {
    // A ".." part is refused wherever it stands, even in "scenes/..", which would lead only to the
    // root itself.
    for (const char* line : {"/etc/passwd", "../x.json", "a/../../x", "scenes/..", "..", "a\\b.json"}) {
        const std::string msg = ErrorOf([&] { ContentFiles::ParseIndex(std::string("ok.json\n") + line, "idx"); });
        EXPECT_NE(msg.find("idx: line 2: not a path inside the content"), std::string::npos) << line << ": " << msg;
    }
    // Four lines holding b, a blank, a and b again give two entries: blanks and duplicates are
    // dropped and the rest is sorted.
    EXPECT_EQ(ContentFiles::ParseIndex("b\n\na\nb\n", "idx"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ContentFiles::IndexText({"b", "a/c"}), "a/c\nb\n");
}

TEST(ContentFiles, AFolderWithoutAnIndexIsListedAndNoFolderIsAnError) {
    test::TempContent dir("files-unindexed");
    dir.Write("scenes/S.json", "{}");
    dir.Write("templates/T.json", "[]");
    const ContentFiles files(dir.Root().string() + "/");
    EXPECT_EQ(files.Root(), dir.Root().string());
    EXPECT_EQ(files.Index(), (std::vector<std::string>{"scenes/S.json", "templates/T.json"}));

    const std::string msg = ErrorOf([&] { ContentFiles((dir.Root() / "nothing").string()); });
    EXPECT_NE(msg.find("no content here"), std::string::npos) << msg;
    EXPECT_NE(ErrorOf([&] { ContentFiles::FindRoot((dir.Root() / "nothing").string()); }), "");
    EXPECT_EQ(ContentFiles::FindRoot(dir.Root().string()), dir.Root().string());
}

TEST(ContentFiles, LooksBesideTheExecutableThenInTheInstalledShare) {
    // The slash at the end of the argument is not doubled, and the ".." stays in the path
    // unresolved.
    EXPECT_EQ(ContentFiles::RootsBeside("/opt/game/bin/"),
              (std::vector<std::string>{"/opt/game/bin/content", "/opt/game/bin/../share/brawlstreet"}));
}

// The build writes the index from the content folder; a file added or taken
// away without the index following would be missing in a packaged game.
TEST(ContentFiles, TheShippedIndexListsExactlyTheContentFolder) {
    std::vector<std::string> onDisk;
    const fs::path source = BRAWL_CONTENT_SOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file()) onDisk.push_back(fs::relative(entry.path(), source).generic_string());
    // Directory iteration has no fixed order, while the index is sorted, so the two compare equal
    // only after this.
    std::sort(onDisk.begin(), onDisk.end());
    const ContentFiles& shipped = ContentFiles::Shipped();
    EXPECT_EQ(shipped.Index(), onDisk);
    EXPECT_TRUE(fs::exists(fs::path(shipped.Root()) / ContentFiles::kIndexName)) << "read from an index, not listed";
    for (const std::string& f : shipped.Index()) EXPECT_NO_THROW(shipped.Read(f)) << f;
}
