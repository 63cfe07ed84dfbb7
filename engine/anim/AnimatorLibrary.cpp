/*
 * Turns controller JSON into checked AnimatorController objects and keeps them for lookup by name.
 * Text from a folder, a path or memory goes through LoadText, which runs a short-lived Parser and
 * hands the result to Keep, the one place that stores a controller. Parsing follows dependency
 * order: bools and states are filled first, then the default state and the transitions have their
 * names resolved to indices into those lists. A parser check that fails throws with the source in
 * front of the message, and because Keep runs last, a rejected text leaves the library as it was.
 */
#include "engine/anim/AnimatorLibrary.h"

#include "engine/content/ContentFiles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace eng {


namespace {

using Json = nlohmann::json;

// A clip's time is divided by its length and scaled by its speed every frame.
constexpr float kMaxClipSeconds = 600;
// The lower bound is 0, so a state can stand still but cannot play backwards.
constexpr float kMaxSpeed = 100;
constexpr float kMaxExitTime = 1000;  // loops played through before a transition

// Reads one controller file, carrying the file name into every message.
class Parser {
public:
    explicit Parser(const std::string& source) : source_(source) {}

    // An empty expectedName means the caller has no name to impose, so the text must carry its
    // own. Otherwise the text may leave the name out or must repeat it exactly: "Enemy" inside
    // Player.json is an error.
    AnimatorController Parse(std::string_view text, const std::string& expectedName) {
        Json root;
        try {
            root = Json::parse(text.begin(), text.end());
        } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
            Fail("malformed JSON: " + std::string(e.what()));
        }
        if (!root.is_object()) Fail("a controller is a JSON object");
        // Checked before anything is read, so a misspelt optional key such as "transition" is
        // reported instead of quietly leaving its default in place.
        Keys(root, {"name", "notes", "bools", "default", "states", "transitions"}, "the controller");

        AnimatorController c;
        c.source = source_;
        if (root.contains("name")) {
            c.name = String(root["name"], "'name'");
            if (c.name.empty()) Fail("'name' is empty");
            if (!expectedName.empty() && c.name != expectedName)
                Fail("'name' is '" + c.name + "' but the controller is looked up as '" + expectedName + "'");
        } else {
            if (expectedName.empty()) Fail("the controller has no 'name'");
            c.name = expectedName;
        }
        if (root.contains("notes")) {
            const Json& n = root["notes"];
            const bool ok = n.is_string() ||
                            (n.is_array() && std::all_of(n.begin(), n.end(), [](const Json& s) { return s.is_string(); }));
            if (!ok) Fail("'notes' must be a string or a list of strings");
        }

        if (root.contains("bools")) {
            const Json& bools = root["bools"];
            if (!bools.is_object()) Fail("'bools' must be an object of name: true/false");
            // nlohmann::json iterates object keys in sorted order, so bool indices follow the
            // names, not the file: "walk" written before "idle" still gives idle 0 and walk 1.
            // Conditions store these indices, so the list must not be reordered after the
            // transitions are built.
            for (auto it = bools.begin(); it != bools.end(); ++it) {
                if (!it->is_boolean()) Fail("bool '" + it.key() + "' must start as true or false");
                c.bools.push_back({it.key(), it->get<bool>()});
            }
        }

        if (!root.contains("states")) Fail("the controller has no 'states'");
        const Json& states = root["states"];
        if (!states.is_array() || states.empty()) Fail("'states' must be a non-empty list");
        for (size_t i = 0; i < states.size(); ++i) c.states.push_back(State(states[i], i));
        // Each state is compared with the ones before it. Names must be unique because FindState
        // returns the first match, which would leave a second state of the same name out of reach
        // for transitions.
        for (size_t i = 0; i < c.states.size(); ++i) {
            for (size_t j = 0; j < i; ++j)
                if (c.states[j].name == c.states[i].name) Fail("state '" + c.states[i].name + "' is declared twice");
            c.clipNames.push_back(c.states[i].name);
        }

