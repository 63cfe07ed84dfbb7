/*
 * Reads JSON descriptions of sounds and music tracks, checks them and turns them into clips in an
 * audio library. ReadText appends one text to a SoundSet; its helpers pass a Ctx down the JSON so
 * that a wrong value throws a SoundError naming file, sound and field. Check then tests the whole
 * set for duplicate names, unknown clips and clip layers that form a cycle. Render and Describe
 * run it before they recurse through those layers. Render synthesizes samples level by level on
 * several threads, while Describe works out only lengths. LoadFolder reads and renders in one
 * call.
 */
#include "engine/audio/SoundLoader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/SoundError.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/AssetCatalog.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"

namespace eng {

namespace {

constexpr float kMaxSoundSeconds = 10;
// Bounds a finished loop in ReadTrack, and also a single layer's length and the times of
// breakpoints, even in a plain sound.
constexpr float kMaxTrackSeconds = 120;
constexpr float kMaxHz = 20000;

// Gives the default layer seeds. It is written out here because std::hash may give other values on
// another standard library, and the seeds would then change with the platform.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The loop variable is unsigned so that bytes above 127 hash alike whether or not plain char
    // is signed. The product wraps modulo 2^32, which is well defined for uint32_t.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Where we are while reading: the file, the sound or track, and the field path.
struct Ctx {
    // Both names are references, so the strings must outlive this Ctx and the ones derived from it
    // by At and Index.
    const std::string& file;
    const std::string& clip;
    std::string field;

    // Returns a longer path and leaves this one as it was, so siblings can share a parent. From
    // the empty path, At("layers"), Index(2) and At("wave") give "layers", "layers[2]" and
    // "layers[2].wave".
    Ctx At(const std::string& key) const { return {file, clip, field.empty() ? key : field + "." + key}; }
    Ctx Index(size_t i) const { return {file, clip, field + "[" + std::to_string(i) + "]"}; }
    // Being noreturn, it lets a caller test, call Fail and then use the value without an else
    // branch.
    [[noreturn]] void Fail(const std::string& message) const { throw SoundError(file, clip, field, message); }
};

// Turns a misspelt key into an error instead of a silently used default. The lists must be kept in
// step with the keys their readers look up: a key that is read but not listed is refused here.
void OnlyKeys(const Json& obj, const Ctx& c, std::initializer_list<std::string_view> keys) {
    for (auto& [key, value] : obj.items()) {
        // Lets the objects checked here carry a "comment" key. The loops over named sounds,
        // tracks, instruments, patterns and buses skip that key themselves.
        if (key == "comment") continue;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string list;
            for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            c.At(key).Fail("unknown key (expected " + list + ")");
        }
    }
}

// Hands its argument back so that it can wrap a value inside another call. It has to run before
// the value's keys are looked up.
const Json& Object(const Json& v, const Ctx& c) {
    if (!v.is_object()) c.Fail("expected an object, found " + v.dump());
    return v;
}

// %g keeps the ranges in messages short: 0.5 and 20000, where std::to_string gives 0.500000 and
// 20000.000000.
std::string Show(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

float Number(const Json& v, const Ctx& c, float lo, float hi) {
    if (!v.is_number()) c.Fail("expected a number, found " + v.dump());
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        c.Fail("expected a number from " + Show(lo) + " to " + Show(hi) + ", found " + v.dump());
    return static_cast<float>(d);
}

// The fallback isn't tested against lo and hi, so a caller can pass a value outside the range to
// mark an absent key. A sound's "length" does this: 0 when absent, though a given one can't be 0.
float NumberOr(const Json& obj, const char* key, const Ctx& c, float lo, float hi, float fallback) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Number(*it, c.At(key), lo, hi);
}

// As with NumberOr, the fallback skips the range test. A number written as 4.0 is a float to the
// JSON parser and is refused. The value is compared as 64 bits first, so a large one fails instead
// of being cut to an int.
int IntOr(const Json& obj, const char* key, const Ctx& c, int lo, int hi, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number_integer()) c.At(key).Fail("expected a whole number, found " + it->dump());
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi)
        c.At(key).Fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " +
                       it->dump());
    return static_cast<int>(v);
}

std::string String(const Json& v, const Ctx& c) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) c.Fail("expected a name, found " + v.dump());
    return v.get<std::string>();
}

// number | [from, to] | [[t, v], ...]
SynthParam Param(const Json& v, const Ctx& c, float lo, float hi, bool logScale) {
    SynthParam p;
    p.set = true;
    p.logScale = logScale;
    // A logarithmic scale has no place for zero, so the lower bound is raised to 0.001. The
    // callers that ask for one pass at least 0.01, so for them this changes nothing.
    if (logScale) lo = std::max(lo, 1e-3f);
    if (v.is_number()) {
        p.value = Number(v, c, lo, hi);
        return p;
    }
    const char* shape = "expected a number, [from, to] or [[seconds, value], ...]";
    if (!v.is_array() || v.size() < 2) c.Fail(std::string(shape) + ", found " + v.dump());
    // Two plain numbers are a glide whose times are fractions, marked by `relative`: [880, 220]
    // becomes the points (0, 880) and (1, 220). A list of two pairs, such as [[0, 880], [0.5,
    // 220]], has arrays as elements and falls through to the breakpoints, whose times are seconds.
    if (v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        p.relative = true;
        p.points = {{0.0f, Number(v[0], c.Index(0), lo, hi)}, {1.0f, Number(v[1], c.Index(1), lo, hi)}};
        p.value = p.points[0].second;
        return p;
    }
    float last = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const Ctx ci = c.Index(i);
        if (!v[i].is_array() || v[i].size() != 2) ci.Fail(std::string(shape) + ", found " + v[i].dump());
        const float t = Number(v[i][0], ci.Index(0), 0, kMaxTrackSeconds);
        // Equal times pass, so two points at the same second describe a jump. `last` starts at 0,
        // and the first point may come later than that.
        if (t < last) ci.Index(0).Fail("breakpoint times must not go back");
        last = t;
        p.points.emplace_back(t, Number(v[i][1], ci.Index(1), lo, hi));
    }
    // `value` holds the first point's value in both list forms, so it is filled in whichever form
    // was given.
    p.value = p.points[0].second;
    return p;
}

