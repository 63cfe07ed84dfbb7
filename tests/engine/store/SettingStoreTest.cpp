/*
 * Exercises a keyed store of ints and floats that lives in memory and is kept as JSON in a single
 * file. Tests on disk run in a temporary folder of their own, and several write through one store
 * and read through a second, so that the values must have come from the file. The damage and range
 * checks run one test body over a table of file contents, by deriving from the folder fixture and
 * taking the row as a parameter. Save marks the changes as wanted, EndFrame writes them, and Flush
 * also waits for the disk; the Writes and Syncs counters tell these apart. The last test drives
 * the same path through a World.
 */
#include "engine/store/SettingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/scene/World.h"

namespace fs = std::filesystem;
using eng::SettingStore;

namespace {

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened reads as an
// empty string, so a match with non-empty text also shows that the file exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier contents. The stream is a temporary that closes at the end of the
// statement, so the text has reached the file before the next line of the test runs.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Counts newlines, so a message counts once it is ended: "a\nb" gives 1.
int Lines(const std::ostringstream& log) {
    const std::string text = log.str();
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Caps the size of files this process may write, as a full disk would.
class FullDisk {
public:
    // Past the limit the system sends SIGXFSZ, which by default ends the process. Ignoring it
    // first makes the write fail with an error instead, which is what the store has to cope with.
    // The limit covers the whole process, so keep the scope of this object short.
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit capped = old_;
        // Lowers just the soft limit, to 64 bytes. The hard limit stays as it was, so the
        // destructor can raise the soft one again without special rights.
        capped.rlim_cur = 64;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    // Undoes the constructor in reverse: the limit goes back up before the signal regains its old
    // handler, so no write can meet the cap with the default action in force.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would lift the cap when it was destroyed, while the first object still relied on it.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A fresh folder per test, removed afterwards.
class SettingStoreFile : public ::testing::Test {
protected:
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and afterwards it holds the real folder name. A failed ASSERT here keeps the test body from
    // running. The settings file is named but not created, since some tests need it absent.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settingstore-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Everything in the folder except the store file itself.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path() != file) names.push_back(e.path().filename().string());
        // Directory iteration has no set order; sorting lets tests compare the result with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    fs::path file;
};

}  // namespace

TEST(SettingStore, IntAndFloatShareOneEntryPerKey) {
    SettingStore s;
    EXPECT_FALSE(s.HasKey("MaxHealth"));
    EXPECT_EQ(s.GetInt("MaxHealth", 200), 200);
    EXPECT_EQ(s.GetFloat("NormAttackRange", 4.5f), 4.5f);
    EXPECT_FALSE(s.HasKey("MaxHealth")) << "reading an absent key writes nothing";

    s.SetInt("k", 7);
    EXPECT_EQ(s.GetFloat("k"), 7.0f);
    // -2.75 tells truncation from rounding down, which would give -3. The float read that follows
    // shows that reading as int leaves the stored value alone.
    s.SetFloat("k", -2.75f);
    EXPECT_EQ(s.GetInt("k"), -2) << "float read as int truncates toward zero";
    EXPECT_EQ(s.GetFloat("k"), -2.75f);
    s.SetInt("k", 3);
    EXPECT_EQ(s.GetFloat("k"), 3.0f) << "a later SetInt replaces the float";

    // C++ leaves the conversion of such floats to int undefined, so the store has to decide: 1e20
    // is held at the largest int, and NaN counts as no value and yields the caller's default, 9.
    s.SetFloat("big", 1e20f);
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s.GetInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetInt("nan", 9), 9);

    s.DeleteKey("k");
    EXPECT_FALSE(s.HasKey("k"));
    EXPECT_TRUE(s.HasKey("big"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("big"));
}

// Without a path, Flush and Load still report success. Load replaces the contents even here, and
// with no file to read that leaves the store empty, so "a" is gone.
TEST(SettingStore, MemoryOnlyStoreLoadsAndSavesNothing) {
    SettingStore s;
    s.SetInt("a", 1);
    EXPECT_TRUE(s.Flush());
    EXPECT_TRUE(s.Load());
    EXPECT_FALSE(s.HasKey("a"));
}

TEST_F(SettingStoreFile, RoundTripKeepsTypesAndExactFloats) {
    // Picked to catch lossy text conversion: 0.1 and 1/3 have no exact binary form, -0.0 can lose
    // its sign, the two tiny values sit at the bottom of the denormal and normal ranges, and JSON
    // has no number for infinity. 16777217 is 2^24 + 1, which a float already rounds to 16777216.
    // They are stored under f0 to f11.
    const float floats[] = {0.1f, 1.0f / 3.0f, 4.5f, -0.0f, 1e-45f /* denormal */, 1.17549435e-38f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            16777217.0f, 3.14159274f};
    SettingStore out(file);
    for (std::size_t i = 0; i < std::size(floats); ++i) out.SetFloat("f" + std::to_string(i), floats[i]);
    // Kept out of the array because the check there is on exact bits, while for NaN it is enough
    // that it comes back as some NaN.
    out.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    out.SetInt("MaxHealth", 200);
    out.SetInt("min", std::numeric_limits<int>::min());
    out.SetInt("max", std::numeric_limits<int>::max());
    out.SetInt("中文键", -1);
    ASSERT_TRUE(out.Flush());
    EXPECT_TRUE(OtherFiles().empty()) << "no temporary file left behind";

    SettingStore in(file);
    in.SetInt("stale", 1);
    ASSERT_TRUE(in.Load());
    EXPECT_FALSE(in.HasKey("stale")) << "Load replaces the store";
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float got = in.GetFloat("f" + std::to_string(i));
        // Compares bits because -0.0f == 0.0f is true, so a plain comparison would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i])) << "f" << i;
    }
    EXPECT_TRUE(std::isnan(in.GetFloat("nan")));
    EXPECT_EQ(in.GetInt("MaxHealth"), 200);
    EXPECT_EQ(in.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(in.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(in.GetInt("中文键"), -1);

    // Types survive: an int stays an int (not 200.0), a float stays a float.
    const std::string text = ReadFile(file);
    // These searches depend on the writer's spacing, with one blank after the colon. Changing the
    // output format means changing them too, even if the values still load.
    EXPECT_NE(text.find(R"("MaxHealth": {)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("int": 200)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("float": 4.5)"), std::string::npos) << text;
}

TEST_F(SettingStoreFile, SaveReplacesTheWholeFile) {
    SettingStore s(file);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    ASSERT_TRUE(s.Flush());
    // A save that merged into the existing file would bring "a" back at the next load.
    s.DeleteKey("a");
    ASSERT_TRUE(s.Flush());

    SettingStore in(file);
    ASSERT_TRUE(in.Load());
    EXPECT_FALSE(in.HasKey("a"));
    EXPECT_EQ(in.GetInt("b"), 2);
}

// No file is the normal first start, not damage: Load returns true and keeps nothing aside, but
// still drops what was in memory.
TEST_F(SettingStoreFile, MissingFileGivesDefaults) {
    SettingStore s(file);
    s.SetInt("stale", 1);
    EXPECT_TRUE(s.Load());
    EXPECT_FALSE(s.HasKey("stale"));
    EXPECT_EQ(s.GetInt("MaxHealth", 200), 200);
    EXPECT_TRUE(s.KeptAside().empty());
    EXPECT_FALSE(fs::exists(file)) << "loading writes nothing";
}

struct DamagedCase {
    // Becomes the end of the test's name, so it must be unique in the table and use letters and
    // digits.
    const char* name;
    std::string text;
};
// Keeps test names readable (the contents may be binary garbage).
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class SettingStoreDamaged : public SettingStoreFile, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SettingStoreDamaged, GivesDefaultsKeepsFileAsideAndSavesAgain) {
    WriteFile(file, GetParam().text);

    SettingStore s(file);
    std::ostringstream log;
    s.SetLog(&log);
    EXPECT_FALSE(s.Load());
    EXPECT_FALSE(s.HasKey("MaxHealth"));
    EXPECT_EQ(s.GetInt("MaxHealth", 200), 200);
    EXPECT_FALSE(fs::exists(file));
    // Stops the test on a mismatch, because the checks below read the file at this path.
    ASSERT_EQ(s.KeptAside(), dir / "settings.json.damaged-1");
    EXPECT_EQ(Lines(log), 1) << log.str();
    EXPECT_NE(log.str().find("'" + s.KeptAside().string() + "'"), std::string::npos) << log.str();
    EXPECT_EQ(ReadFile(s.KeptAside()), GetParam().text) << "kept aside unchanged";

    // The damaged file has been moved away, so the name is free and the store can save as usual.
    // The copy kept aside must survive that save.
    s.SetInt("MaxHealth", 220);
    ASSERT_TRUE(s.Flush());
    SettingStore again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("MaxHealth"), 220);
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), GetParam().text);
}

