#pragma once
// A folder of a test's own in the temporary directory: unique to the process
// and to each use, emptied when made and removed when it goes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {

class ScratchFolder {
public:
    /// Named after the running test.
    ScratchFolder() : ScratchFolder(RunningTestName()) {}
    /// Named after `tag`.
    explicit ScratchFolder(const std::string& tag) {
        static std::atomic<int> uses{0};
        path_ = std::filesystem::temp_directory_path() /
                ("brawl-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(uses++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    /// Writes `text` to the file `name` in the folder; its path.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return *this / name;
    }

private:
    static std::string RunningTestName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "test";
        for (char& c : name)
            if (c == '/') c = '-';  // parameterised names
        return name;
    }
    std::filesystem::path path_;
};

}  // namespace test