SynthParam ParamOr(const Json& obj, const char* key, const Ctx& c, float lo, float hi, bool logScale, SynthParam fallback) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Param(*it, c.At(key), lo, hi, logScale);
}

SynthEcho ReadEcho(const Json& obj, const Ctx& c) {
    auto it = obj.find("echo");
    // An absent echo and an empty one differ: without the key the result is a default SynthEcho,
    // while "echo": {} gives a delay of 0.25, feedback of 0.3 and a mix of 0.3.
    if (it == obj.end()) return {};
    const Ctx ce = c.At("echo");
    const Json& e = Object(*it, ce);
    OnlyKeys(e, ce, {"delay", "feedback", "mix"});
    SynthEcho echo;
    echo.delay = NumberOr(e, "delay", ce, 0.001f, 2, 0.25f);
    echo.feedback = NumberOr(e, "feedback", ce, 0, 0.9f, 0.3f);
    echo.mix = NumberOr(e, "mix", ce, 0, 1, 0.3f);
    return echo;
}

SynthWave WaveNamed(const std::string& name, const Ctx& c) {
    // SynthWave::Clip is left out because ReadLayer sets it from the "clip" key. A new wave has to
    // be added here and to the message below, and to `tone` in ReadLayer if it needs a pitch.
    static const std::map<std::string, SynthWave, std::less<>> waves = {
        {"sine", SynthWave::Sine},   {"square", SynthWave::Square}, {"saw", SynthWave::Saw},
        {"triangle", SynthWave::Triangle}, {"noise", SynthWave::Noise}, {"crackle", SynthWave::Crackle}};
    auto it = waves.find(name);
    if (it == waves.end()) c.Fail("unknown wave '" + name + "' (expected sine, square, saw, triangle, noise or crackle)");
    return it->second;
}

