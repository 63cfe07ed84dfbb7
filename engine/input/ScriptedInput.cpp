/*
 * Reads a text script of timed input and plays it back one frame per poll. Parse goes line by
 * line: leading header comments fill in the run's settings, and each other non-empty line becomes
 * a segment of a frame count plus the state to report. LoadFile checks and reads a file, then
 * hands its text to Parse. Poll walks the segments in order and reports nothing once they run out.
 * Errors in the text are thrown as ScriptError with their line number.
 */
#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/ParseFloat.h"

namespace eng {

namespace {

constexpr std::string_view kSpace = " \t\r\f\v";

struct KeyName {
    std::string_view token;
    Key key;
};
constexpr KeyName kKeyNames[] = {{"shift", Key::LeftShift}, {"j", Key::J}, {"k", Key::K}, {"l", Key::L},
                                 {"esc", Key::Escape},      {"i", Key::I}, {"m", Key::M},
                                 {"enter", Key::Enter},     {"back", Key::Back}};

// The words are views into the given line, so its text must outlive them.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = line.find_first_not_of(kSpace);
    while (pos != std::string_view::npos) {
        // On the last word end is npos: substr cuts the length to what is left, and the next
        // search returns npos, which ends the loop.
        const std::size_t end = line.find_first_of(kSpace, pos);
        words.push_back(line.substr(pos, end - pos));
        pos = line.find_first_not_of(kSpace, end);
    }
    return words;
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Parses one non-empty line into a segment; `fail` throws.
template <typename Fail>
void ParseSegment(const std::vector<std::string_view>& words, int& frames, InputFrame& state, Fail fail) {
    // The caller must pass at least one word. The code below relies on `fail` not returning, as
    // where the event is dereferenced after its check.
    const std::string_view count = words[0];
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), frames);
    if (ec == std::errc::result_out_of_range) fail("frame count " + Quote(count) + " is too large");
    // A count such as "12x" parses as 12 but stops early, so the end pointer is compared too.
    if (ec != std::errc() || end != count.data() + count.size())
        fail("expected a frame count (positive integer), got " + Quote(count));
    if (frames <= 0) fail("frame count must be positive, got " + Quote(count));

    bool seenH = false, seenV = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        // Splits at the first equals sign, so any later ones belong to the value.
        const std::size_t eq = word.find('=');
        if (eq == std::string_view::npos) {
            bool known = false;
            for (const KeyName& k : kKeyNames) {
                if (word == k.token) {
                    state.Hold(k.key);
                    known = true;
                }
            }
            if (!known) fail("unknown token " + Quote(word));
            continue;
        }
        const std::string_view name = word.substr(0, eq);
        const std::string_view value = word.substr(eq + 1);
        if (name == "h" || name == "v") {
            bool& seen = name == "h" ? seenH : seenV;
            if (seen) fail(Quote(name) + " given twice");
            seen = true;
            float axis = 0;
            if (!ParseFloat(value, axis)) fail("bad number in " + Quote(word));
            // Written as a negated range test so that NaN, which fails every comparison, is
            // refused as well.
            if (!(axis >= -1.0f && axis <= 1.0f)) fail(Quote(word) + " is out of range -1..1");
            (name == "h" ? state.horizontal : state.vertical) = axis;
        } else if (name == "click") {
            if (value.empty()) fail("click= needs an entity name");
            state.clicks.emplace_back(value);
        } else if (name == "app" || name == "render") {
            const auto event = SystemEventFromToken(word);
            if (!event) fail("unknown token " + Quote(word) + " (app=background|foreground|lowmemory, render=reset)");
            state.system.push_back(*event);
        } else if (name == "host") {
            // Operations have no dots; entity names might.
            const std::size_t dot = value.rfind('.');
            // For "door.left.open" the last dot separates the entity "door.left" from the
            // operation "open". Both sides must be non-empty; the whole text is stored unsplit.
            if (dot == std::string_view::npos || dot == 0 || dot + 1 == value.size())
                fail("host= needs <entity>.<operation>, got " + Quote(word));
            state.hostCalls.emplace_back(value);
        } else if (name == "device") {
            if (value != "focuslost" && value != "padunplugged")
                fail("device= needs focuslost or padunplugged, got " + Quote(word));
            state.deviceEvents.emplace_back(value);
        } else {
            fail("unknown token " + Quote(word));
        }
    }
}