        // Without this key defaultState stays 0, a valid index because an empty state list was
        // refused above.
        if (root.contains("default")) {
            const std::string d = String(root["default"], "'default'");
            c.defaultState = c.FindState(d);
            if (c.defaultState < 0) Fail("default state '" + d + "' is not a state of this controller");
        }

        if (root.contains("transitions")) {
            const Json& ts = root["transitions"];
            if (!ts.is_array()) Fail("'transitions' must be a list");
            // The half-built controller is passed along to resolve names, so its states and bools
            // have to be complete by now.
            for (size_t i = 0; i < ts.size(); ++i) c.transitions.push_back(Transition(ts[i], i, c));
        }
        return c;
    }

private:
    // Being noreturn, it lets the code after a failed check rely on that check having passed, with
    // no else branch.
    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(source_ + ": " + what); }

    void Keys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& where) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
            if (!known) Fail(where + ": unknown key '" + it.key() + "'");
        }
    }

    std::string String(const Json& v, const std::string& what) const {
        if (!v.is_string()) Fail(what + " must be a string");
        return v.get<std::string>();
    }

    // Both ends of the range are allowed. The test runs on the double before it is narrowed, so an
    // oversized value is refused rather than rounded or turned into a float infinity.
    float Number(const Json& v, const std::string& what, float min, float max) const {
        if (!v.is_number()) Fail(what + " must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < min || d > max)
            Fail(what + " must be a number from " + Format(min) + " to " + Format(max));
        return static_cast<float>(d);
    }

    bool Bool(const Json& v, const std::string& what) const {
        if (!v.is_boolean()) Fail(what + " must be true or false");
        return v.get<bool>();
    }

    // Stream formatting keeps messages short: 600 prints as "600", where std::to_string would give
    // "600.000000".
    static std::string Format(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // Messages use the one-based position ("state 1" for index 0) until the name has been read,
    // then switch to the name.
    AnimClip State(const Json& s, size_t index) const {
        const std::string at = "state " + std::to_string(index + 1);
        if (!s.is_object()) Fail(at + " must be an object");
        if (!s.contains("name")) Fail(at + " has no 'name'");
        AnimClip clip;
        clip.name = String(s["name"], at + ": 'name'");
        const std::string where = "state '" + clip.name + "'";
        if (clip.name.empty()) Fail(at + ": 'name' is empty");
        if (clip.name == "any") Fail(where + ": 'any' is reserved for transitions from any state");
        Keys(s, {"name", "length", "loop", "speed", "draw", "events"}, where);

        if (!s.contains("length")) Fail(where + " has no 'length'");
        clip.length = Number(s["length"], where + ": 'length'", 0, kMaxClipSeconds);
        if (s.contains("loop")) clip.loop = Bool(s["loop"], where + ": 'loop'");
        // Relates two keys, so it must come after both are read. A length of 0 passes only for a
        // clip that does not loop, which then serves as a still pose.
        if (clip.loop && clip.length <= 0) Fail(where + ": a looping clip needs a length above 0");
        if (s.contains("speed")) clip.speed = Number(s["speed"], where + ": 'speed'", 0, kMaxSpeed);
        // Any JSON value is accepted and turned back into compact text; its content is not checked
        // here.
        if (s.contains("draw")) clip.draw = s["draw"].dump();

        if (s.contains("events")) {
            const Json& evs = s["events"];
            if (!evs.is_array()) Fail(where + ": 'events' must be a list");
            // Events are checked against clip.length, so the length has to be read before this
            // loop.
            for (size_t i = 0; i < evs.size(); ++i)
                clip.events.push_back(Event(evs[i], where + ", event " + std::to_string(i + 1), clip.length));
            // The file may list events in any order; afterwards they are in ascending time. The
            // stable sort keeps file order among equal times: 0.5 A, 0.12 B, 0.5 C becomes B, A,
            // C.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimClip::Event& a, const AnimClip::Event& b) { return a.time < b.time; });
        }
        return clip;
    }

    AnimClip::Event Event(const Json& e, const std::string& where, float length) const {
        if (!e.is_object()) Fail(where + " must be an object");
        Keys(e, {"t", "op", "float", "int", "string"}, where);
        AnimClip::Event ev;
        if (!e.contains("t")) Fail(where + " has no time 't'");
        ev.time = Number(e["t"], where + ": 't'", 0, kMaxClipSeconds);
        // An event exactly at the end is allowed: with a length of 1, a time of 1 passes and 1.01
        // fails.
        if (ev.time > length)
            Fail(where + ": 't' " + Format(ev.time) + " is past the end of the clip (" + Format(length) + " s)");
        if (!e.contains("op")) Fail(where + " has no operation 'op'");
        ev.op = String(e["op"], where + ": 'op'");
        if (ev.op.empty()) Fail(where + ": 'op' is empty");

        // Counts which argument keys are present. One selects the type stored in ev.arg, none
        // leaves the arg at its default, and two or more are refused because only one value can be
        // kept.
        const int args = static_cast<int>(e.contains("float")) + static_cast<int>(e.contains("int")) +
                         static_cast<int>(e.contains("string"));
        if (args > 1) Fail(where + ": give at most one of 'float', 'int' and 'string'");
        if (e.contains("float")) {
            const Json& v = e["float"];
            if (!v.is_number()) Fail(where + ": 'float' must be a number");
            ev.arg = v.get<float>();
        } else if (e.contains("int")) {
            const Json& v = e["int"];
            // The test is on how the number is written: 10 passes, but 10.0 is parsed as floating
            // point and is refused.
            if (!v.is_number_integer()) Fail(where + ": 'int' must be a whole number");
            const auto i = v.get<long long>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                Fail(where + ": 'int' is out of range");
            ev.arg = static_cast<int>(i);
        } else if (e.contains("string")) {
            ev.arg = String(e["string"], where + ": 'string'");
        }
        return ev;
    }

    // Resolves state and bool names to indices in `c`, so a misspelt name fails at load rather
    // than during play.
    AnimTransition Transition(const Json& t, size_t index, const AnimatorController& c) const {
        const std::string where = "transition " + std::to_string(index + 1);
        if (!t.is_object()) Fail(where + " must be an object");
        Keys(t, {"from", "to", "conditions", "exitTime", "toSelf"}, where);
        AnimTransition tr;
        if (!t.contains("from")) Fail(where + " has no 'from'");
        if (!t.contains("to")) Fail(where + " has no 'to'");
        const std::string from = String(t["from"], where + ": 'from'");
        const std::string to = String(t["to"], where + ": 'to'");
        // For "any" tr.from keeps its initial value and no lookup is made. State() refuses a state
        // of that name, so the word cannot be ambiguous here, and using it as 'to' fails as an
        // unknown state.
        if (from != "any") {
            tr.from = c.FindState(from);
            if (tr.from < 0) Fail(where + ": 'from' names an unknown state '" + from + "'");
        }
        tr.to = c.FindState(to);
        if (tr.to < 0) Fail(where + ": 'to' names an unknown state '" + to + "'");
        if (t.contains("conditions")) {
            const Json& cs = t["conditions"];
            if (!cs.is_array()) Fail(where + ": 'conditions' must be a list");
            for (size_t i = 0; i < cs.size(); ++i) {
                const std::string cw = where + ", condition " + std::to_string(i + 1);
                const Json& cj = cs[i];
                if (!cj.is_object()) Fail(cw + " must be an object");
                Keys(cj, {"param", "is"}, cw);
                if (!cj.contains("param")) Fail(cw + " has no 'param'");
                const std::string p = String(cj["param"], cw + ": 'param'");
                AnimTransition::Condition cond;
                cond.param = c.FindBool(p);
                if (cond.param < 0) Fail(cw + ": unknown bool '" + p + "'");
                if (cj.contains("is")) cond.is = Bool(cj["is"], cw + ": 'is'");
                tr.conditions.push_back(cond);
            }
        }
        // From a looping state 1.5 is accepted, meaning one and a half loops. From a non-looping
        // state 1 is the highest value allowed. With "any" there is no single source clip to check
        // against, so only the general range applies.
        if (t.contains("exitTime")) {
            tr.exitTime = Number(t["exitTime"], where + ": 'exitTime'", 0, kMaxExitTime);
            // A held clip's normalized time stops at 1: a later exit time would never come.
            if (tr.from >= 0 && !c.states[static_cast<size_t>(tr.from)].loop && tr.exitTime > 1)
                Fail(where + ": 'exitTime' " + Format(tr.exitTime) + " is never reached by the non-looping state '" +
                     from + "'");
        }
        if (t.contains("toSelf")) tr.toSelf = Bool(t["toSelf"], where + ": 'toSelf'");
        return tr;
    }

    // A reference, not a copy: the string given to the constructor must outlive the parser.
    // LoadText keeps to this by using the parser as a temporary within one expression.
    const std::string& source_;
};

}  // namespace