/// `inInstrument`: the layer follows a note, so pitch and length may come from it.
SynthLayer ReadLayer(const Json& v, const Ctx& c, bool inInstrument, uint32_t seed) {
    const Json& o = Object(v, c);
    OnlyKeys(o, c, {"wave", "clip", "rate", "start", "length", "env", "gain", "freq", "ratio", "duty", "vibrato", "fm",
                    "tremolo", "highpass", "lowpass", "bandpass", "drive", "crush", "repeat", "seed"});
    SynthLayer L;
    // Settles first which kind of layer this is, because the rules for rate, length, freq and fm
    // below depend on L.wave. Equal flags mean both keys or neither, and both cases are errors.
    // The test also makes o["wave"] and o["clip"] valid below, since a const Json must not be
    // indexed with a missing key.
    const bool hasWave = o.contains("wave"), hasClip = o.contains("clip");
    if (hasWave == hasClip) c.Fail(hasWave ? "give either \"wave\" or \"clip\", not both" : "needs a \"wave\" or a \"clip\"");
    if (hasWave) {
        L.wave = WaveNamed(String(o["wave"], c.At("wave")), c.At("wave"));
        if (o.contains("rate")) c.At("rate").Fail("only a clip layer has a playback rate");
    } else {
        L.wave = SynthWave::Clip;
        L.clip = String(o["clip"], c.At("clip"));
        L.clipRate = NumberOr(o, "rate", c, 0.05f, 8, 1);
    }
    L.start = NumberOr(o, "start", c, 0, kMaxSoundSeconds, 0);
    L.length = NumberOr(o, "length", c, 0, kMaxTrackSeconds, 0);
    // An absent length stays 0. That is accepted for an instrument layer, which can follow its
    // note, and for a clip layer, which has the length of its clip to go by. Other layers must
    // give one, and a length that is given must be above 0.
    if (!o.contains("length") && !inInstrument && L.wave != SynthWave::Clip) c.Fail("needs a \"length\" (seconds)");
    if (o.contains("length") && L.length <= 0) c.At("length").Fail("expected a length above 0 seconds");

    if (auto it = o.find("env"); it != o.end()) {
        const Ctx ce = c.At("env");
        // The short form needs its four numbers in this order, with sustain a level from 0 to 1.
        // The object form may leave some out, and those keep the values SynthLayer starts with.
        if (it->is_array()) {
            if (it->size() != 4) ce.Fail("expected [attack, decay, sustain, release], found " + it->dump());
            L.env = {Number((*it)[0], ce.Index(0), 0, 10), Number((*it)[1], ce.Index(1), 0, 10),
                     Number((*it)[2], ce.Index(2), 0, 1), Number((*it)[3], ce.Index(3), 0, 10)};
        } else {
            const Json& e = Object(*it, ce);
            OnlyKeys(e, ce, {"attack", "decay", "sustain", "release"});
            L.env.attack = NumberOr(e, "attack", ce, 0, 10, L.env.attack);
            L.env.decay = NumberOr(e, "decay", ce, 0, 10, L.env.decay);
            L.env.sustain = NumberOr(e, "sustain", ce, 0, 1, L.env.sustain);
            L.env.release = NumberOr(e, "release", ce, 0, 10, L.env.release);
        }
    }
    L.gain = ParamOr(o, "gain", c, 0, 16, false, SynthParam::Constant(1));

    // The waves that can't sound without a pitch. Noise and crackle are not among them, so they
    // may omit "freq" in a plain sound too.
    const bool tone = L.wave == SynthWave::Sine || L.wave == SynthWave::Square || L.wave == SynthWave::Saw ||
                      L.wave == SynthWave::Triangle;
    // A given "freq" is taken in an instrument as well as in a plain sound. Without one, a tone in
    // an instrument leaves L.freq untouched for the note to supply, a tone in a plain sound is an
    // error, and crackle gets its own rate.
    if (o.contains("freq")) {
        if (L.wave == SynthWave::Clip) c.At("freq").Fail("a clip layer has no frequency (use \"rate\")");
        L.freq = Param(o["freq"], c.At("freq"), 0.01f, kMaxHz, true);
    } else if (tone && !inInstrument) {
        c.Fail("a " + String(o["wave"], c) + " layer needs a \"freq\" (Hz)");
    } else if (L.wave == SynthWave::Crackle) {
        L.freq = SynthParam::Constant(200, true);  // clicks per second, never the note
    }
    if (o.contains("ratio")) {
        if (!inInstrument) c.At("ratio").Fail("only instrument layers follow a note (use \"freq\")");
        L.ratio = Param(o["ratio"], c.At("ratio"), 0.01f, 64, true);
    }
    L.duty = NumberOr(o, "duty", c, 0.01f, 0.99f, 0.5f);

    if (auto it = o.find("vibrato"); it != o.end()) {
        const Ctx cv = c.At("vibrato");
        OnlyKeys(Object(*it, cv), cv, {"rate", "depth"});
        L.vibratoRate = NumberOr(*it, "rate", cv, 0, 100, 5);
        L.vibratoDepth = NumberOr(*it, "depth", cv, 0, 24, 0.3f);
    }
    if (auto it = o.find("fm"); it != o.end()) {
        const Ctx cf = c.At("fm");
        // Tested before the keys inside are read, so "fm" on another wave is reported as such,
        // even if its contents are wrong too.
        if (L.wave != SynthWave::Sine) cf.Fail("only a sine layer takes frequency modulation");
        OnlyKeys(Object(*it, cf), cf, {"ratio", "index"});
        L.fmRatio = NumberOr(*it, "ratio", cf, 0.01f, 32, 2);
        L.fmIndex = ParamOr(*it, "index", cf, 0, 50, false, SynthParam::Constant(1));
    }
    if (auto it = o.find("tremolo"); it != o.end()) {
        const Ctx ct = c.At("tremolo");
        OnlyKeys(Object(*it, ct), ct, {"rate", "depth", "shape"});
        L.tremolo.rate = ParamOr(*it, "rate", ct, 0.01f, 2000, true, SynthParam::Constant(8, true));
        L.tremolo.depth = NumberOr(*it, "depth", ct, 0, 1, 1);
        if (auto s = it->find("shape"); s != it->end()) {
            const std::string shape = String(*s, ct.At("shape"));
            if (shape == "sine")
                L.tremolo.shape = LfoShape::Sine;
            else if (shape == "square")
                L.tremolo.shape = LfoShape::Square;
            else if (shape == "saw")
                L.tremolo.shape = LfoShape::Saw;
            else
                ct.At("shape").Fail("unknown shape '" + shape + "' (expected sine, square or saw)");
        }
    }
    // An absent filter is passed on as a default SynthParam, not as a cutoff at the edge of the
    // range.
    L.highpass = ParamOr(o, "highpass", c, 1, kMaxHz, true, {});
    L.lowpass = ParamOr(o, "lowpass", c, 1, kMaxHz, true, {});
    if (auto it = o.find("bandpass"); it != o.end()) {
        const Ctx cb = c.At("bandpass");
        OnlyKeys(Object(*it, cb), cb, {"freq", "q"});
        if (!it->contains("freq")) cb.Fail("needs a \"freq\" (Hz)");
        L.bandpass = Param((*it)["freq"], cb.At("freq"), 10, kMaxHz, true);
        L.bandQ = NumberOr(*it, "q", cb, 0.5f, 30, 2);
    }
    L.drive = NumberOr(o, "drive", c, 0, 50, 0);
    if (auto it = o.find("crush"); it != o.end()) {
        const Ctx cc = c.At("crush");
        OnlyKeys(Object(*it, cc), cc, {"bits", "rate"});
        // Both fallbacks are 0, which lies outside the accepted ranges, so 0 stands for "not
        // given". Either half of "crush" may be used alone.
        L.crushBits = IntOr(*it, "bits", cc, 1, 16, 0);
        L.crushRate = NumberOr(*it, "rate", cc, 10, kMaxHz, 0);
    }
    if (auto it = o.find("repeat"); it != o.end()) {
        const Ctx cr = c.At("repeat");
        OnlyKeys(Object(*it, cr), cr, {"count", "every", "jitter", "gainStep", "pitchStep", "randomPitch", "randomGain"});
        SynthRepeat& r = L.repeat;
        // The defaults describe one plain hit: a count of 1, a gain factor of 1, and no pitch
        // step, jitter or randomness. Giving just a count and "every" therefore repeats the layer
        // unchanged.
        r.count = IntOr(*it, "count", cr, 1, 200, 1);
        r.every = NumberOr(*it, "every", cr, 0, kMaxSoundSeconds, 0);
        r.jitter = NumberOr(*it, "jitter", cr, 0, kMaxSoundSeconds, 0);
        r.gainStep = NumberOr(*it, "gainStep", cr, 0, 4, 1);
        r.pitchStep = NumberOr(*it, "pitchStep", cr, -24, 24, 0);
        r.randomPitch = NumberOr(*it, "randomPitch", cr, 0, 24, 0);
        r.randomGain = NumberOr(*it, "randomGain", cr, 0, 1, 0);
    }
    // The default seed is masked to 31 bits so that it fits the int that IntOr works with:
    // 0x80000005 becomes 5. A seed in the file may use the same range, up to 2147483647.
    L.seed = static_cast<uint32_t>(IntOr(o, "seed", c, 0, 2147483647, static_cast<int>(seed & 0x7fffffff)));
    return L;
}

// A layer's default seed comes from `seedName` and its position. Adding a layer at the end leaves
// the earlier seeds alone, while renaming the sound or reordering its layers changes them. An
// explicit "seed" in the layer stays put.
std::vector<SynthLayer> ReadLayers(const Json& o, const Ctx& c, bool inInstrument, const std::string& seedName) {
    auto it = o.find("layers");
    if (it == o.end()) c.Fail("needs \"layers\"");
    const Ctx cl = c.At("layers");
    if (!it->is_array() || it->empty()) cl.Fail("expected a list of one or more layers");
    std::vector<SynthLayer> layers;
    for (size_t i = 0; i < it->size(); ++i)
        layers.push_back(ReadLayer((*it)[i], cl.Index(i), inInstrument, Hash(seedName) + static_cast<uint32_t>(i) * 7919u));
    return layers;
}

