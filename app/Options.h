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
    bool seedGiven = false;             ///< --seed was given (it wins over a replay's header)
    std::optional<std::string> dataDir; ///< setting store folder
    std::optional<std::string> inputFile;
    std::optional<std::string> reportFile;
    std::optional<std::string> recordFile;  ///< write what drove the run, as an --input script
    std::optional<std::string> contentDir; ///< content folder (default: found beside the binary)
    bool help = false;
    /// Adverts: off (asked for, never answered), simulate (the desktop simulator),
    /// instant (rewarded ones watched at once). Default: instant headless, simulate in a window.
    enum class Ads { Off, Simulate, Instant };
    std::optional<Ads> ads;
    std::optional<float> warp;  ///< put the player at this x once it exists (debug, tests)
    bool autoplay = false;      ///< the bot plays, beside any --input script
    bool autoplayHuman = false; ///< --autoplay human: the bot plays at a person's pace
    std::optional<std::string> audioOut;  ///< WAV file the mixer plays into, frame by frame

    // Window and pictures
    struct Screenshot {
        std::string file;  ///< PNG path; "%d" in it becomes the frame number
        int frame = 0;     ///< after this frame; 0: the run's last frame
    };
    std::vector<Screenshot> screenshots;
    std::optional<std::string> artSheet;  ///< draw every art image into this PNG and exit
    std::optional<std::string> icon;      ///< draw the game's icon into this PNG and exit
    std::optional<std::string> launcherIcons;  ///< draw the app icon's PNGs into this folder and exit
    bool touch = false;                   ///< show the on-screen controls; the mouse drives them
    bool stats = false;                   ///< print frame timings and memory at exit
    bool software = false;                ///< the window uses SDL's software renderer
};

/// A bad flag or value; the message says which. The runner exits with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();
