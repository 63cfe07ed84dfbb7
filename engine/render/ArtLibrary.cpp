/*
 * Reads JSON art descriptions into entries of shapes, motions, rigs and attachments, and answers
 * lookups by image name. LoadText sets up a Ctx (file, palette, placement, default outline) and
 * hands it down through ParseEntry, ParseShapes and ParseRig. Each level derives its own Ctx from
 * its caller's, so these must outlive the calls they are passed to. Repeats and particles are
 * unrolled at load time into plain shapes, with numbers drawn from a seed in the data. Bad input
 * throws a ContentError carrying the file, entry and key path. Names are published after a whole
 * file has parsed, and they point into entries the library owns.
 */
#include "engine/render/ArtLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <system_error>

#include "engine/content/AssetCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"


namespace eng {

namespace {

using ColorMap = std::map<std::string, Color, std::less<>>;

// Art has its own little generator, so scenery and particles never draw
// from the game's random numbers and look the same in every run.
struct ArtRandom {
    // The whole state of the generator. It must not become 0, because the shifts and xors in Next
    // would then give 0 for ever.
    uint64_t s;
    // Multiplying spreads neighbouring seeds far apart, and the added constant gives seed 0 a
    // working state as well.
    explicit ArtRandom(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // Keeps the top 24 of the 64 bits, as many as a float holds exactly, and divides by 2^24. The
    // result can be 0 but never 1, which the chance test and the colour picks below rely on.
    float Next() {  // 0..1
        // Changing these shifts or the multiplier changes the look of all seeded art, since
        // existing seeds would give other numbers.
        s ^= s >> 12, s ^= s << 25, s ^= s >> 27;
        return static_cast<float>((s * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
    }
    // Uses up one number even when a equals b, so a fixed value and a range advance the sequence
    // alike.
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Colour variables set by a repeat, and those of the repeats around it.
struct VarScope {
    // One colour per variable name, as picked for the current copy of the repeat.
    ColorMap vars;
    // Scopes form a chain from the inside out, and ParseColor takes the first match, so an inner
    // repeat hides an outer variable of the same name.
    const VarScope* outer = nullptr;
};

// Where a shape description is read: for errors, colours and the placement
// of repeated instances (a translation and a scale, applied at load time).
// One is made for every key read, so it points into what its callers keep
// alive, and the whole key is put together only for an error.
struct Ctx {
    // File and entry are borrowed pointers. The entry is null while the file's top level and
    // palette are read, and Fail then reports an empty entry name.
    const std::string* file = nullptr;
    const std::string* entry = nullptr;
    const Ctx* parent = nullptr;  ///< the enclosing key's place
    std::string sub;              ///< this key's own part
    // Palette of the file being read, owned by LoadText. ParseColor copies colours out of it, so
    // finished shapes don't refer to it.
    const ColorMap* palette = nullptr;
    const VarScope* vars = nullptr;  ///< of the innermost enclosing repeat
    // Offset and scale are already combined over all enclosing repeats, so Place needs no walk up
    // the parents.
    Vec2 offset;
    Vec2 scale{1, 1};
    Color outlineColor{0.08f, 0.07f, 0.09f, 1};
    // Width 0 means no outline, which is the state until ApplyOutline or a shape's own "outline"
    // says otherwise.
    float outlineWidth = 0;

    // Joins the parts from the outermost inwards and skips an empty root, so the fill of an
    // entry's first shape reads "shapes.0.fill".
    std::string Key() const {
        if (!parent) return sub;
        const std::string above = parent->Key();
        return above.empty() ? sub : above + "." + sub;
    }
    // Marked noreturn, so a function such as ParseEase can end in a call to it without returning a
    // value.
    [[noreturn]] void Fail(const std::string& message) const {
        throw ContentError(file ? *file : std::string(), entry ? *entry : std::string(), Key(), message);
    }
    // For points only. Sizes, velocities and other differences take the scale without the offset,
    // which their readers apply themselves.
    Vec2 Place(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
    /// The place of key `part` inside this one; valid while this one is.
    Ctx At(std::string part) const {
        // The copy inherits palette, variables, placement and outline, so a change made to it
        // affects what is nested inside and not its siblings.
        Ctx c = *this;
        c.parent = this;
        c.sub = std::move(part);
        return c;
    }
};

// All number reading ends here, so a string, a null or a value that isn't finite is refused with
// its key rather than reaching the geometry.
float Num(const Json& j, const Ctx& c) {
    if (!j.is_number()) c.Fail("expected a number, found " + j.dump());
    const double v = j.get<double>();
    if (!std::isfinite(v)) c.Fail("expected a finite number");
    return static_cast<float>(v);
}

// The default stands in for a missing key alone. A key that is present with the wrong type, null
// included, is an error. BoolOr and StrOr follow the same rule.
float NumOr(const Json& o, const char* key, float def, const Ctx& c) {
    auto it = o.find(key);
    return it == o.end() ? def : Num(*it, c.At(key));
}

bool BoolOr(const Json& o, const char* key, bool def, const Ctx& c) {
    auto it = o.find(key);
    if (it == o.end()) return def;
    if (!it->is_boolean()) c.At(key).Fail("expected true or false");
    return it->get<bool>();
}

std::string StrOr(const Json& o, const char* key, const std::string& def, const Ctx& c) {
    auto it = o.find(key);
    if (it == o.end()) return def;
    if (!it->is_string()) c.At(key).Fail("expected a string");
    return it->get<std::string>();
}

// Both numbers are read under the pair's own key, so an error names the pair and not which half
// was wrong.
Vec2 V2(const Json& j, const Ctx& c) {
    if (!j.is_array() || j.size() != 2) c.Fail("expected [x, y], found " + j.dump());
    return {Num(j[0], c), Num(j[1], c)};
}

// [min, max] or one number for both.
std::pair<float, float> RangeOf(const Json& j, const Ctx& c) {
    // A single number becomes a range of zero width. The two ends aren't put in order, and Range
    // works either way round.
    if (j.is_number()) {
        const float v = Num(j, c);
        return {v, v};
    }
    const Vec2 v = V2(j, c);
    return {v.x, v.y};
}

// Returns -1 for a character that isn't a hex digit, which ParseColor turns into an error.
int Hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "#rgb", "#rrggbb", "#rrggbbaa", a palette name, "$var" of a repeat, each
// optionally followed by "*k" (rgb times k) and/or "%a" (alpha a, 0..1);
// or [r, g, b(, a)] with channels 0..1.
Color ParseColor(const Json& j, const Ctx& c) {
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) c.Fail("expected [r, g, b] or [r, g, b, a]");
        Color col{Num(j[0], c), Num(j[1], c), Num(j[2], c), j.size() == 4 ? Num(j[3], c) : 1.0f};
        return col;
    }
    if (!j.is_string()) c.Fail("expected a colour, found " + j.dump());
    std::string text = j.get<std::string>();
    // A negative alpha means that no "%a" was given, so the colour keeps the alpha it was defined
    // with.
    float mul = 1, alpha = -1;
    // The '%' part is cut off first, and with it all that follows, so "*k" has to stand before
    // "%a". From "#ff0000*0.5%0.3" this takes alpha 0.3 and leaves "#ff0000*0.5", from which the
    // next step takes 0.5.
    if (auto pct = text.find('%'); pct != std::string::npos) {
        alpha = std::strtof(text.c_str() + pct + 1, nullptr);
        text.erase(pct);
    }
    if (auto star = text.find('*'); star != std::string::npos) {
        mul = std::strtof(text.c_str() + star + 1, nullptr);
        text.erase(star);
    }
    Color col;
    if (!text.empty() && text[0] == '#') {
        const std::string h = text.substr(1);
        std::vector<int> d;
        for (char ch : h) {
            const int v = Hex(ch);
            if (v < 0) c.Fail("bad colour '" + text + "'");
            d.push_back(v);
        }
        // The index counts digits, not bytes, hence the calls with 0, 2, 4 and 6. In "#ff8000"
        // byte(2) reads '8' and '0', giving 128 / 255, about 0.5.
        auto byte = [&](size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.0f; };
        // One digit divided by 15 equals that digit doubled and divided by 255, so "#f80" is the
        // same colour as "#ff8800".
        if (d.size() == 3)
            col = {d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, 1};
        else if (d.size() == 6)
            col = {byte(0), byte(2), byte(4), 1};
        else if (d.size() == 8)
            col = {byte(0), byte(2), byte(4), byte(6)};
        else
            c.Fail("bad colour '" + text + "'");
    } else if (!text.empty() && text[0] == '$') {
        bool found = false;
        // Searches from the innermost repeat outwards and stops at the first scope that sets the
        // name.
        for (const VarScope* scope = c.vars; scope && !found; scope = scope->outer)
            if (auto v = scope->vars.find(text.substr(1)); v != scope->vars.end()) col = v->second, found = true;
        if (!found) c.Fail("colour variable '" + text + "' is not set by an enclosing repeat");
    } else {
        // A plain name is looked up in the file's palette as filled so far. While the palette
        // itself is being read, a colour can therefore name just those entries that came before
        // it.
        auto it = c.palette ? c.palette->find(text) : ColorMap::const_iterator{};
        if (!c.palette || it == c.palette->end()) c.Fail("unknown colour '" + text + "' (not in the palette)");
        col = it->second;
    }
    // The factor leaves alpha alone and nothing is clamped, so a factor above 1 can push channels
    // past 1.
    col.r *= mul, col.g *= mul, col.b *= mul;
    // Replaces the alpha instead of multiplying it: a palette colour with alpha 0.5 followed by
    // "%0.8" ends at 0.8.
    if (alpha >= 0) col.a = alpha;
    return col;
}

ArtEase ParseEase(const Json& j, const Ctx& c) {
    if (!j.is_string()) c.Fail("expected an easing name");
    const std::string e = j.get<std::string>();
    if (e == "smooth") return ArtEase::Smooth;
    if (e == "linear") return ArtEase::Linear;
    if (e == "step") return ArtEase::Step;
    if (e == "in") return ArtEase::In;
    if (e == "out") return ArtEase::Out;
    c.Fail("unknown easing '" + e + "' (smooth, linear, step, in, out)");
}

// Refuses unknown keys so that a misspelt one is reported instead of silently falling back to its
// default. "notes" is accepted everywhere as free text for the file's writers.
void CheckKeys(const Json& o, std::initializer_list<const char*> allowed, const Ctx& c) {
    for (auto& [k, v] : o.items()) {
        if (k == "notes") continue;
        bool ok = false;
        for (const char* a : allowed) ok = ok || k == a;
        if (!ok) {
            std::string list;
            for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            c.Fail("unknown key '" + k + "' (expected " + list + ")");
        }
    }
}

// Needs the geometry, widths and outline to be final, so callers run it last. The box covers the
// shape at rest; its motion isn't counted.
void ComputeBounds(ArtShape& s) {
    ArtBounds b;
    switch (s.kind) {
        case ArtShapeKind::Polygon:
        case ArtShapeKind::Line:
            for (Vec2 p : s.points) b.Add(p);
            b.Grow(s.width * 0.5f);
            break;
        case ArtShapeKind::Ellipse:
            // An ellipse's size holds its radii, so the full size is added on both sides of the
            // centre. A rect's size is its full width and height, hence the halves further down.
            b.Add(s.center - s.size), b.Add(s.center + s.size);
            break;
        case ArtShapeKind::Ring:
            b.Add(s.center - s.size), b.Add(s.center + s.size);
            b.Grow(s.width * 0.5f);
            break;
        case ArtShapeKind::Rect:
            b.Add(s.center - s.size * 0.5f), b.Add(s.center + s.size * 0.5f);
            break;
        case ArtShapeKind::Capsule:
            for (Vec2 p : s.points) b.Add(p);
            // Grows by the larger radius at both ends, which may leave some room at the thinner
            // one but always encloses the shape.
            b.Grow(std::max(s.radius, s.radius2));
            break;
        // The estimate takes 0.8 of the height per byte of text, half of it on either side. Five
        // letters of height 0.5 reach 1.0 left and right, and a full height is kept above and
        // below.
        case ArtShapeKind::Text:
            // Text width is unknown until drawn; keep it generous.
            b.Add(s.center - Vec2{s.size.y * s.text.size() * 0.4f, s.size.y}),
                b.Add(s.center + Vec2{s.size.y * s.text.size() * 0.4f, s.size.y});
            break;
    }
    // Comes after the switch so that the outline widens the box for every kind of shape alike.
    b.Grow(s.outlineWidth);
    s.bounds = b;
}

// Gradient end points are fixed from the shape's box, so the geometry must be set before this is
// called. Anything but an object is read as a plain colour.
Paint ParseFill(const Json& j, const ArtShape& s, const Ctx& c) {
    if (!j.is_object()) return Paint::Solid(ParseColor(j, c));
    CheckKeys(j, {"from", "to", "dir"}, c);
    if (!j.contains("from") || !j.contains("to")) c.Fail("a gradient needs \"from\" and \"to\" colours");
    const Color a = ParseColor(j["from"], c.At("from")), b = ParseColor(j["to"], c.At("to"));
    const std::string dir = StrOr(j, "dir", "down", c);
    // Measures a copy without its outline, so that the gradient runs across the body of the shape
    // and its colours don't shift with the outline's width.
    ArtShape probe = s;
    probe.outlineWidth = 0;
    ComputeBounds(probe);
    const ArtBounds& bb = probe.bounds;
    const Vec2 ctr = bb.Center();
    // The y axis points up here: "down" puts the first colour at max.y and the second at min.y.
    if (dir == "down") return Paint::Linear({ctr.x, bb.max.y}, a, {ctr.x, bb.min.y}, b);
    if (dir == "up") return Paint::Linear({ctr.x, bb.min.y}, a, {ctr.x, bb.max.y}, b);
    if (dir == "right") return Paint::Linear({bb.min.x, ctr.y}, a, {bb.max.x, ctr.y}, b);
    if (dir == "left") return Paint::Linear({bb.max.x, ctr.y}, a, {bb.min.x, ctr.y}, b);
    if (dir == "radial") {
        const Vec2 centre = (s.kind == ArtShapeKind::Ellipse || s.kind == ArtShapeKind::Rect) ? s.center : ctr;
        // The radius is half the longer side of the box, so a shape 4 wide and 2 high gets radius
        // 2, and its top and bottom show just the inner half of the gradient.
        return Paint::Radial(centre, std::max(bb.max.x - bb.min.x, bb.max.y - bb.min.y) * 0.5f, a, b);
    }
    c.Fail("unknown gradient direction '" + dir + "' (down, up, left, right, radial)");
}

// Stores values as written. The caller brings them into the placement of an enclosing repeat, as
// ParseShape does after this returns.
void ParseMotion(const Json& j, ArtMotion& m, const Ctx& c) {
    if (!j.is_object()) c.Fail("expected an object of keyed values");
    CheckKeys(j, {"t", "offset", "scale", "rotate", "alpha", "velocity", "gravity", "pivot", "delay", "life"}, c);
    // Key times are read before the lists, whose lengths are checked against them. Without "t"
    // there are no keys, and a list with values in it is refused.
    if (auto it = j.find("t"); it != j.end()) {
        if (!it->is_array() || it->empty()) c.At("t").Fail("expected a list of key times");
        for (auto& v : *it) m.t.push_back(Num(v, c.At("t")));
        // Equal neighbours are allowed, which lets a value jump at one moment, as in [0, 0.5, 0.5,
        // 1].
        for (size_t i = 1; i < m.t.size(); ++i)
            if (m.t[i] < m.t[i - 1]) c.At("t").Fail("key times must rise");
    }
    // Keeps the value lists either empty or exactly as long as the key times, so one index serves
    // for all of them.
    auto list = [&](const char* key, auto& out, auto read) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_array() || it->size() != m.t.size())
            c.At(key).Fail("expected one value per key time (" + std::to_string(m.t.size()) + ")");
        for (auto& v : *it) out.push_back(read(v, c.At(key)));
    };
    list("offset", m.offset, [](const Json& v, const Ctx& cc) { return V2(v, cc); });
    list("scale", m.scale, [](const Json& v, const Ctx& cc) { return Num(v, cc); });
    list("rotate", m.rotate, [](const Json& v, const Ctx& cc) { return Num(v, cc); });
    list("alpha", m.alpha, [](const Json& v, const Ctx& cc) { return Num(v, cc); });
    if (auto it = j.find("velocity"); it != j.end()) m.velocity = V2(*it, c.At("velocity"));
    if (auto it = j.find("gravity"); it != j.end()) m.gravity = V2(*it, c.At("gravity"));
    if (auto it = j.find("pivot"); it != j.end()) m.pivot = V2(*it, c.At("pivot"));
    m.delay = NumOr(j, "delay", 0, c);
    m.life = NumOr(j, "life", 1, c);
    if (m.life <= 0) c.At("life").Fail("a life must be above 0");
}

void ParseShapes(const Json& list, std::vector<ArtShape>& out, const Ctx& c);

// "repeat": copies of its shapes along a step, with seeded variation.
void ParseRepeat(const Json& j, std::vector<ArtShape>& out, const Ctx& c) {
    CheckKeys(j, {"type", "count", "step", "seed", "jitter", "scaleX", "scaleY", "chance", "colors", "shapes", "at"}, c);
    // A fractional count is cut to a whole number before the check, and a count of 0 is valid and
    // adds no shapes.
    const int count = static_cast<int>(NumOr(j, "count", 1, c));
    if (count < 0 || count > 5000) c.At("count").Fail("expected a count of 0..5000");
    const Vec2 step = j.contains("step") ? V2(j["step"], c.At("step")) : Vec2{};
    const Vec2 at = j.contains("at") ? V2(j["at"], c.At("at")) : Vec2{};
    const Vec2 jitter = j.contains("jitter") ? V2(j["jitter"], c.At("jitter")) : Vec2{};
    const auto sx = j.contains("scaleX") ? RangeOf(j["scaleX"], c.At("scaleX")) : std::pair{1.0f, 1.0f};
    const auto sy = j.contains("scaleY") ? RangeOf(j["scaleY"], c.At("scaleY")) : std::pair{1.0f, 1.0f};
    const float chance = NumOr(j, "chance", 1, c);
    // The generator restarts from the seed on each call, so a repeat nested in another gives the
    // same pattern in every outer copy, moved and scaled with that copy.
    ArtRandom rng(static_cast<uint64_t>(NumOr(j, "seed", 1, c)));
    if (!j.contains("shapes")) c.Fail("a repeat needs \"shapes\"");
    // Options are parsed once, before the loop, with the outer context. They can use variables of
    // enclosing repeats, but not those this repeat sets itself.
    std::vector<std::pair<std::string, std::vector<Color>>> colorVars;
    if (auto it = j.find("colors"); it != j.end()) {
        if (!it->is_object()) c.At("colors").Fail("expected { \"name\": [colours] }");
        for (auto& [name, options] : it->items()) {
            if (!options.is_array() || options.empty()) c.At("colors." + name).Fail("expected a list of colours");
            std::vector<Color> cols;
            for (auto& o : options) cols.push_back(ParseColor(o, c.At("colors." + name)));
            colorVars.emplace_back(name, std::move(cols));
        }
    }
    for (int i = 0; i < count; ++i) {
        // Draw every number each time, so changing the chance keeps the others' looks.
        const float jx = rng.Range(-jitter.x, jitter.x), jy = rng.Range(-jitter.y, jitter.y);
        // Each copy takes five numbers and then one per colour variable. Adding a draw or moving
        // one changes every later copy.
        const float kx = rng.Range(sx.first, sx.second), ky = rng.Range(sy.first, sy.second);
        const float roll = rng.Next();
        // Lives for one copy on the stack. That is enough because ParseColor copies the colour
        // into the shape, and no shape keeps a pointer to the scope.
        VarScope scope{{}, c.vars};
        for (auto& [name, cols] : colorVars)
            scope.vars[name] = cols[std::min(cols.size() - 1, static_cast<size_t>(rng.Next() * cols.size()))];
        // Tested after all the draws. The roll is below 1, so chance 1 keeps every copy and chance
        // 0 drops them all.
        if (roll >= chance) continue;
        Ctx inner = c.At("shapes");
        // Step and jitter are measured in the enclosing placement, not the copy's own scale. With
        // an outer scale of 2, offset 0 and step [1, 0], copy 3 lands at x = 6 whatever its scaleX
        // is.
        inner.offset = c.Place(at + step * static_cast<float>(i) + Vec2{jx, jy});
        // Scales multiply through nested repeats. A negative one mirrors the copy, which is why
        // sizes and radii take absolute values in ParseShape.
        inner.scale = {c.scale.x * kx, c.scale.y * ky};
        inner.vars = &scope;
        // The shapes are parsed afresh for each copy, since placement and colours are worked into
        // them as they are read.
        ParseShapes(j["shapes"], out, inner);
    }
}

// "particles": a burst of small shapes flying out of a point over the timeline.
void ParseParticles(const Json& j, std::vector<ArtShape>& out, const Ctx& c) {
    CheckKeys(j, {"type", "count", "seed", "shape", "origin", "area", "angle", "speed", "gravity", "size", "grow",
                  "fade", "delay", "life", "spin", "colors"},
              c);
    const int count = static_cast<int>(NumOr(j, "count", 8, c));
    if (count < 0 || count > 2000) c.At("count").Fail("expected a count of 0..2000");
    ArtRandom rng(static_cast<uint64_t>(NumOr(j, "seed", 1, c)));
    const Vec2 origin = j.contains("origin") ? V2(j["origin"], c.At("origin")) : Vec2{};
    const Vec2 area = j.contains("area") ? V2(j["area"], c.At("area")) : Vec2{};
    // Falls back to the given pair when the key is missing, and otherwise takes one number or
    // [min, max].
    auto range = [&](const char* k, float a, float b) {
        return j.contains(k) ? RangeOf(j[k], c.At(k)) : std::pair{a, b};
    };
    const auto angle = range("angle", 0, 360), speed = range("speed", 1, 3), size = range("size", 1, 1),
               delay = range("delay", 0, 0), life = range("life", 1, 1), spin = range("spin", 0, 0);
    const float grow = NumOr(j, "grow", 1, c);
    const bool fade = BoolOr(j, "fade", true, c);
    const Vec2 gravity = j.contains("gravity") ? V2(j["gravity"], c.At("gravity")) : Vec2{};
    std::vector<Color> colors;
    if (auto it = j.find("colors"); it != j.end()) {
        if (!it->is_array() || it->empty()) c.At("colors").Fail("expected a list of colours");
        for (auto& o : *it) colors.push_back(ParseColor(o, c.At("colors")));
    }
    // Holds the shapes of one particle, copied for each particle below. There can be several,
    // since the prototype may itself be a repeat.
    std::vector<ArtShape> proto;
    if (!j.contains("shape")) {
        ArtShape dot;
        dot.kind = ArtShapeKind::Ellipse;
        dot.size = {0.12f, 0.12f};
        dot.fill = Paint::Solid(colors.empty() ? Color{1, 1, 1, 1} : colors[0]);
        proto.push_back(dot);
    } else {
        // Wrapped in a list so that ParseShapes can read it, which puts a "0" after "shape" in the
        // key paths of its errors.
        Json one = Json::array();
        one.push_back(j["shape"]);
        Ctx at0 = c.At("shape");
        // The outer placement is taken off here because the loop below applies it through Place.
        // Leaving it on would move and scale the particles twice.
        at0.offset = {}, at0.scale = {1, 1};
        ParseShapes(one, proto, at0);
    }
    for (int i = 0; i < count; ++i) {
        // Draws nine numbers per particle in a fixed order, whichever options are set. Raising the
        // count therefore adds particles without changing the earlier ones.
        const float a = rng.Range(angle.first, angle.second) * 3.14159265f / 180;
        const float v = rng.Range(speed.first, speed.second);
        const float s = rng.Range(size.first, size.second);
        // Braces evaluate their arguments from left to right, so x is always drawn before y. A
        // function call would leave that order open.
        const Vec2 start = origin + Vec2{rng.Range(-area.x, area.x), rng.Range(-area.y, area.y)};
        const float d = rng.Range(delay.first, delay.second), l = rng.Range(life.first, life.second);
        const float turn = rng.Range(spin.first, spin.second);
        // Drawn once per particle and not per shape, so all shapes of one particle share a colour.
        // It is drawn even without "colors", to keep the sequence the same.
        const float pick = rng.Next();
        for (const ArtShape& p : proto) {
            ArtShape q = p;
            // The prototype is drawn about the origin; move it to the particle's start.
            for (Vec2& pt : q.points) pt = c.Place(pt + start);
            q.center = c.Place(q.center + start);
            q.size = {q.size.x * c.scale.x, q.size.y * c.scale.y};
            if (!colors.empty()) {
                // The pick is scaled to an index and capped at the last colour: 0.7 with three
                // colours gives 2.1, so the third one.
                const Color col = colors[std::min(colors.size() - 1, static_cast<size_t>(pick * colors.size()))];
                q.fill = Paint::Solid(col);
            }
            ArtMotion& m = q.motion;
            // Particles grow and turn about their own start point, which is where the prototype's
            // origin has been moved.
            m.pivot = c.Place(start);
            // Angle 0 flies along +x and 90 along +y, so angle 90 at speed 2 gives about (0, 2)
            // before the placement's scale.
            m.velocity = {std::cos(a) * v * c.scale.x, std::sin(a) * v * c.scale.y};
            m.gravity = {gravity.x * c.scale.x, gravity.y * c.scale.y};
            // The clamps keep the delay below 1 and the life above 0, so a particle starts before
            // the timeline ends and its life has a length.
            m.delay = std::clamp(d, 0.0f, 0.999f);
            m.life = std::clamp(l, 0.001f, 1.0f);
            // Two keys, at the start and the end, to which the scale, rotate and alpha lists below
            // must match in length. Size 0.5 with grow 2 gives scales 0.5 and 1.
            m.t = {0, 1};
            m.scale = {s, s * grow};
            m.rotate = {0, turn};
            if (fade) m.alpha = {1, 0};
            ComputeBounds(q);
            out.push_back(std::move(q));
        }
    }
}

// Reads in an order that matters: geometry, then the fill that measures it, then the outline, the
// motion, the bounds, and last the default pivot. Repeats and particles branch off first and may
// add many shapes or none.
void ParseShape(const Json& j, std::vector<ArtShape>& out, const Ctx& c) {
    if (!j.is_object()) c.Fail("expected a shape object");
    const std::string type = StrOr(j, "type", "", c);
    if (type == "repeat") return ParseRepeat(j, out, c);
    if (type == "particles") return ParseParticles(j, out, c);

    ArtShape s;
    // The geometric mean of both scales, for lengths that have no direction of their own: scales 4
    // and 1 give 2.
    const float ks = std::sqrt(std::fabs(c.scale.x * c.scale.y));  // for widths and round radii
    // For required points; the result is already placed. Optional points are tested by their
    // callers first.
    auto pt = [&](const char* key) {
        if (!j.contains(key)) c.Fail(std::string("a ") + type + " needs \"" + key + "\"");
        return c.Place(V2(j[key], c.At(key)));
    };
    auto points = [&](size_t atLeast) {
        if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < atLeast)
            c.Fail("a " + type + " needs \"points\" (" + std::to_string(atLeast) + " or more)");
        for (auto& p : j["points"]) s.points.push_back(c.Place(V2(p, c.At("points"))));
    };
    // One number serves for both axes. The scale's sign is dropped so that a mirrored copy keeps
    // positive radii.
    auto radii = [&](const char* key) -> Vec2 {
        if (!j.contains(key)) c.Fail(std::string("a ") + type + " needs \"" + key + "\"");
        const Json& r = j[key];
        const Vec2 v = r.is_number() ? Vec2{Num(r, c.At(key)), Num(r, c.At(key))} : V2(r, c.At(key));
        return {v.x * std::fabs(c.scale.x), v.y * std::fabs(c.scale.y)};
    };
    static const std::initializer_list<const char*> common = {"type", "fill", "color", "outline", "when",
                                                                "unless", "anim", "alpha"};
    // Each type lists its own keys on top of the common ones, and calls this before it reads
    // anything, so a misspelt key is reported before the one it was meant to be is found missing.
    auto allow = [&](std::initializer_list<const char*> own) {
        std::vector<const char*> all(common);
        all.insert(all.end(), own.begin(), own.end());
        for (const auto& item : j.items()) {
            const std::string& k = item.key();  // a name of its own: older compilers cannot capture a binding
            if (k == "notes") continue;
            if (std::find_if(all.begin(), all.end(), [&](const char* a) { return k == a; }) == all.end()) {
                std::string names;
                for (const char* a : all) names += (names.empty() ? "" : ", ") + std::string(a);
                c.Fail("unknown key '" + k + "' of a " + type + " (expected " + names + ")");
            }
        }
    };