SoundDesc ReadSound(const std::string& name, const Json& v, const std::string& file) {
    const Ctx c{file, name, ""};
    const Json& o = Object(v, c);
    OnlyKeys(o, c, {"layers", "length", "peak", "drive", "echo"});
    SoundDesc d;
    d.name = name;
    d.file = file;
    d.layers = ReadLayers(o, c, false, name);
    // 0 records that no length was given, since a given one must be well above it. The peak, by
    // contrast, has a usable default of 0.9.
    d.length = NumberOr(o, "length", c, 0.001f, kMaxSoundSeconds, 0);
    d.peak = NumberOr(o, "peak", c, 0.01f, 1, 0.9f);
    d.drive = NumberOr(o, "drive", c, 0, 50, 0);
    d.echo = ReadEcho(o, c);
    return d;
}

/// "C4" = 60, "A4" = 69, "Eb2", "f#3".
bool ParseNote(std::string_view s, int& midi) {
    // Semitones above C, indexed from the letter A. An octave starts at C, so A and B have the
    // highest values: A4 is (4 + 1) * 12 + 9 = 69.
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.empty()) return false;
    // Setting this bit turns an ASCII capital into its small letter. A character that isn't a
    // letter from A to G still falls outside the test below.
    const char letter = static_cast<char>(s[0] | 0x20);
    if (letter < 'a' || letter > 'g') return false;
    int semi = kSemis[letter - 'a'];
    size_t i = 1;
    // The first character is taken as the letter before this looks for a flat, so "bb3" reads as B
    // flat: 48 + 11 - 1 = 58.
    if (i < s.size() && (s[i] == '#' || s[i] == 'b')) semi += s[i++] == '#' ? 1 : -1;
    if (i >= s.size()) return false;
    bool negative = false;
    if (s[i] == '-') {
        negative = true;
        ++i;
    }
    // Just one digit may remain, so the text has to end with the octave, and "C10" is refused.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return false;
    const int octave = (negative ? -1 : 1) * (s[i] - '0');
    // Octave -1 starts at 0, so "C-1" is 0 and "G9" is 127. An accidental may cross the octave:
    // "Cb4" is 59, the same as "B3". "Cb-1" and "G#9" land on -1 and 128 and are refused. `midi`
    // is written even then, so callers must go by the return value.
    midi = (octave + 1) * 12 + semi;
    return midi >= 0 && midi <= 127;
}

struct Token {
    enum Kind { Rest, Hold, Note } kind = Rest;
    std::vector<int> midi;  ///< one note, or a chord
    float velocity = 0;
};

// Splits a line into steps and gives one Token for each. `plainNote` is the pitch for the hit
// marks x, X and o, which name none. Steps in messages are counted from 1.
std::vector<Token> ReadSteps(const std::string& line, int plainNote, const Ctx& c) {
    std::vector<std::string> words;
    // Without a space each character is a step, which suits drum lines such as "x..xx.o.". A note
    // name takes two or more characters, so a line with notes needs spaces between its steps;
    // otherwise "C3" is read as two steps and fails at the first. Runs of spaces count as one.
    if (line.find(' ') == std::string::npos) {
        for (char ch : line) words.emplace_back(1, ch);
    } else {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && line[i] == ' ') ++i;
            size_t j = i;
            while (j < line.size() && line[j] != ' ') ++j;
            if (j > i) words.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    std::vector<Token> steps;
    for (size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k];
        Token t;
        if (w == ".") {
            t.kind = Token::Rest;
        } else if (w == "-") {
            t.kind = Token::Hold;
        } else if (w == "x" || w == "X" || w == "o") {
            t = {Token::Note, {plainNote}, w == "X" ? 1.0f : w == "x" ? 0.8f : 0.45f};
        } else {
            std::string_view rest = w;
            t = {Token::Note, {}, 0.8f};
            // The accent is taken off before the chord is split, so "A3+C4!" accents both notes. A
            // "!" alone is left in place and fails as a note.
            if (rest.size() > 1 && rest.back() == '!') {
                rest.remove_suffix(1);
                t.velocity = 1.0f;
            }
            // "A3+C4+E4" is a chord.
            while (true) {
                const size_t plus = rest.find('+');
                int midi = 0;
                // With no plus left, `plus` is npos and substr takes the rest. "A3+C4+E4" gives
                // 57, 60 and 64 in three rounds. A trailing plus leaves an empty piece, which
                // ParseNote refuses.
                if (!ParseNote(rest.substr(0, plus), midi))
                    c.Fail("step " + std::to_string(k + 1) + ": '" + w +
                           "' is not a step (expected . - x X o, a note such as C3, Eb2, F#4, or a chord such as A3+C4+E4)");
                t.midi.push_back(midi);
                if (plus == std::string_view::npos) break;
                rest.remove_prefix(plus + 1);
            }
        }
        steps.push_back(t);
    }
    return steps;
}

int NoteValue(const Json& v, const Ctx& c) {
    if (v.is_number_integer()) {
        const int64_t n = v.get<int64_t>();
        if (n < 0 || n > 127) c.Fail("expected a MIDI note 0..127, found " + v.dump());
        return static_cast<int>(n);
    }
    int midi = 0;
    if (!v.is_string() || !ParseNote(v.get<std::string>(), midi)) c.Fail("expected a note such as \"A3\", found " + v.dump());
    return midi;
}