// Rows run from text that is not JSON to a single bad entry. A good file has version 1 and an
// object of values whose entries hold either an int or a float. 4294967296 is 2^32, which would
// become 0 if cut to 32 bits; 1e300 fits a double but is far above the largest float, about
// 3.4e38. "lots" is refused although the strings "nan" and "inf" are accepted as floats.
INSTANTIATE_TEST_SUITE_P(
    SettingStore, SettingStoreDamaged,
    ::testing::Values(
        DamagedCase{"Garbage", "\x01\x02 not json at all \xff"},
        DamagedCase{"Empty", ""},
        DamagedCase{"Truncated", R"({"version":1,"values":{"MaxHealth":{"int":200},"PlayerPow)"},
        DamagedCase{"TopLevelArray", R"([1,2,3])"},
        DamagedCase{"NoVersion", R"({"values":{}})"},
        DamagedCase{"OtherVersion", R"({"version":2,"values":{}})"},
        DamagedCase{"ValuesNotObject", R"({"version":1,"values":[]})"},
        DamagedCase{"EntryNotObject", R"({"version":1,"values":{"MaxHealth":200}})"},
        DamagedCase{"EntryBothTypes", R"({"version":1,"values":{"a":{"int":1,"float":1.0}}})"},
        DamagedCase{"EntryUnknownType", R"({"version":1,"values":{"a":{"string":"x"}}})"},
        DamagedCase{"IntNotInteger", R"({"version":1,"values":{"a":{"int":1.5}}})"},
        DamagedCase{"IntOutOfRange", R"({"version":1,"values":{"a":{"int":4294967296}}})"},
        DamagedCase{"FloatOutOfRange", R"({"version":1,"values":{"a":{"float":1e300}}})"},
        DamagedCase{"FloatBadString", R"({"version":1,"values":{"a":{"float":"lots"}}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The number in the kept name moves on when a name is taken: the first load uses damaged-1, so the
// second file becomes damaged-2.
TEST_F(SettingStoreFile, SecondDamagedFileDoesNotOverwriteTheFirst) {
    WriteFile(file, "first");
    SettingStore s(file);
    EXPECT_FALSE(s.Load());
    WriteFile(file, "second");
    EXPECT_FALSE(s.Load());
    EXPECT_EQ(s.KeptAside(), dir / "settings.json.damaged-2");
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), "first");
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-2"), "second");
}

TEST_F(SettingStoreFile, SaveIntoMissingOrNonFolderFailsCleanly) {
    const fs::path notAFolder = dir / "plain-file";
    WriteFile(notAFolder, "keep");
    // One target has a parent that does not exist, the other a parent that is a plain file. The
    // store must not create the missing folder, which the final folder listing would show.
    for (const fs::path& target : {dir / "missing" / "settings.json", notAFolder / "settings.json"}) {
        SettingStore s(target);
        s.SetInt("a", 1);
        EXPECT_FALSE(s.Flush()) << target;
    }
    EXPECT_EQ(ReadFile(notAFolder), "keep");
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"plain-file"});
}

