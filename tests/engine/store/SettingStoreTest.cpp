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

namespace fs = std::filesystem;
using eng::SettingStore;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder per test, removed afterwards.
class SettingStoreFile : public ::testing::Test {
protected:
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
    s.SetFloat("k", -2.75f);
    EXPECT_EQ(s.GetInt("k"), -2) << "float read as int truncates toward zero";
    EXPECT_EQ(s.GetFloat("k"), -2.75f);
    s.SetInt("k", 3);
    EXPECT_EQ(s.GetFloat("k"), 3.0f) << "a later SetInt replaces the float";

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

TEST(SettingStore, MemoryOnlyStoreLoadsAndSavesNothing) {
    SettingStore s;
    s.SetInt("a", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(s.Load());
    EXPECT_FALSE(s.HasKey("a"));
}

TEST_F(SettingStoreFile, RoundTripKeepsTypesAndExactFloats) {
    const float floats[] = {0.1f, 1.0f / 3.0f, 4.5f, -0.0f, 1e-45f /* denormal */, 1.17549435e-38f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            16777217.0f, 3.14159274f};
    SettingStore out(file);
    for (std::size_t i = 0; i < std::size(floats); ++i) out.SetFloat("f" + std::to_string(i), floats[i]);
    out.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    out.SetInt("MaxHealth", 200);
    out.SetInt("min", std::numeric_limits<int>::min());
    out.SetInt("max", std::numeric_limits<int>::max());
    out.SetInt("中文键", -1);
    ASSERT_TRUE(out.Save());
    EXPECT_TRUE(OtherFiles().empty()) << "no temporary file left behind";

    SettingStore in(file);
    in.SetInt("stale", 1);
    ASSERT_TRUE(in.Load());
    EXPECT_FALSE(in.HasKey("stale")) << "Load replaces the store";
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float got = in.GetFloat("f" + std::to_string(i));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i])) << "f" << i;
    }
    EXPECT_TRUE(std::isnan(in.GetFloat("nan")));
    EXPECT_EQ(in.GetInt("MaxHealth"), 200);
    EXPECT_EQ(in.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(in.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(in.GetInt("中文键"), -1);

    // Types survive: an int stays an int (not 200.0), a float stays a float.
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find(R"("MaxHealth": {)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("int": 200)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("float": 4.5)"), std::string::npos) << text;
}

TEST_F(SettingStoreFile, SaveReplacesTheWholeFile) {
    SettingStore s(file);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    ASSERT_TRUE(s.Save());
    s.DeleteKey("a");
    ASSERT_TRUE(s.Save());

    SettingStore in(file);
    ASSERT_TRUE(in.Load());
    EXPECT_FALSE(in.HasKey("a"));
    EXPECT_EQ(in.GetInt("b"), 2);
}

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
    const char* name;
    std::string text;
};
// Keeps test names readable (the contents may be binary garbage).
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class SettingStoreDamaged : public SettingStoreFile, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SettingStoreDamaged, GivesDefaultsKeepsFileAsideAndSavesAgain) {
    WriteFile(file, GetParam().text);

    SettingStore s(file);
    EXPECT_FALSE(s.Load());
    EXPECT_FALSE(s.HasKey("MaxHealth"));
    EXPECT_EQ(s.GetInt("MaxHealth", 200), 200);
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(s.KeptAside(), dir / "settings.json.damaged-1");
    EXPECT_EQ(ReadFile(s.KeptAside()), GetParam().text) << "kept aside unchanged";

    s.SetInt("MaxHealth", 220);
    ASSERT_TRUE(s.Save());
    SettingStore again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("MaxHealth"), 220);
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), GetParam().text);
}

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
    for (const fs::path& target : {dir / "missing" / "settings.json", notAFolder / "settings.json"}) {
        SettingStore s(target);
        s.SetInt("a", 1);
        EXPECT_FALSE(s.Save()) << target;
    }
    EXPECT_EQ(ReadFile(notAFolder), "keep");
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"plain-file"});
}

TEST_F(SettingStoreFile, FailedRenameLeavesTargetAndNoTemporaryFile) {
    // A folder in the way of the target: the temporary file is written, the rename fails.
    fs::create_directory(file);
    WriteFile(file / "inside", "keep");
    SettingStore s(file);
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(ReadFile(file / "inside"), "keep");
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(SettingStoreFile, FailedWriteLeavesOldFileUnchanged) {
    SettingStore s(file);
    s.SetInt("MaxHealth", 200);
    ASSERT_TRUE(s.Save());
    const std::string before = ReadFile(file);

    // Simulate a full disk: cap the size of files this process may write.
    for (int i = 0; i < 200; ++i) s.SetFloat("key" + std::to_string(i), 0.1f * static_cast<float>(i));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit capped = old;
    capped.rlim_cur = 64;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);
    const bool saved = s.Save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(OtherFiles().empty()) << "temporary file removed";
}

TEST_F(SettingStoreFile, UnwritableFolderFailsWhenNotRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    SettingStore s(file);
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Save());
    const std::string before = ReadFile(file);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    s.SetInt("a", 2);
    const bool saved = s.Save();
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(file), before);
}

TEST_F(SettingStoreFile, StrayTemporaryFileFromInterruptedSaveIsIgnored) {
    SettingStore s(file);
    s.SetInt("MaxHealth", 400);
    ASSERT_TRUE(s.Save());
    // A save that died before its rename leaves a half-written temporary file.
    WriteFile(dir / "settings.json.tmp-Ab12Cd", R"({"version":1,"values":{"MaxHea)");

    SettingStore in(file);
    EXPECT_TRUE(in.Load());
    EXPECT_EQ(in.GetInt("MaxHealth"), 400);
    EXPECT_TRUE(in.KeptAside().empty());

    // With no target at all, the stray file is not taken for one either.
    fs::remove(file);
    EXPECT_TRUE(in.Load());
    EXPECT_FALSE(in.HasKey("MaxHealth"));
    in.SetInt("MaxHealth", 420);
    EXPECT_TRUE(in.Save());
    SettingStore again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("MaxHealth"), 420);
}