MusicTrack ReadTrack(const std::string& name, const Json& v, const std::string& file) {
    const Ctx c{file, name, ""};
    const Json& o = Object(v, c);
    OnlyKeys(o, c, {"bpm", "beatsPerBar", "stepsPerBeat", "swing", "peak", "instruments", "patterns", "sequence"});
    MusicTrack t;
    t.name = name;
    t.file = file;
    if (!o.contains("bpm")) c.Fail("needs a \"bpm\"");
    t.bpm = Number(o["bpm"], c.At("bpm"), 40, 300);
    t.beatsPerBar = IntOr(o, "beatsPerBar", c, 1, 16, 4);
    t.stepsPerBeat = IntOr(o, "stepsPerBeat", c, 1, 8, 4);
    t.swing = NumberOr(o, "swing", c, 0, 0.5f, 0);
    t.peak = NumberOr(o, "peak", c, 0.01f, 1, 0.8f);
    // The number of steps in a bar, 4 * 4 = 16 by default. Pattern lines are measured against it,
    // so both factors must be read first.
    const int bar = t.beatsPerBar * t.stepsPerBeat;

    // Instruments
    std::map<std::string, int, std::less<>> instrumentIndex;
    {
        const Ctx ci = c.At("instruments");
        auto it = o.find("instruments");
        if (it == o.end() || !it->is_object() || it->empty()) ci.Fail("expected an object of one or more instruments");
        for (auto& [iname, iv] : it->items()) {
            if (iname == "comment") continue;
            const Ctx cn = ci.At(iname);
            const Json& io = Object(iv, cn);
            OnlyKeys(io, cn, {"layers", "gain", "note", "echo", "drive"});
            MusicInstrument inst;
            inst.name = iname;
            // The seed name includes the track, so instruments of the same name in two tracks get
            // different default seeds.
            inst.layers = ReadLayers(io, cn, true, name + "/" + iname);
            inst.gain = NumberOr(io, "gain", cn, 0, 16, 1);
            if (auto n = io.find("note"); n != io.end()) inst.note = NoteValue(*n, cn.At("note"));
            inst.echo = ReadEcho(io, cn);
            inst.drive = NumberOr(io, "drive", cn, 0, 50, 0);
            // Taken before push_back, when the current size is the position the instrument is
            // about to have. Pattern lines and notes refer to instruments by this number.
            instrumentIndex[iname] = static_cast<int>(t.instruments.size());
            t.instruments.push_back(std::move(inst));
        }
    }

    // Patterns: instrument -> steps
    struct Pattern {
        std::vector<std::pair<int, std::vector<Token>>> lines;
        int steps = 0;
    };
    std::map<std::string, Pattern, std::less<>> patterns;
    {
        const Ctx cp = c.At("patterns");
        auto it = o.find("patterns");
        if (it == o.end() || !it->is_object() || it->empty()) cp.Fail("expected an object of one or more patterns");
        for (auto& [pname, pv] : it->items()) {
            if (pname == "comment") continue;
            const Ctx cn = cp.At(pname);
            Pattern p;
            // The keys here are instrument names, so OnlyKeys can't check them. The lookup in
            // instrumentIndex does that instead, which is why the instruments are read before the
            // patterns.
            for (auto& [iname, line] : Object(pv, cn).items()) {
                if (iname == "comment") continue;
                const Ctx cl = cn.At(iname);
                auto inst = instrumentIndex.find(iname);
                if (inst == instrumentIndex.end()) cl.Fail("no instrument named '" + iname + "'");
                if (!line.is_string()) cl.Fail("expected a line of steps, found " + line.dump());
                std::vector<Token> steps = ReadSteps(line.get<std::string>(), t.instruments[static_cast<size_t>(inst->second)].note, cl);
                // With 16 steps to the bar, lines of 16 or 32 steps pass and one of 20 fails. An
                // empty line has to be refused separately, since 0 is a multiple too.
                if (steps.empty() || steps.size() % static_cast<size_t>(bar) != 0)
                    cl.Fail(std::to_string(steps.size()) + " steps: a line must be a whole number of bars of " +
                            std::to_string(bar) + " steps");
                // p.steps is 0 until the first line is in; a line can't be empty, so 0 can't be
                // mistaken for a real length.
                if (p.steps && static_cast<int>(steps.size()) != p.steps)
                    cl.Fail(std::to_string(steps.size()) + " steps, but the pattern's other lines have " + std::to_string(p.steps));
                p.steps = static_cast<int>(steps.size());
                p.lines.emplace_back(inst->second, std::move(steps));
            }
            if (p.lines.empty()) cn.Fail("a pattern needs at least one line of steps");
            patterns[pname] = std::move(p);
        }
    }

    // Sequence, flattened to notes
    const Ctx cs = c.At("sequence");
    auto seq = o.find("sequence");
    if (seq == o.end() || !seq->is_array() || seq->empty()) cs.Fail("expected a list of one or more patterns");
    std::vector<std::vector<size_t>> open(t.instruments.size());  // the notes each instrument may still hold
    int at = 0;
    for (size_t k = 0; k < seq->size(); ++k) {
        const Ctx ck = cs.Index(k);
        std::vector<const Pattern*> together;
        // The pointers it collects stay good because `patterns` isn't changed from here on.
        auto add = [&](const Json& n, const Ctx& cn) {
            const std::string pname = String(n, cn);
            auto p = patterns.find(pname);
            if (p == patterns.end()) cn.Fail("no pattern named '" + pname + "'");
            together.push_back(&p->second);
        };
        if ((*seq)[k].is_array()) {
            if ((*seq)[k].empty()) ck.Fail("expected one or more pattern names");
            for (size_t j = 0; j < (*seq)[k].size(); ++j) add((*seq)[k][j], ck.Index(j));
        } else {
            add((*seq)[k], ck);
        }
        int length = 0;
        for (const Pattern* p : together) {
            // Patterns named together start at the same step, and the entry lasts as long as the
            // longest. A shorter one isn't repeated: 16 steps beside 32 leave the second half to
            // the other pattern.
            length = std::max(length, p->steps);
            for (auto& [inst, steps] : p->lines) {
                for (size_t s = 0; s < steps.size(); ++s) {
                    const Token& tok = steps[s];
                    const int step = at + static_cast<int>(s);
                    std::vector<size_t>& hold = open[static_cast<size_t>(inst)];
                    if (tok.kind == Token::Note) {
                        // A new note ends what the instrument was holding. The notes of a chord
                        // start together with a gate of 1 step and are lengthened together, so the
                        // hold test can look at the first alone.
                        hold.clear();
                        for (int midi : tok.midi) {
                            hold.push_back(t.notes.size());
                            t.notes.push_back({step, inst, midi, 1, tok.velocity});
                        }
                    } else if (tok.kind == Token::Hold && !hold.empty() &&
                               t.notes[hold[0]].step + t.notes[hold[0]].gate == step) {
                        // A hold counts when the note reaches exactly to this step: one at step 14
                        // with gate 1 is extended at 15, then again at 16. `open` outlives the
                        // sequence entry, so a "-" at the start of a pattern carries on the note
                        // from the one before. An entry in which the instrument has no line leaves
                        // a gap, and the hold fails.
                        for (size_t n : hold) ++t.notes[n].gate;
                    } else {
                        hold.clear();  // a rest, or a hold with nothing sounding
                    }
                }
            }
        }
        at += length;
    }
    t.steps = at;
    // Notes were gathered line by line, so their steps jump back at each new line. Sorting has to
    // wait until here because `open` holds positions in t.notes. The stable sort keeps notes on
    // the same step in the order they were read.
    std::stable_sort(t.notes.begin(), t.notes.end(), [](const MusicNote& a, const MusicNote& b) { return a.step < b.step; });
    if (t.notes.empty()) c.Fail("the sequence plays no notes");
    if (static_cast<float>(t.steps) * t.StepSeconds() > kMaxTrackSeconds)
        cs.Fail("the loop lasts longer than " + std::to_string(static_cast<int>(kMaxTrackSeconds)) + " seconds");
    return t;
}