TEST_F(SettingStoreFile, FailedRenameLeavesTargetAndNoTemporaryFile) {
    // A folder in the way of the target: the temporary file is written, the rename fails.
    fs::create_directory(file);
    WriteFile(file / "inside", "keep");
    // Load is left out on purpose: it would move the folder aside, and the save would then
    // succeed.
    SettingStore s(file);
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(ReadFile(file / "inside"), "keep");
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(SettingStoreFile, FailedWriteLeavesOldFileUnchanged) {
    SettingStore s(file);
    s.SetInt("MaxHealth", 200);
    ASSERT_TRUE(s.Flush());
    const std::string before = ReadFile(file);

    // Two hundred entries make the new file much longer than the 64 bytes allowed, so the write is
    // sure to hit the cap.
    for (int i = 0; i < 200; ++i) s.SetFloat("key" + std::to_string(i), 0.1f * static_cast<float>(i));
    std::ostringstream log;
    s.SetLog(&log);
    bool saved = true;
    {
        // The inner block ends the cap before the remaining checks, so they can read files and
        // report failures normally. The second Flush fails for the same reason and must not add a
        // log line.
        FullDisk full;
        saved = s.Flush();
        EXPECT_FALSE(s.Flush());
    }
    EXPECT_EQ(Lines(log), 1) << "a failing save says so once: " << log.str();
    EXPECT_NE(log.str().find("'" + file.string() + "'"), std::string::npos) << log.str();
    EXPECT_TRUE(s.Unsaved()) << "the change is kept for the next save";
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(OtherFiles().empty()) << "temporary file removed";
}

TEST_F(SettingStoreFile, UnwritableFolderFailsWhenNotRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    SettingStore s(file);
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Flush());
    const std::string before = ReadFile(file);
    // Without write permission on the folder no temporary file can be created in it. The settings
    // file itself stays writable, so a store that wrote in place would succeed here and fail the
    // test.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    s.SetInt("a", 2);
    const bool saved = s.Flush();
    // Restored before the checks, as TearDown needs write permission to empty the folder.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(file), before);
}