    if (type == "poly") {
        allow({"points"});
        s.kind = ArtShapeKind::Polygon;
        points(3);
    } else if (type == "circle" || type == "ellipse") {
        allow({"center", "radius", "radii", "from", "to"});
        s.kind = ArtShapeKind::Ellipse;
        s.center = j.contains("center") ? pt("center") : c.Place({});
        // A circle is stored as an ellipse with two radii, so under unequal scales it comes out as
        // a true ellipse.
        s.size = radii(type == "circle" ? "radius" : "radii");
    } else if (type == "rect") {
        allow({"min", "max", "center", "size", "radius"});
        s.kind = ArtShapeKind::Rect;
        // "min" selects the form with two corners and makes "max" required; "center" and "size"
        // are then not read.
        if (j.contains("min")) {
            const Vec2 a = pt("min"), b = pt("max");
            s.center = (a + b) * 0.5f;
            // A mirrored placement swaps the corners, hence the absolute values. Corners [0, 0]
            // and [2, 1] under scale (-1, 1) give centre (-1, 0.5) and size (2, 1).
            s.size = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        } else {
            s.center = pt("center");
            const Vec2 sz = V2(j.value("size", Json::array({1, 1})), c.At("size"));
            s.size = {sz.x * std::fabs(c.scale.x), sz.y * std::fabs(c.scale.y)};
        }
        s.radius = NumOr(j, "radius", 0, c) * ks;
    } else if (type == "capsule") {
        allow({"from", "to", "radius"});
        s.kind = ArtShapeKind::Capsule;
        s.points = {pt("from"), pt("to")};
        const auto r = j.contains("radius") ? RangeOf(j["radius"], c.At("radius")) : std::pair{0.1f, 0.1f};
        s.radius = r.first * ks, s.radius2 = r.second * ks;
    } else if (type == "line") {
        allow({"points", "width", "closed"});
        s.kind = ArtShapeKind::Line;
        points(2);
        s.width = NumOr(j, "width", 0.05f, c) * ks;
        s.closed = BoolOr(j, "closed", false, c);
    } else if (type == "ring") {
        allow({"center", "radius", "width", "from", "to"});
        s.kind = ArtShapeKind::Ring;
        s.center = j.contains("center") ? pt("center") : c.Place({});
        s.size = radii("radius");
        s.width = NumOr(j, "width", 0.1f, c) * ks;
    } else if (type == "text") {
        allow({"text", "at", "height", "bold"});
        s.kind = ArtShapeKind::Text;
        s.text = StrOr(j, "text", "", c);
        if (s.text.empty()) c.Fail("a text needs \"text\"");
        s.center = pt("at");
        // The width stays 0 because it isn't known at load time; ComputeBounds estimates it from
        // the height and the text.
        s.size = {0, NumOr(j, "height", 0.5f, c) * std::fabs(c.scale.y)};
        s.bold = BoolOr(j, "bold", true, c);
    } else {
        c.Fail("unknown shape type '" + type +
               "' (poly, circle, ellipse, rect, capsule, line, ring, text, repeat, particles)");
    }
    if (s.kind == ArtShapeKind::Ellipse || s.kind == ArtShapeKind::Ring) {  // a capsule's from/to are points
        s.from = NumOr(j, "from", 0, c);
        s.to = NumOr(j, "to", 360, c);
    }