AnimatorLibrary::AnimatorLibrary() = default;
AnimatorLibrary::~AnimatorLibrary() = default;
// Moving hands over the pointers while the controllers stay where they are on the heap, so
// references given out earlier stay valid. Move assignment destroys the controllers the target
// held before.
AnimatorLibrary::AnimatorLibrary(AnimatorLibrary&&) noexcept = default;
AnimatorLibrary& AnimatorLibrary::operator=(AnimatorLibrary&&) noexcept = default;

AnimatorLibrary& AnimatorLibrary::Default() {
    // A throwing initialiser is retried on the next call, so a bad file keeps being reported.
    static AnimatorLibrary library = [] {
        // Filled as a local, so when a file throws, the controllers already read are discarded
        // with it and the retry starts from an empty library.
        AnimatorLibrary lib;
        lib.LoadFolder(ContentFiles::Shipped(), "animators");
        return lib;
    }();
    return library;
}

namespace {
// "animators/Player.json" -> "Player"
std::string Stem(std::string_view path) {
    if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // Removes just the final extension: "animators/Boss.v2.json" gives "Boss.v2".
    if (path.ends_with(".json")) path.remove_suffix(5);
    return std::string(path);
}
}  // namespace

// Stops at the first file that throws; controllers from the files before it stay loaded.
void AnimatorLibrary::LoadFolder(const ContentFiles& files, std::string_view folder) {
    for (const std::string& rel : files.List(folder, ".json"))
        LoadText(files.Read(rel), files.PathOf(rel), Stem(rel));
}