TEST_F(SettingStoreFile, TemporaryFilesOfKilledSavesAreRemovedAtLoad) {
    SettingStore s(file);
    s.SetInt("MaxHealth", 400);
    ASSERT_TRUE(s.Flush());
    // Saves that died before their rename leave half-written temporary files.
    WriteFile(dir / "settings.json.tmp-Ab12Cd", R"({"version":1,"values":{"MaxHea)");
    WriteFile(dir / "settings.json.tmp-zzzzzz", "");
    // Not ours: another name, or not mkstemp's six characters.
    WriteFile(dir / "other.json.tmp-Ab12Cd", "keep");
    // "notes.txt" has nine characters after the dash, so it does not fit the pattern of six and
    // must be left alone.
    WriteFile(dir / "settings.json.tmp-notes.txt", "keep");

    SettingStore in(file);
    EXPECT_TRUE(in.Load());
    EXPECT_EQ(in.GetInt("MaxHealth"), 400);
    EXPECT_TRUE(in.KeptAside().empty());
    EXPECT_EQ(OtherFiles(), (std::vector<std::string>{"other.json.tmp-Ab12Cd", "settings.json.tmp-notes.txt"}));

    // With no target at all, a stray file is not taken for one either.
    fs::remove(file);
    // Complete and valid this time, yet still not used: a save counts once its rename has
    // happened. The value 400 from the earlier load must go as well, since the target is now
    // missing.
    WriteFile(dir / "settings.json.tmp-Ab12Cd", R"({"version":1,"values":{"MaxHealth":{"int":999}}})");
    EXPECT_TRUE(in.Load());
    EXPECT_FALSE(in.HasKey("MaxHealth"));
}

// Load treats a folder under the file's name like a damaged file: it is renamed whole, with its
// contents, which frees the name for the next save.
TEST_F(SettingStoreFile, FolderInPlaceOfTheFileIsMovedAside) {
    fs::create_directory(file);
    WriteFile(file / "inside", "keep");
    SettingStore s(file);
    std::ostringstream log;
    s.SetLog(&log);
    EXPECT_FALSE(s.Load());
    EXPECT_EQ(s.KeptAside(), dir / "settings.json.damaged-1");
    EXPECT_EQ(ReadFile(s.KeptAside() / "inside"), "keep");
    EXPECT_EQ(Lines(log), 1) << log.str();
    EXPECT_NE(log.str().find("'" + file.string() + "'"), std::string::npos) << log.str();

    s.SetInt("MaxHealth", 220);
    ASSERT_TRUE(s.Flush());
    SettingStore again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("MaxHealth"), 220);
}