// "mix": {"buses": {"music": {"gain": g, "clips": [...]}, ...}, "limiter": {"ceiling", "release"}}
void ReadMix(const Json& v, const Ctx& c, SoundSet& set) {
    // The set is shared by the files of a folder, so this allows one "mix" in the whole folder,
    // not one in each file.
    if (set.hasMix) c.Fail("the mix is described twice");
    set.hasMix = true;
    set.mixFile = c.file;
    OnlyKeys(Object(v, c), c, {"buses", "limiter"});
    MixSettings& mix = set.mix;
    if (auto it = v.find("buses"); it != v.end()) {
        const Ctx cb = c.At("buses");
        for (auto& [name, bv] : Object(*it, cb).items()) {
            if (name == "comment") continue;
            const Ctx cn = cb.At(name);
            SoundBus bus{};
            if (!ParseSoundBus(name, bus)) cn.Fail("no such bus (effects, music, engines, ui)");
            OnlyKeys(Object(bv, cn), cn, {"gain", "clips"});
            // A bus that is listed without a gain gets 1. A bus that isn't listed keeps what
            // MixSettings starts with.
            mix.busGain[static_cast<size_t>(bus)] = NumberOr(bv, "gain", cn, 0, 1, 1);
            if (auto ci = bv.find("clips"); ci != bv.end()) {
                const Ctx cc = cn.At("clips");
                if (!ci->is_array()) cc.Fail("expected a list of clip names");
                for (size_t i = 0; i < ci->size(); ++i) {
                    const std::string clip = String((*ci)[i], cc.Index(i));
                    // emplace refuses a name that is already there, so a clip can't be given a
                    // second bus. Whether the clip exists is left to Check, since another file may
                    // describe it.
                    if (!mix.clipBus.emplace(clip, bus).second) cc.Index(i).Fail("'" + clip + "' is on two buses");
                }
            }
        }
    }
    if (auto it = v.find("limiter"); it != v.end()) {
        const Ctx cl = c.At("limiter");
        OnlyKeys(Object(*it, cl), cl, {"ceiling", "release"});
        mix.ceiling = NumberOr(*it, "ceiling", cl, 0.1f, 0.99f, mix.ceiling);
        mix.release = NumberOr(*it, "release", cl, 0.001f, 5, mix.release);
    }
}

}  // namespace

// Appends to what `set` already holds, so it can be called for several texts in turn. It doesn't
// call Check: names may refer to texts not read yet. If it throws, `set` keeps what was read
// before the error.
void SoundLoader::ReadText(std::string_view text, const std::string& file, SoundSet& set) {
    const Json doc = JsonReader::Parse(text, file);
    // A named string, because Ctx keeps a reference to it; a temporary would be gone by the next
    // line. It is empty as errors at this level belong to the file, not to a sound.
    const std::string none;
    const Ctx c{file, none, ""};
    Object(doc, c);
    OnlyKeys(doc, c, {"clips", "sounds", "music", "mix"});
    if (auto it = doc.find("mix"); it != doc.end()) ReadMix(*it, c.At("mix"), set);
    if (auto it = doc.find("clips"); it != doc.end()) {
        const Ctx ck = c.At("clips");
        if (!it->is_array()) ck.Fail("expected a list of sound keys");
        for (size_t i = 0; i < it->size(); ++i) set.requiredKeys.push_back({String((*it)[i], ck.Index(i)), file});
    }
    if (auto it = doc.find("sounds"); it != doc.end()) {
        // ReadSound starts a new Ctx, so a field path inside a sound begins at the sound:
        // "layers[0].freq", without "sounds" and the name in front.
        for (auto& [name, v] : Object(*it, c.At("sounds")).items())
            if (name != "comment") set.sounds.push_back(ReadSound(name, v, file));
    }
    if (auto it = doc.find("music"); it != doc.end()) {
        for (auto& [name, v] : Object(*it, c.At("music")).items())
            if (name != "comment") set.tracks.push_back(ReadTrack(name, v, file));
    }
}

SoundSet SoundLoader::ReadFolder(const ContentFiles& files, std::string_view folder) {
    SoundSet set;
    // Checking comes after the last file, because a sound, a clip list or a mix may name sounds
    // described in a file that is listed later.
    for (const std::string& rel : files.List(folder, ".json")) ReadText(files.Read(rel), files.PathOf(rel), set);
    Check(set);
    return set;
}