// A header line ("# seed 42"); false for a plain comment. A header word with
// a value that does not fit is an error, so a replay never starts wrong.
template <typename Fail>
bool ParseHeader(std::string_view line, ScriptedInput::Header& h, Fail fail) {
    const std::size_t hash = line.find_first_not_of(kSpace);
    if (hash == std::string_view::npos || line[hash] != '#') return false;
    const auto words = SplitWords(line.substr(hash + 1));
    if (words.empty()) return false;
    const std::string_view what = words[0];
    if (what != "seed" && what != "scene" && what != "ads" && what != "setting") return false;
    // An ordinary comment that opens with one of these words is held to the same form: "# scene
    // starts here" has three words and is an error, not a comment.
    if (words.size() != (what == "setting" ? 3u : 2u)) fail("header '# " + std::string(what) + "' needs " +
                                                            (what == "setting" ? "a key and a value" : "one value"));
    const std::string_view v = words[1];
    if (what == "seed") {
        uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
        // An unsigned parse: a minus sign, trailing characters or a value beyond 64 bits is
        // refused.
        if (ec != std::errc() || end != v.data() + v.size()) fail("bad seed " + Quote(v));
        h.seed = seed;
    } else if (what == "scene") {
        h.scene = std::string(v);
    } else if (what == "ads") {
        if (v != "off" && v != "simulate" && v != "instant") fail("ads must be off, simulate or instant, got " + Quote(v));
        h.ads = std::string(v);
    } else {
        const std::string_view num = words[2];
        float value = 0;
        const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
        if (ec != std::errc() || end != num.data() + num.size() || !std::isfinite(value))
            fail("bad value " + Quote(num) + " for setting " + Quote(v));
        // Repeated settings are all kept in file order, whereas a repeated seed, scene or ads line
        // replaces the earlier one.
        h.settings.emplace_back(std::string(v), value);
    }
    return true;
}

}  // namespace

ScriptedInput ScriptedInput::Parse(std::string_view text, std::string_view fileName) {
    ScriptedInput script;
    script.fileName_ = fileName;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The bound includes text.size() so that a last line without a newline is still read; after it
    // pos becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        const std::size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;

        const auto fail = [&](const std::string& message) { throw ScriptError(script.fileName_, lineNumber, message); };
        // Once a segment exists, "# seed 42" is just a comment and is cut off below.
        if (script.segments_.empty() && ParseHeader(line, script.header_, fail)) continue;
        line = line.substr(0, line.find('#'));
        const auto words = SplitWords(line);
        if (words.empty()) continue;

        Segment segment;
        segment.line = lineNumber;
        ParseSegment(words, segment.frames, segment.state, fail);
        // Compares by subtraction, since adding first could overflow the int. The total therefore
        // stays within INT_MAX.
        if (segment.frames > INT_MAX - script.totalFrames_) fail("script is too long");
        script.totalFrames_ += segment.frames;
        script.segments_.push_back(std::move(segment));
    }
    return script;
}

ScriptedInput ScriptedInput::LoadFile(const std::filesystem::path& path) {
    const auto fail = [&](const std::string& why) { throw ScriptError(path.string(), 0, "cannot read input script: " + why); };
    std::error_code ec;
    // A missing file has its own file type, so it gets its own message; other failures report the
    // system's text from ec.
    const auto type = std::filesystem::status(path, ec).type();
    if (type == std::filesystem::file_type::not_found) fail("no such file");
    if (type != std::filesystem::file_type::regular) fail(ec ? ec.message() : "not a regular file");
    // Binary mode keeps any carriage returns, but kSpace counts them as blanks, so files with
    // Windows line endings parse the same.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) fail("cannot open it");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) fail("read error");
    return Parse(text, path.string());
}

void ScriptedInput::Poll(InputFrame& into) {
    // Counts every poll, including those after the script has ended.
    ++playedFrames_;
    if (Finished()) {
        currentLine_ = 0;
        return;
    }
    const Segment& segment = segments_[segment_];
    InputFrame own;
    own.horizontal = segment.state.horizontal;
    own.vertical = segment.state.vertical;
    own.held = segment.state.held;
    // Axes and keys repeat on each frame of a segment, while events fire on its first frame alone:
    // "30 h=1 click=Door" moves right for 30 frames but clicks once. A key named in two segments
    // in a row stays held across them, so a second press needs a segment without it in between.
    if (frameInSegment_ == 0) {
        own.clicks = segment.state.clicks;
        own.hostCalls = segment.state.hostCalls;
        own.deviceEvents = segment.state.deviceEvents;
        own.system = segment.state.system;
    }
    into.Merge(own);
    currentLine_ = segment.line;
    // Parsing guarantees at least one frame per segment, so the counter reaches this equality and
    // cannot step past it.
    if (++frameInSegment_ == segment.frames) {
        ++segment_;
        frameInSegment_ = 0;
    }
}

}  // namespace eng