TEST_F(SettingStoreFile, FolderThatIsAFileSaysSoOnce) {
    WriteFile(dir / "plain", "keep");
    SettingStore s(dir / "plain" / "settings.json");
    std::ostringstream log;
    s.SetLog(&log);
    s.Load();  // nothing to read there: defaults
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Flush());
    // Load and both saves meet the same obstacle, but the log must hold one line in total, so a
    // failure that persists does not fill it.
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(Lines(log), 1) << log.str();
    EXPECT_NE(log.str().find(dir.string() + "/plain/settings.json"), std::string::npos) << log.str();
    EXPECT_EQ(ReadFile(dir / "plain"), "keep");
}

TEST_F(SettingStoreFile, UnreadableFileIsMovedAsideWhenNotRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WriteFile(file, R"({"version":1,"values":{}})");
    // The text is valid, so being unreadable is the sole reason to set the file aside. Renaming
    // needs rights on the folder rather than on the file, so the move still works, and so does the
    // removal in TearDown.
    fs::permissions(file, fs::perms::none);
    SettingStore s(file);
    std::ostringstream log;
    s.SetLog(&log);
    EXPECT_FALSE(s.Load());
    EXPECT_EQ(s.KeptAside(), dir / "settings.json.damaged-1");
    EXPECT_EQ(Lines(log), 1) << log.str();
}

// Saves are coalesced: a frame's changes make one write; Flush waits for the disk.
TEST_F(SettingStoreFile, EndFrameWritesOnceWhatTheFrameAskedFor) {
    SettingStore s(file);
    ASSERT_TRUE(s.Load());
    EXPECT_TRUE(s.EndFrame());
    EXPECT_EQ(s.Writes(), 0) << "nothing asked, nothing written";

    s.SetInt("MaxHealth", 220);
    // Two changes with a Save after each must lead to a single write at EndFrame, taking Writes
    // from 0 to 1.
    s.Save();
    s.SetFloat("PlayerPower", 1.1f);
    s.Save();
    EXPECT_FALSE(fs::exists(file)) << "Save only asks";
    EXPECT_TRUE(s.EndFrame());
    EXPECT_EQ(s.Writes(), 1);
    EXPECT_EQ(s.Syncs(), 0) << "the frame's write does not wait for the disk";
    EXPECT_TRUE(OtherFiles().empty());
    SettingStore in(file);
    ASSERT_TRUE(in.Load());
    EXPECT_EQ(in.GetInt("MaxHealth"), 220);
    EXPECT_FLOAT_EQ(in.GetFloat("PlayerPower"), 1.1f);

    EXPECT_TRUE(s.EndFrame());
    EXPECT_EQ(s.Writes(), 1) << "a frame that asked nothing writes nothing";
    s.SetInt("MasterVolume", 0);  // changed, not asked: waits for a save or a flush
    EXPECT_TRUE(s.EndFrame());
    EXPECT_EQ(s.Writes(), 1);

    // Flush picks up the change that was never asked for, taking Writes from 1 to 2. It syncs the
    // folder as well as the file, because the rename is recorded in the folder.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.Writes(), 2);
    EXPECT_EQ(s.Syncs(), 2) << "the file and its folder";
    EXPECT_FALSE(s.Unsaved());
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.Syncs(), 2) << "nothing new to wait for";
    ASSERT_TRUE(in.Load());
    // The default of 5 differs from the stored 0, so a missing key cannot pass for a saved zero.
    EXPECT_EQ(in.GetInt("MasterVolume", 5), 0);
}