// Changes nothing in the set; it returns or throws at the first problem. The maps keep pointers
// and views into `set`, so it must stay as it is during the call.
void SoundLoader::Check(const SoundSet& set) {
    std::map<std::string, std::string, std::less<>> where;  // name -> file
    std::map<std::string, const SoundDesc*, std::less<>> sounds;
    // Sounds and tracks share one space of names, since both end up as clips in the same library.
    // The error names the later file and mentions the earlier one.
    auto claim = [&](const std::string& name, const std::string& file) {
        auto [it, fresh] = where.emplace(name, file);
        if (!fresh) throw SoundError(file, name, "", "described twice (also in " + it->second + ")");
    };
    for (const SoundDesc& d : set.sounds) {
        claim(d.name, d.file);
        sounds[d.name] = &d;
    }
    for (const MusicTrack& t : set.tracks) claim(t.name, t.file);
    for (const SoundKey& key : set.requiredKeys)
        if (!where.count(key.name))
            throw SoundError(key.file, key.name, "", "is listed as a sound key, but no file in the folder describes it");

    for (const auto& [clip, bus] : set.mix.clipBus)
        if (!where.count(clip))
            throw SoundError(set.mixFile, clip, "mix.buses." + std::string(ToString(bus)), "no file in the folder describes it");

    // Clip layers name other sounds (not tracks), without going round in circles.
    std::map<std::string_view, int> state;  // 1 visiting, 2 done
    std::function<void(const SoundDesc&)> visit = [&](const SoundDesc& d) {
        // A walk in depth, with a mark for each sound. If a plays b and b plays a, the walk meets
        // a while it is still marked 1 and reports the cycle. If two sounds both play c, the
        // second finds it marked 2 and returns, so sharing a clip is fine.
        int& s = state[d.name];
        if (s == 2) return;
        if (s == 1) throw SoundError(d.file, d.name, "", "its clip layers lead back to itself");
        s = 1;
        for (size_t i = 0; i < d.layers.size(); ++i) {
            const SynthLayer& L = d.layers[i];
            if (L.wave != SynthWave::Clip) continue;
            auto it = sounds.find(L.clip);
            if (it == sounds.end())
                throw SoundError(d.file, d.name, "layers[" + std::to_string(i) + "].clip", "no sound named '" + L.clip + "'");
            visit(*it->second);
        }
        state[d.name] = 2;
    };
    for (const SoundDesc& d : set.sounds) visit(d);
    // Instruments need just the name test. A clip layer can't name a track, so no cycle can pass
    // through one, and the sounds themselves have been walked above.
    for (const MusicTrack& t : set.tracks)
        for (const MusicInstrument& inst : t.instruments)
            for (size_t i = 0; i < inst.layers.size(); ++i)
                if (inst.layers[i].wave == SynthWave::Clip && !sounds.count(inst.layers[i].clip))
                    throw SoundError(t.file, t.name, "instruments." + inst.name + ".layers[" + std::to_string(i) + "].clip",
                                     "no sound named '" + inst.layers[i].clip + "'");
}

