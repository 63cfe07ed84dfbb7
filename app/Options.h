#pragma once
// Command-line flags of brawlstreet.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<std::string> scene;   ///< first scene; default "StartPage"
    std::optional<int> frames;          ///< run this many frames, then exit 0
    uint64_t seed = 1;
    std::optional<std::string> dataDir; ///< setting store folder
    std::optional<std::string> inputFile;
    std::optional<std::string> reportFile;
    std::optional<std::string> contentDir; ///< content folder (default: the game's own)
    bool help = false;
};

/// A bad flag or value; the message says which. The runner exits with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();