struct RangeCase {
    // Names starting with "Int" are checked against the int range and the others against the float
    // range, so the prefix decides what the test does.
    const char* name;
    std::string entry;  // the stored entry as the file holds it
    bool reset;
};
// googletest finds this through the argument's type, so it must stay in the same namespace as
// RangeCase.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class SettingStoreRange : public SettingStoreFile, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SettingStoreRange, OutOfRangeValueGoesBackToItsDefaultAndSaysSo) {
    // With position 0, rfind can match just at the start, so this is a prefix test:
    // "IntGivenAFloat" is an int case and "FloatGivenAnInt" is not.
    const bool isInt = std::string(GetParam().name).rfind("Int", 0) == 0;
    // Puts the entry under the key "k"; for IntBelow the file reads
    // {"version":1,"values":{"k":{"int":-5}}}.
    WriteFile(file, R"({"version":1,"values":{"k":)" + GetParam().entry + "}}");
    SettingStore s(file);
    std::ostringstream log;
    s.SetLog(&log);
    // A value out of range is no damage to the file: the load succeeds, and the range is applied
    // by the separate call below.
    ASSERT_TRUE(s.Load());
    const bool reset = isInt ? s.ResetOutside("k", SettingStore::IntRange{200, 1000})
                             : s.ResetOutside("k", SettingStore::FloatRange{1, 10});
    EXPECT_EQ(reset, GetParam().reset);
    // A reset removes the key rather than storing a default, so later reads fall back to whatever
    // default the caller passes.
    EXPECT_EQ(s.HasKey("k"), !GetParam().reset);
    EXPECT_EQ(Lines(log), GetParam().reset ? 1 : 0) << log.str();
    if (!GetParam().reset) return;
    EXPECT_NE(log.str().find("'" + file.string() + "'"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("\"k\""), std::string::npos) << log.str();
    // No Save is called here, so the reset itself must have asked for the write.
    EXPECT_TRUE(s.EndFrame());
    SettingStore in(file);
    ASSERT_TRUE(in.Load());
    EXPECT_FALSE(in.HasKey("k")) << "the reset is saved";
}

// 200 is kept, so the lower bound belongs to the range. An int key holding 300.5 is reset although
// it would truncate to 300, while a float key may hold the int 2. NaN compares false with both
// bounds, so a test for "below or above" alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    SettingStore, SettingStoreRange,
    ::testing::Values(RangeCase{"IntInside", R"({"int":400})", false},
                      RangeCase{"IntAtBothEnds", R"({"int":200})", false},
                      RangeCase{"IntBelow", R"({"int":-5})", true},
                      RangeCase{"IntAbove", R"({"int":1001})", true},
                      RangeCase{"IntGivenAFloat", R"({"float":300.5})", true},
                      RangeCase{"FloatInside", R"({"float":3.25})", false},
                      RangeCase{"FloatGivenAnInt", R"({"int":2})", false},
                      RangeCase{"FloatBelow", R"({"float":0.5})", true},
                      RangeCase{"FloatNaN", R"({"float":"nan"})", true},
                      RangeCase{"FloatInfinite", R"({"float":"inf"})", true},
                      RangeCase{"FloatAbove", R"({"float":10.01})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing stored there is nothing to reset, so the answer is false for both kinds of range.
TEST(SettingStore, AbsentKeyIsNotReset) {
    SettingStore s;
    EXPECT_FALSE(s.ResetOutside("k", SettingStore::IntRange{1, 2}));
    EXPECT_FALSE(s.ResetOutside("k", SettingStore::FloatRange{1, 2}));
}

// The world drives the store: one write at the end of a frame that saved,
// and a flush to the disk before a scene gives way to the next.
TEST_F(SettingStoreFile, WorldWritesAtFrameEndAndFlushesAtSceneChange) {
    eng::World world;
    world.Settings() = SettingStore(file);
    // An empty loader is enough, as the test is about what happens to the settings around the
    // change, not about the scene.
    world.SetSceneLoader([](eng::World&, const std::string&) {});
    // Refers to the world's own store, so the counters read below are those that world.Frame
    // moves.
    SettingStore& s = world.Settings();
    s.SetInt("MaxHealth", 220);
    s.Save();
    s.SetFloat("PlayerPower", 1.1f);
    s.Save();
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(s.Writes(), 1);
    EXPECT_EQ(s.Syncs(), 0);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(s.Writes(), 1) << "a frame that saved nothing writes nothing";

    // Nothing has changed since the first frame's write, but that write did not wait for the disk.
    // The scene change must still do so, taking Syncs from 0 to 2.
    world.LoadScene("Next");
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(s.Syncs(), 2) << "the scene change waited for the disk";
    SettingStore in(file);
    ASSERT_TRUE(in.Load());
    EXPECT_EQ(in.GetInt("MaxHealth"), 220);
}