namespace {

// Runs the tasks on a few threads. The tasks only read shared state, so the
// result is the same as running them in order; so is the error reported (the
// first task's that failed).
void RunAll(const std::vector<std::function<void()>>& tasks) {
    // hardware_concurrency may return 0 when the count isn't known, hence the max with 1. There
    // are no more threads than tasks, and at most 8. An empty list gives 0 workers and takes the
    // plain loop, which does nothing.
    const size_t workers = std::min<size_t>({tasks.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    if (workers <= 1) {
        for (const auto& task : tasks) task();
        return;
    }
    // One slot for each task, so threads write to different elements and need no lock.
    std::vector<std::exception_ptr> errors(tasks.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands out each position once, whichever thread asks. A thread that finishes a
        // short task simply takes the next one.
        for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            try {
                tasks[i]();
            } catch (...) {
                // An exception that left a thread's function would end the program, so it is
                // stored and thrown again on the calling thread. The other tasks still run.
                errors[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
    // The calling thread works too, which is why the loop above starts at 1: with 4 workers it
    // creates 3 threads.
    work();
    // The join comes before `errors` is read, and before the local variables that the threads use
    // by reference go away.
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

bool PlaysClips(const std::vector<SynthLayer>& layers) {
    return std::any_of(layers.begin(), layers.end(), [](const SynthLayer& L) { return L.wave == SynthWave::Clip; });
}

}  // namespace

// Renders the whole set, then adds the clips to the library and, if `catalog` isn't null, their
// names to the catalog. No clip is added before the rendering has finished, so a failure there
// leaves both untouched.
SoundLoader::Stats SoundLoader::Render(const SoundSet& set, AudioLibrary& library, AssetCatalog* catalog) {
    const auto start = std::chrono::steady_clock::now();
    Check(set);  // the order below relies on it
    SoundSynth synth;

    // A sound's depth: 0 if it plays no other sound, else one more than the
    // deepest it plays. Each depth renders after the one before (Check has
    // ruled out cycles and unknown names).
    std::map<std::string_view, size_t> index;
    for (size_t i = 0; i < set.sounds.size(); ++i) index[set.sounds[i].name] = i;
    // -1 means not worked out yet, so a sound used by many others is measured once. If a plays b
    // and b plays no other sound, b gets 0 and a gets 1.
    std::vector<int> depth(set.sounds.size(), -1);
    std::function<int(size_t)> depthOf = [&](size_t i) {
        if (depth[i] >= 0) return depth[i];
        int d = 0;
        for (const SynthLayer& L : set.sounds[i].layers)
            if (L.wave == SynthWave::Clip) d = std::max(d, 1 + depthOf(index.at(L.clip)));
        return depth[i] = d;
    };
    int deepest = 0;
    for (size_t i = 0; i < set.sounds.size(); ++i) deepest = std::max(deepest, depthOf(i));

    // Tracks are the heaviest work, so their groups go first; a track's
    // groups are mixed together with the sounds of the next depth.
    std::vector<std::vector<float>> sounds(set.sounds.size());
    std::vector<std::vector<std::vector<float>>> groups(set.tracks.size(), std::vector<std::vector<float>>(SoundSynth::kTrackGroups));
    std::vector<std::vector<float>> tracks(set.tracks.size());
    std::vector<int> trackDepth(set.tracks.size(), 0);
    // A track whose instruments play clips waits until the deepest sounds are kept. Other tracks
    // start at level 0.
    for (size_t t = 0; t < set.tracks.size(); ++t)
        for (const MusicInstrument& inst : set.tracks[t].instruments)
            if (PlaysClips(inst.layers)) trackDepth[t] = deepest + 1;
    // A track's groups take one level and the mixing takes the next. With `deepest` 1, a track
    // that plays clips renders its groups at level 2 and is mixed at 3, so the loop has to run to
    // deepest + 2.
    for (int level = 0; level <= deepest + 2; ++level) {
        std::vector<std::function<void()>> tasks;
        for (size_t t = 0; t < set.tracks.size(); ++t) {
            if (trackDepth[t] == level)
                for (size_t g = 0; g < SoundSynth::kTrackGroups; ++g)
                    tasks.emplace_back([&, t, g] { groups[t][g] = synth.RenderGroup(set.tracks[t], g); });
            if (trackDepth[t] + 1 == level)
                tasks.emplace_back([&, t] { tracks[t] = synth.MixGroups(set.tracks[t], std::move(groups[t])); });
        }
        std::vector<size_t> done;
        for (size_t i = 0; i < set.sounds.size(); ++i)
            if (depth[i] == level) done.push_back(i);
        // Longest first, so no long one starts last.
        std::stable_sort(done.begin(), done.end(), [&](size_t a, size_t b) {
            // The cost is estimated as length times layers: 2 seconds with 3 layers count as 6 and
            // go before 4 seconds with 1 layer. The clips these sounds play were kept at earlier
            // levels.
            return synth.Length(set.sounds[a]) * static_cast<float>(set.sounds[a].layers.size()) >
                   synth.Length(set.sounds[b]) * static_cast<float>(set.sounds[b].layers.size());
        });
        for (size_t i : done) tasks.emplace_back([&, i] { sounds[i] = synth.RenderSound(set.sounds[i]); });
        RunAll(tasks);
        // Done after RunAll has joined its threads, so `synth` is changed while no task reads it.
        // The sounds of the next level find these by name.
        for (size_t i : done) synth.Keep(set.sounds[i].name, std::move(sounds[i]));
    }

    Stats stats;
    // Gives the clip its bus and stores it under its name. A name the library already has is an
    // error, and the clips before it have been added by then.
    auto add = [&](AudioClip clip, const std::string& file) {
        stats.audioSeconds += clip.length;
        clip.bus = set.mix.BusOf(clip.name);
        // Copied first, because the clip is moved into the library and the name is needed
        // afterwards for the error and the catalog.
        const std::string name = clip.name;
        if (!library.Add(std::move(clip))) throw SoundError(file, name, "", "the audio library already has a clip of this name");
        if (catalog) catalog->Add(AssetKind::Clip, name);
    };
    for (const SoundDesc& d : set.sounds) {
        // The samples were moved into `synth` above, so they are fetched from there by name. Each
        // sound has been kept, as no depth exceeds `deepest`.
        add(AudioClip::FromPcm(d.name, SoundSynth::ToPcm(*synth.Rendered(d.name)), synth.SampleRate()), d.file);
        ++stats.sounds;
    }
    for (size_t t = 0; t < set.tracks.size(); ++t) {
        const MusicTrack& track = set.tracks[t];
        add(AudioClip::FromPcm(track.name, SoundSynth::ToPcm(tracks[t]), synth.SampleRate()), track.file);
        tracks[t] = {};
        ++stats.tracks;
    }
    stats.renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

// Fills the library with the same names, buses and order as Render, but with lengths in place of
// samples. It suits a caller that needs to know the clips and not hear them.
SoundLoader::Stats SoundLoader::Describe(const SoundSet& set, AudioLibrary& library, AssetCatalog* catalog) {
    const auto start = std::chrono::steady_clock::now();
    Check(set);
    SoundSynth synth;
    Stats stats;
    std::map<std::string_view, const SoundDesc*> byName;
    for (const SoundDesc& d : set.sounds) byName[d.name] = &d;
    const float rate = static_cast<float>(synth.SampleRate());
    auto add = [&](const std::string& name, float seconds, const std::string& file) {
        AudioClip clip;
        clip.name = name;
        clip.length = seconds;
        clip.sampleRate = synth.SampleRate();
        clip.bus = set.mix.BusOf(name);
        stats.audioSeconds += seconds;
        if (!library.Add(std::move(clip))) throw SoundError(file, name, "", "the audio library already has a clip of this name");
        if (catalog) catalog->Add(AssetKind::Clip, name);
    };
    // A sound's length may follow from a sound it plays: those first.
    std::function<float(const SoundDesc&)> lengthOf = [&](const SoundDesc& d) {
        // A negative answer means the length isn't known yet. `synth` thus serves as the memory of
        // this recursion, and a sound shared by several others is worked out once.
        if (const float known = synth.ClipSeconds(d.name); known >= 0) return known;
        for (const SynthLayer& L : d.layers)
            if (L.wave == SynthWave::Clip) lengthOf(*byName.at(L.clip));
        // At a rate of 1000, a length of 0.0104 seconds would be 10.4 samples, rounded to 10 and
        // returned as 0.01 seconds. The max keeps a very short sound at one sample.
        const float seconds = std::max(1.0f, std::round(synth.Length(d) * rate)) / rate;  // whole samples, as rendered
        synth.KeepLength(d.name, seconds);
        return seconds;
    };
    for (const SoundDesc& d : set.sounds) {
        add(d.name, lengthOf(d), d.file);
        ++stats.sounds;
    }
    for (const MusicTrack& t : set.tracks) {
        // LoopSamples already counts samples, so dividing by the rate is enough and no rounding is
        // needed.
        add(t.name, static_cast<float>(synth.LoopSamples(t)) / rate, t.file);
        ++stats.tracks;
    }
    stats.renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

SoundLoader::Stats SoundLoader::LoadFolder(const ContentFiles& files, std::string_view folder,
                                           AudioLibrary& library, AssetCatalog* catalog) {
    // The temporary set lives until Render returns, which matters because Render keeps views of
    // its names. Check runs twice on this path, since Render can also be given a set that didn't
    // come from ReadFolder.
    return Render(ReadFolder(files, folder), library, catalog);
}

}  // namespace eng
