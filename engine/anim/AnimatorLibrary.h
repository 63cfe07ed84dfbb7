#pragma once
// Every animator controller of the game, loaded once from JSON and looked up
// by name. Controllers live in content/animators/<name>.json, one per file:
//
//   {
//     "name": "LocomotionTest",          optional; when given it must equal the file name
//     "notes": "...",                     optional, ignored (a string or a list of strings)
//     "bools": { "walk": false, "idle": true },       bool parameters and their start values
//     "default": "idle",                  optional; the first state when left out
//     "states": [                         at least one; names unique, "any" is reserved
//       { "name": "idle",                 the state's name is its clip's name
//         "length": 1.0,                  seconds at speed 1 (0 only for a non-looping pose)
//         "loop": true,                   optional, false: a non-looping clip holds its last frame
//         "speed": 1.0,                   optional, 1: playback factor of this state
//         "draw": { ... },                optional, opaque: kept as JSON text for the renderer
//         "events": [                     optional; each fires once per crossing of "t"
//           { "t": 0.12, "op": "Attack", "float": 10 },    argument: "float", "int",
//           { "t": 0.30, "op": "PlaySound", "string": "hit" },  "string", or none
//           { "t": 0.50, "op": "AttackOver" } ] } ],
//     "transitions": [                    optional; checked in file order, the first that holds wins
//       { "from": "idle",                 a state, or "any"
//         "to": "walk",
//         "conditions": [ { "param": "walk", "is": true } ],  optional; all must hold
//         "exitTime": 0.8,                optional: normalized time the clip must reach first
//                                         (1 = played once through; loops count: 1.5)
//         "toSelf": false } ]             optional, false: may restart the state it is in
//   }
//
// Unknown keys, wrong value types, event times outside the clip, duplicate
// state names and names in transitions or conditions that lead nowhere are
// errors. Every error is a std::runtime_error whose message starts with the
// file it came from.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace eng {

class ContentFiles;

class AnimatorLibrary {
public:
    AnimatorLibrary();
    ~AnimatorLibrary();
    AnimatorLibrary(AnimatorLibrary&&) noexcept;
    AnimatorLibrary& operator=(AnimatorLibrary&&) noexcept;

    /// The shipped game's controllers (animators/ of ContentFiles::Shipped(),
    /// for tools and tests): loaded on first use, throwing on a bad file.
    /// The game itself loads its own content's (GameContent).
    static AnimatorLibrary& Default();

    // Loading. Each throws std::runtime_error naming the file on any error;
    // a controller whose name is already loaded is an error too.
    /// Every *.json file directly in the content folder `folder`, in file-name order.
    void LoadFolder(const ContentFiles& files, std::string_view folder);
    /// One controller file by path; its name is the file name without ".json".
    const AnimatorController& LoadFile(const std::string& path);
    /// One controller from text. `source` names it in errors; `name` is used
    /// when the text has no "name" (and must match it when both are given).
    const AnimatorController& LoadText(std::string_view json, const std::string& source,
                                       const std::string& name = {});

    // Lookup
    /// The controller named `name`, or nullptr.
    const AnimatorController* Find(std::string_view name) const;
    /// Every controller name, in load order.
    std::vector<std::string> Names() const;
    size_t Size() const { return controllers_.size(); }

private:
    const AnimatorController& Keep(AnimatorController c);

    std::vector<std::unique_ptr<AnimatorController>> controllers_;  // stable addresses: animators point at them
};

}  // namespace eng