const AnimatorController& AnimatorLibrary::LoadFile(const std::string& path) {
    return LoadText(ContentFiles::ReadPath(path, path), path, Stem(path));
}

// The returned reference stays valid as later controllers load, since each one has its own heap
// allocation.
const AnimatorController& AnimatorLibrary::LoadText(std::string_view json, const std::string& source,
                                                    const std::string& name) {
    return Keep(Parser(source).Parse(json, name));
}

// The duplicate check comes before the insert, so a refused controller changes nothing and the one
// loaded first stays. The message names both sources.
const AnimatorController& AnimatorLibrary::Keep(AnimatorController c) {
    if (const AnimatorController* old = Find(c.name))
        throw std::runtime_error(c.source + ": controller '" + c.name + "' is already loaded from " + old->source);
    controllers_.push_back(std::make_unique<AnimatorController>(std::move(c)));
    return *controllers_.back();
}

// A linear, case-sensitive search. Keep allows no duplicates, so at most one controller can match.
const AnimatorController* AnimatorLibrary::Find(std::string_view name) const {
    for (const auto& c : controllers_)
        if (c->name == name) return c.get();
    return nullptr;
}

std::vector<std::string> AnimatorLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(controllers_.size());
    for (const auto& c : controllers_) out.push_back(c->name);
    return out;
}

}  // namespace eng
