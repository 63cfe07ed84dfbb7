/*
 * Turns the command line into an Options value in one pass from left to right. ParseOptions
 * compares each word with the known flags, and a flag that needs a value takes the next word
 * through the lambdas value and text, which move the index on. ParseNumber, ParseFloat and
 * ParseAds check such words and name the flag in the UsageError they throw, so the first bad word
 * ends parsing and no half-filled Options is returned. UsageText is written by hand, so a new flag
 * has to be added both there and in the chain.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "engine/core/ParseFloat.h"

namespace {

// Parses the whole text or throws. It is used with int and uint64_t, and min is the smallest value
// accepted: --frames passes 1, so 0 is refused, while --seed passes 0.
template <class T>
T ParseNumber(const std::string& flag, const std::string& text, T min) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x"
    // fails although 12 was read. A number too big for T sets ec, and an unsigned T takes no minus
    // sign.
    if (ec != std::errc() || end != text.data() + text.size() || value < min)
        throw UsageError(flag + ": expected a whole number" + (min > 0 ? " above 0" : "") + ", got '" + text + "'");
    return value;
}

// A decimal number in -limit..limit, such as a world x.
float ParseFloat(const std::string& flag, const std::string& text, float limit) {
    float value = 0;
    // Written as a negated <= so that NaN, which fails every comparison, is refused along with
    // numbers out of range.
    if (!eng::ParseFloat(text, value) || !(std::fabs(value) <= limit)) {
        char bound[16];
        // to_chars writes no terminating zero, so the string is built from the end pointer it
        // returns.
        const std::string b(bound, std::to_chars(bound, bound + sizeof bound, limit).ptr);
        throw UsageError(flag + ": expected a number from -" + b + " to " + b + ", got '" + text + "'");
    }
    return value;
}

// The street runs from 0 to the boss at about 530; far beyond it floats lose
// the precision the fight needs.
constexpr float kWarpLimit = 1000;

// The match is exact, so "Off" or an empty word is an error and not a default.
Options::Ads ParseAds(const std::string& flag, const std::string& text) {
    if (text == "off") return Options::Ads::Off;
    if (text == "simulate") return Options::Ads::Simulate;
    if (text == "instant") return Options::Ads::Instant;
    throw UsageError(flag + ": expected off, simulate or instant, got '" + text + "'");
}

}  // namespace

// A single string literal, so the pointer stays valid for the whole run and there is nothing to
// free.
const char* UsageText() {
    return "usage: brawlstreet [--headless] [--scene NAME] [--frames N] [--seed N] [--data DIR]\n"
           "                   [--input FILE] [--report FILE] [--record FILE] [--content DIR] [--warp X] [--autoplay [human]]\n"
           "                   [--screenshot FILE [--at-frame N]...] [--touch] [--software] [--stats]\n"
           "                   [--art-sheet FILE] [--icon FILE] [--launcher-icons DIR] [--ads off|simulate|instant]\n"
           "                   [--audio-out FILE]\n"
           "  --headless     run without a window or audio device\n"
           "  --scene NAME   first scene (default StartPage)\n"
           "  --frames N     run N frames of 1/60 s, then exit\n"
           "  --seed N       seed of the game's random numbers (default 1)\n"
           "  --data DIR     folder of the setting store\n"
           "  --input FILE   scripted input, one segment a line: COUNT [h=F] [v=F] [shift] [j] [k] [l] [esc]\n"
           "                 [click=ENTITY] [host=ENTITY.OPERATION]\n"
           "  --report FILE  write a JSON summary at exit\n"
           "  --record FILE  write what drove the run (seed, scene, stored values, every frame's input)\n"
           "                 as an --input script that replays it; a window run then steps fixed 1/60 s frames\n"
           "  --content DIR  content folder to load everything from (default: beside the binary,\n"
           "                 then ../share/brawlstreet)\n"
           "  --ads MODE     adverts: off (asked for, never answered), simulate (the desktop overlay),\n"
           "                 instant (rewarded ones watched at once; the headless default)\n"
           "  --audio-out FILE  write what the mixer plays into a WAV file, rendered by the game's\n"
           "                 frames (the same file on every run of one script); nothing goes to the device\n"
           "  --warp X       once the player exists, put it at x X (-1000..1000) on its depth band (debug, tests)\n"
           "  --autoplay     the bot plays, seeded by --seed; an --input script's keys and clicks add to it\n"
           "  --autoplay human  the bot plays as a person: a quarter-second reaction, loose spacing\n"
           "  --screenshot FILE  save a PNG of the frame given by the --at-frame that follows (the\n"
           "                 last frame without one); with %d in FILE several --at-frame may follow,\n"
           "                 each saved as FILE with %d replaced by the frame. Repeatable. Headless\n"
           "                 runs draw those frames with the software renderer, without a display\n"
           "  --at-frame N   the frame (1 = the first) for the --screenshot before it\n"
           "  --touch        show the on-screen stick and buttons; the mouse can drive them\n"
           "  --software     draw the window with SDL's software renderer\n"
           "  --stats        print start-up time, frame CPU times (median, 99th percentile) and\n"
           "                 peak memory at exit; a headless run then draws every frame off-screen\n"
           "  --art-sheet FILE  draw every art image (each rig in each pose) into one PNG, then exit\n"
           "  --icon FILE       draw the game's 256x256 icon into a PNG, then exit\n"
           "  --launcher-icons DIR  draw the app's icon at Android's densities into DIR/mipmap-*/, then exit\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    bool shotOpen = false;  // the last --screenshot still waits for its --at-frame
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as it stands, so --warp -20 reads as -20 and not as a flag. The
        // increment makes the loop skip that word; a was bound before it and still names the flag
        // in error messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + ": missing value");
            return args[++i];
        };
        // For names and paths, where an empty word is refused. Number flags use value directly,
        // since their parsers reject empty text themselves.
        auto text = [&]() -> std::string {
            const std::string& v = value();
            if (v.empty()) throw UsageError(a + ": empty value");
            return v;
        };
        // A flag given twice simply assigns again, so the last one wins; --screenshot is the
        // exception and adds an entry each time.
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") o.scene = text();
        else if (a == "--frames") o.frames = ParseNumber<int>(a, value(), 1);
        else if (a == "--seed") {
            o.seed = ParseNumber<uint64_t>(a, value(), 0);
            // Lets a seed that was asked for be told apart from the default, even when both are
            // the same number.
            o.seedGiven = true;
        }
        else if (a == "--data") o.dataDir = text();
        else if (a == "--input") o.inputFile = text();
        else if (a == "--report") o.reportFile = text();
        else if (a == "--record") o.recordFile = text();
        else if (a == "--content") o.contentDir = text();
        else if (a == "--ads") o.ads = ParseAds(a, value());
        else if (a == "--warp") o.warp = ParseFloat(a, value(), kWarpLimit);
        else if (a == "--autoplay") {
            o.autoplay = true;
            // The one profile word is optional, so the flag alone keeps its meaning.
            if (i + 1 < args.size() && args[i + 1] == "human") {
                // Any other word is left where it is, and the next turn of the loop reads it as a
                // flag of its own.
                o.autoplayHuman = true;
                ++i;
            }
        }
        else if (a == "--audio-out") o.audioOut = text();
        else if (a == "--screenshot") {
            // Frame 0 stays when no --at-frame follows and stands for the last frame; it cannot
            // clash with a request, because --at-frame accepts nothing below 1.
            o.screenshots.push_back({text(), 0});
            shotOpen = true;
        } else if (a == "--at-frame") {
            // Checked first, because back() on an empty vector is undefined.
            if (o.screenshots.empty()) throw UsageError("--at-frame: give --screenshot FILE before it");
            const int frame = ParseNumber<int>(a, value(), 1);
            Options::Screenshot& last = o.screenshots.back();
            // The first --at-frame fills in the entry that --screenshot made; later ones add
            // entries of their own.
            if (shotOpen) {
                last.frame = frame;
                shotOpen = false;
            } else if (last.file.find("%d") != std::string::npos) {
                // With --screenshot s%d.png --at-frame 5 --at-frame 9 the list becomes {s%d.png,
                // 5} and {s%d.png, 9}. The braces copy the name before the vector grows; growing
                // may move its storage, so last must not be used after this.
                o.screenshots.push_back({last.file, frame});
            } else {
                // Without %d a second frame would be written over the first one's file.
                throw UsageError("--at-frame: '" + last.file + "' has its frame already (put %d in the name for several)");
            }
        } else if (a == "--art-sheet") o.artSheet = text();
        else if (a == "--icon") o.icon = text();
        else if (a == "--launcher-icons") o.launcherIcons = text();
        else if (a == "--touch") o.touch = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--software") o.software = true;
        else throw UsageError("unknown flag '" + a + "'");
    }
    return o;
}