    // Colour: "fill" (or its synonym "color"), white when neither is given.
    const Json* fill = j.contains("fill") ? &j["fill"] : j.contains("color") ? &j["color"] : nullptr;
    // The key for errors follows the one actually read, and "fill" wins when both are given.
    s.fill = fill ? ParseFill(*fill, s, c.At(j.contains("fill") ? "fill" : "color")) : Paint::Solid({1, 1, 1, 1});
    if (j.contains("alpha")) {
        const float a = Num(j["alpha"], c.At("alpha"));
        // Multiplies both ends, so a gradient fades evenly. It adds to an alpha in the colour:
        // "%0.5" with "alpha" 0.5 ends at 0.25.
        s.fill.from.a *= a, s.fill.to.a *= a;
    }
    // Outline: the entry's default unless the shape says false or gives its own.
    s.outlineColor = c.outlineColor;
    // Text doesn't take the entry's default outline, but an "outline" object of its own still
    // gives it one.
    s.outlineWidth = (s.kind == ArtShapeKind::Text) ? 0 : c.outlineWidth;
    if (auto it = j.find("outline"); it != j.end()) {
        if (it->is_boolean()) {
            // The value true changes nothing: the shape keeps the default set just above.
            if (!it->get<bool>()) s.outlineWidth = 0;
        } else if (it->is_object()) {
            CheckKeys(*it, {"color", "width"}, c.At("outline"));
            if (it->contains("color")) s.outlineColor = ParseColor((*it)["color"], c.At("outline.color"));
            // An object without "width" takes the entry's width, or 0.05 when the entry has none,
            // so giving a colour alone is enough to get an outline.
            s.outlineWidth = NumOr(*it, "width", c.outlineWidth > 0 ? c.outlineWidth : 0.05f, c.At("outline")) * ks;
        } else {
            c.At("outline").Fail("expected false or { \"color\", \"width\" }");
        }
    }
    s.when = StrOr(j, "when", "", c);
    s.unless = StrOr(j, "unless", "", c);
    if (auto it = j.find("anim"); it != j.end()) {
        ParseMotion(*it, s.motion, c.At("anim"));
        // The pivot is a point, so it takes offset and scale, while the velocity and offsets below
        // are differences and take the scale alone.
        s.motion.pivot = j["anim"].contains("pivot") ? c.Place(s.motion.pivot) : Vec2{};
        s.motion.velocity = {s.motion.velocity.x * c.scale.x, s.motion.velocity.y * c.scale.y};
        for (Vec2& o : s.motion.offset) o = {o.x * c.scale.x, o.y * c.scale.y};
    }
    ComputeBounds(s);
    // Must follow ComputeBounds, as the default pivot is the middle of the finished box.
    if (j.contains("anim") && !j["anim"].contains("pivot")) s.motion.pivot = s.bounds.Center();
    out.push_back(std::move(s));
}

void ParseShapes(const Json& list, std::vector<ArtShape>& out, const Ctx& c) {
    if (!list.is_array()) c.Fail("expected a list of shapes");
    // Shapes are appended in list order, and a repeat puts its copies at its own place in that
    // order.
    for (size_t i = 0; i < list.size(); ++i) ParseShape(list[i], out, c.At(std::to_string(i)));
}

// Changes the context in place, so it must run before the shapes that are to inherit the outline
// are parsed. The value true leaves the inherited one as it is.
void ApplyOutline(const Json& o, Ctx& c) {
    if (o.is_boolean()) {
        if (!o.get<bool>()) c.outlineWidth = 0;
        return;
    }
    if (!o.is_object()) c.At("outline").Fail("expected false or { \"color\", \"width\" }");
    CheckKeys(o, {"color", "width"}, c.At("outline"));
    if (o.contains("color")) c.outlineColor = ParseColor(o["color"], c.At("outline.color"));
    c.outlineWidth = NumOr(o, "width", 0.05f, c.At("outline"));
}

// A bone value: angle, [angle, dx, dy, scale] (a prefix of it), or {"a", "x", "y", "s"}.
ArtBoneValue ParseBoneValue(const Json& j, const ArtBoneValue& carried, const Ctx& c) {
    // Starts from the carried value, so parts that aren't given stay as they were. With angle 10
    // and offset (1, 2) carried, [30, 5] gives angle 30 and offset (5, 2).
    ArtBoneValue v = carried;
    if (j.is_number()) {
        v.angle = Num(j, c);
    } else if (j.is_array()) {
        if (j.empty() || j.size() > 4) c.Fail("expected [angle, dx, dy, scale] or a prefix of it");
        v.angle = Num(j[0], c);
        if (j.size() > 1) v.offset.x = Num(j[1], c);
        if (j.size() > 2) v.offset.y = Num(j[2], c);
        if (j.size() > 3) v.scale = Num(j[3], c);
    } else if (j.is_object()) {
        CheckKeys(j, {"a", "x", "y", "s"}, c);
        v.angle = NumOr(j, "a", v.angle, c);
        v.offset.x = NumOr(j, "x", v.offset.x, c);
        v.offset.y = NumOr(j, "y", v.offset.y, c);
        v.scale = NumOr(j, "s", v.scale, c);
    } else {
        c.Fail("expected an angle, [angle, dx, dy, scale] or {\"a\", \"x\", \"y\", \"s\"}");
    }
    return v;
}

// Takes the context by value, so the rig's own "outline" holds for its bones and doesn't reach the
// entry's attachments.
void ParseRig(const Json& j, ArtEntry& e, Ctx c) {
    if (!j.is_object()) c.Fail("expected a rig object");
    CheckKeys(j, {"bones", "pivot", "poses", "default", "outline"}, c);
    if (auto it = j.find("outline"); it != j.end()) ApplyOutline(*it, c);
    auto rig = std::make_unique<ArtRig>();
    rig->pivot = j.contains("pivot") ? V2(j["pivot"], c.At("pivot")) : Vec2{};
    const Json& bones = j.contains("bones") ? j["bones"] : Json::array();
    if (!bones.is_array() || bones.empty()) c.At("bones").Fail("a rig needs a list of bones");
    // Parent names are kept aside and looked up once all bones exist, so a bone may name a parent
    // listed after it.
    std::vector<std::string> parents;
    for (size_t i = 0; i < bones.size(); ++i) {
        const Json& b = bones[i];
        Ctx bc = c.At("bones." + std::to_string(i));
        if (!b.is_object()) bc.Fail("expected a bone object");
        CheckKeys(b, {"name", "parent", "at", "angle", "shapes"}, bc);
        ArtBone bone;
        bone.name = StrOr(b, "name", "", bc);
        if (bone.name.empty()) bc.Fail("a bone needs a \"name\"");
        // Names must be unique because parents and pose keys refer to bones by name.
        if (rig->FindBone(bone.name) >= 0) bc.Fail("a second bone named '" + bone.name + "'");
        bone.at = b.contains("at") ? V2(b["at"], bc.At("at")) : Vec2{};
        bone.angle = NumOr(b, "angle", 0, bc);
        if (b.contains("shapes")) ParseShapes(b["shapes"], bone.shapes, bc.At("shapes"));
        parents.push_back(StrOr(b, "parent", "", bc));
        rig->bones.push_back(std::move(bone));
    }
    for (size_t i = 0; i < parents.size(); ++i) {
        if (parents[i].empty()) continue;
        const int p = rig->FindBone(parents[i]);
        if (p < 0) c.At("bones." + std::to_string(i) + ".parent").Fail("no bone named '" + parents[i] + "'");
        rig->bones[i].parent = p;
    }
    for (size_t i = 0; i < rig->bones.size(); ++i) {  // refuse parent cycles
        // Climbing from a bone passes through fewer steps than there are bones unless the chain
        // loops. With 3 bones a sound chain takes 2 steps at most, and a fourth step proves a
        // circle.
        int steps = 0;
        for (int p = rig->bones[i].parent; p >= 0; p = rig->bones[static_cast<size_t>(p)].parent)
            if (++steps > static_cast<int>(rig->bones.size()))
                c.At("bones." + std::to_string(i) + ".parent").Fail("bone parents go round in a circle");
    }

    // Poses: each key carries every bone; values not given come from the
    // previous key, or for the first key from the "base" pose's first key.
    const Json& poses = j.contains("poses") ? j["poses"] : Json::object();
    if (!poses.is_object() || poses.empty()) c.At("poses").Fail("a rig needs poses by clip name");
    // Tells a pose that is finished from one still waiting for its base, so that each is built
    // once and a circle is caught.
    std::map<std::string, int, std::less<>> state;  // 0 unseen, 1 in progress, 2 done
    // Builds the base before the pose itself, so the order of poses in the file doesn't matter.
    // Indices follow the order of completion, with a base ahead of the poses that use it.
    std::function<void(const std::string&)> build = [&](const std::string& name) {
        if (state[name] == 2) return;
        Ctx pc = c.At("poses." + name);
        if (state[name] == 1) pc.Fail("poses are based on each other in a circle");
        state[name] = 1;
        const Json& pj = poses[name];
        if (!pj.is_object()) pc.Fail("expected a pose object");
        CheckKeys(pj, {"keys", "base", "cycle"}, pc);
        ArtPoseKey start;
        // Every key holds one value per bone, in the order of rig->bones, so the bones must be
        // complete before any pose is read.
        start.bones.assign(rig->bones.size(), ArtBoneValue{});
        if (auto b = pj.find("base"); b != pj.end()) {
            if (!b->is_string() || !poses.contains(b->get<std::string>()))
                pc.At("base").Fail("no pose named " + b->dump());
            build(b->get<std::string>());
            // The reference is used up before this pose is added to the list, since adding could
            // move the poses in memory.
            const ArtPose& base = rig->poses[static_cast<size_t>(rig->poseIndex[b->get<std::string>()])];
            // Just the base's first key is taken over, with its bones, root and tags; later keys
            // of the base play no part.
            start = base.keys.front();
            start.t = 0;
        }
        ArtPose pose;
        pose.name = name;
        const Json& keys = pj.contains("keys") ? pj["keys"] : Json::array();
        if (!keys.is_array() || keys.empty()) pc.At("keys").Fail("a pose needs at least one key");
        ArtPoseKey prev = start;
        for (size_t k = 0; k < keys.size(); ++k) {
            const Json& kj = keys[k];
            Ctx kc = pc.At("keys." + std::to_string(k));
            if (!kj.is_object()) kc.Fail("expected a key object");
            // Copying the previous key carries bones, root and tags forward. Time and easing are
            // set anew for each key.
            ArtPoseKey key = prev;
            // Without times the first key sits at 0 and later ones at 1, so a plain pair of keys
            // spans the whole clip.
            key.t = NumOr(kj, "t", k == 0 ? 0.0f : 1.0f, kc);
            if (key.t < 0 || key.t > 1) kc.At("t").Fail("key times are 0..1 of the clip");
            if (k > 0 && key.t < pose.keys.back().t) kc.At("t").Fail("key times must rise");
            key.ease = kj.contains("ease") ? ParseEase(kj["ease"], kc.At("ease")) : ArtEase::Smooth;
            for (auto& [bk, bv] : kj.items()) {
                // These names, with "tags" and "root" below, are taken by the format, so a bone
                // called one of them can't be posed.
                if (bk == "t" || bk == "ease" || bk == "notes") continue;
                if (bk == "tags") {
                    if (!bv.is_array()) kc.At("tags").Fail("expected a list of tag names");
                    // A given list replaces the carried tags instead of adding to them, so an
                    // empty list clears them.
                    key.tags.clear();
                    for (auto& t : bv) {
                        if (!t.is_string()) kc.At("tags").Fail("expected a list of tag names");
                        key.tags.push_back(t.get<std::string>());
                    }
                    continue;
                }
                if (bk == "root") {
                    key.root = ParseBoneValue(bv, key.root, kc.At("root"));
                    continue;
                }
                const int bi = rig->FindBone(bk);
                if (bi < 0) kc.At(bk).Fail("no bone named '" + bk + "'");
                key.bones[static_cast<size_t>(bi)] = ParseBoneValue(bv, key.bones[static_cast<size_t>(bi)], kc.At(bk));
            }
            pose.keys.push_back(key);
            prev = key;
        }
        // A cycle ends where it began, so looping clips wrap without a jump.
        if (BoolOr(pj, "cycle", false, pc) && pose.keys.back().t < 1) {
            // Reached when the last key lies before 1. A pose that already has a key at 1 keeps
            // it, even if it differs from the first.
            ArtPoseKey back = pose.keys.front();
            back.t = 1;
            pose.keys.push_back(back);
        }
        // The index is the list's size before the pose is added, so this line has to stay ahead of
        // the push_back.
        rig->poseIndex[name] = static_cast<int>(rig->poses.size());
        rig->poses.push_back(std::move(pose));
        state[name] = 2;
    };
    for (auto& [name, pj] : poses.items()) build(name);
    // Without "default" the first pose completed is used. There is one, because an empty set of
    // poses was refused above.
    const std::string def = StrOr(j, "default", rig->poses.front().name, c);
    auto d = rig->poseIndex.find(def);
    if (d == rig->poseIndex.end()) c.At("default").Fail("no pose named '" + def + "'");
    rig->defaultPose = d->second;
    e.rig = std::move(rig);
}

std::unique_ptr<ArtEntry> ParseEntry(const std::string& name, const Json& j, const Ctx& fileCtx, int& frames) {
    // Works on a copy, so the entry's outline doesn't leak into the next entry of the file.
    Ctx c = fileCtx;
    c.entry = &name;
    // Key paths start again inside the entry, whose name is reported separately.
    c.parent = nullptr;
    c.sub.clear();
    if (!j.is_object()) c.Fail("expected an entry object");
    CheckKeys(j, {"shapes", "duration", "loop", "clock", "outline", "rig", "attach", "frames"}, c);
    auto e = std::make_unique<ArtEntry>();
    e->name = name;
    e->file = *c.file;
    // Comes before the shapes, rig and attachments, which all inherit this outline.
    if (auto it = j.find("outline"); it != j.end()) ApplyOutline(*it, c);
    if (auto it = j.find("shapes"); it != j.end()) ParseShapes(*it, e->shapes, c.At("shapes"));
    e->duration = NumOr(j, "duration", 1, c);
    if (e->duration <= 0) c.At("duration").Fail("a duration must be above 0 seconds");
    e->loop = BoolOr(j, "loop", false, c);
    const std::string clock = StrOr(j, "clock", "age", c);
    if (clock == "age")
        e->clock = ArtEntry::Clock::Age;
    else if (clock == "clip")
        e->clock = ArtEntry::Clock::Clip;
    else
        c.At("clock").Fail("expected \"age\" or \"clip\"");
    if (auto it = j.find("rig"); it != j.end()) ParseRig(*it, *e, c.At("rig"));
    if (auto it = j.find("attach"); it != j.end()) {
        if (!it->is_object() || it->empty()) c.At("attach").Fail("expected { \"bone\": [shapes] }");
        for (auto& [bone, shapes] : it->items()) {
            ArtAttachment a;
            a.bone = bone;
            ParseShapes(shapes, a.shapes, c.At("attach." + bone));
            e->attachments.push_back(std::move(a));
        }
    }
    // Passed back to the caller and not stored in the entry, as it serves just to create the
    // "name/0", "name/1" lookups.
    frames = static_cast<int>(NumOr(j, "frames", 0, c));
    if (frames < 0 || frames > 256) c.At("frames").Fail("expected 0..256 frames");
    if (e->shapes.empty() && !e->rig && e->attachments.empty()) c.Fail("an entry needs shapes, a rig or attachments");

    for (auto& s : e->shapes) {
        e->bounds.Add(s.bounds);
        // "animated" speaks of the entry's own shapes alone, while "moves" below also counts
        // motions in attachments and rig bones.
        e->animated = e->animated || s.motion.Any();
    }
    if (!e->animated)
        for (auto& s : e->shapes) e->stillBounds.push_back(s.bounds);
    for (auto& a : e->attachments)
        for (auto& s : a.shapes) e->bounds.Add(s.bounds), e->moves = e->moves || s.motion.Any();
    e->moves = e->moves || e->animated;
    if (e->rig) {
        // Rest bounds of the figure: each bone's shapes moved to its rest joint.
        std::vector<Vec2> at(e->rig->bones.size());
        for (size_t i = 0; i < e->rig->bones.size(); ++i) {
            const ArtBone& b = e->rig->bones[i];
            // Adds up joint offsets along the parents and leaves bone angles out, so this is the
            // figure unrotated and not the extent of a pose.
            at[i] = b.at + (b.parent >= 0 ? at[static_cast<size_t>(b.parent)] : Vec2{});
            for (auto& s : b.shapes) {
                e->moves = e->moves || s.motion.Any();
                ArtBounds moved = s.bounds;
                moved.min += at[i], moved.max += at[i];
                e->bounds.Add(moved);
            }
        }
    }
    return e;
}

}  // namespace

// Prefers a pose made for this controller, then one for the clip alone: for "guard" and "walk" it
// tries "guard:walk" and then "walk". It returns -1 when neither exists and leaves the choice of
// the default pose to the caller.
int ArtRig::FindPose(std::string_view controller, std::string_view clip) const {
    if (!controller.empty()) {
        std::string both(controller);
        both += ':';
        both += clip;
        if (auto it = poseIndex.find(both); it != poseIndex.end()) return it->second;
    }
    if (auto it = poseIndex.find(clip); it != poseIndex.end()) return it->second;
    return -1;
}

ArtLibrary::ArtLibrary() = default;
ArtLibrary::~ArtLibrary() = default;
// Moving is cheap and keeps the name table right: the entries are held by unique_ptr, so the
// pointers in names_ still lead to them.
ArtLibrary::ArtLibrary(ArtLibrary&&) noexcept = default;
ArtLibrary& ArtLibrary::operator=(ArtLibrary&&) noexcept = default;

ArtLibrary& ArtLibrary::Default() {
    // Loaded on the first call, which the language guards against several threads. If loading
    // throws, the error reaches the caller and the next call tries again.
    static ArtLibrary lib = [] {
        ArtLibrary l;
        l.LoadFolder(ContentFiles::Shipped(), "art");
        return l;
    }();
    return lib;
}

void ArtLibrary::LoadFolder(const ContentFiles& files, std::string_view folder) {
    // Files are loaded one by one, so when one fails the names of those before it stay loaded.
    for (const std::string& rel : files.List(folder, ".json")) LoadText(files.Read(rel), files.PathOf(rel));
}

// Works in two passes: all entries are parsed first, then their names are published. An error in
// the first pass leaves the library as it was.
void ArtLibrary::LoadText(std::string_view json, const std::string& file) {
    const Json doc = JsonReader::Parse(json, file);
    Ctx c;
    c.file = &file;
    if (!doc.is_object()) c.Fail("expected an object with \"images\"");
    CheckKeys(doc, {"palette", "images"}, c);
    ColorMap palette;
    // Set before the palette is filled, so that palette colours can build on earlier ones, such as
    // "red*0.5" once "red" has been read.
    c.palette = &palette;
    if (auto it = doc.find("palette"); it != doc.end()) {
        if (!it->is_object()) c.At("palette").Fail("expected { \"name\": colour }");
        for (auto& [k, v] : it->items()) palette[k] = ParseColor(v, c.At("palette." + k));
    }
    if (!doc.contains("images") || !doc["images"].is_object()) c.Fail("expected \"images\": { name: entry }");
    // Parse the whole file first, so a bad entry adds none of the file's names.
    std::vector<std::pair<std::unique_ptr<ArtEntry>, int>> parsed;
    for (auto& [name, j] : doc["images"].items()) {
        // '@' and '/' separate an image name from a pose or a frame, so keeping them out of plain
        // names means a derived name can't clash with one.
        if (name.empty() || name.find_first_of("@/") != std::string::npos) {
            Ctx bad = c;
            bad.entry = &name;
            bad.Fail("an image name may not be empty or hold '@' or '/'");
        }
        // Names are shared by all files loaded into this library, and a second use is refused
        // instead of replacing the first.
        if (names_.count(name)) {
            Ctx dup = c;
            dup.entry = &name;
            dup.Fail("an image of this name is already loaded (from " + names_.at(name).entry->file + ")");
        }
        int frames = 0;
        parsed.emplace_back(ParseEntry(name, j, c, frames), frames);
    }
    for (auto& [entry, frames] : parsed) {
        // The raw pointer stays valid when the unique_ptr is moved into entries_ below, as the
        // entry itself doesn't move.
        const ArtEntry* e = entry.get();
        // The plain name fixes neither pose nor moment; both are left at -1.
        names_[e->name] = Resolved{e, -1, -1};
        if (e->rig)
            for (size_t p = 0; p < e->rig->poses.size(); ++p)
                names_[e->name + "@" + e->rig->poses[p].name] = Resolved{e, static_cast<int>(p), 0};
        for (int f = 0; f < frames; ++f)
            names_[e->name + "/" + std::to_string(f)] =
                Resolved{e, -1, frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 0.0f};
        entries_.push_back(std::move(entry));
    }
}

// An unknown name gives a default Resolved instead of an error. The entry pointer in a result
// belongs to the library and must not outlive it.
ArtLibrary::Resolved ArtLibrary::Find(std::string_view image) const {
    auto it = names_.find(image);
    return it == names_.end() ? Resolved{} : it->second;
}

// Includes the derived pose and frame names, not just those written in the files.
std::vector<std::string> ArtLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(names_.size());
    for (auto& [n, r] : names_) out.push_back(n);
    return out;
}

// Adds the names known at the time of the call, so it has to run after loading; names loaded later
// need another call.
void ArtLibrary::RegisterNames(AssetCatalog& catalog) const {
    for (auto& [n, r] : names_) catalog.Add(AssetKind::Image, n);
}

}  // namespace eng
