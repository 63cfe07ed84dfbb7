/*
 * Supplies what content tests share: a behaviour to load, the registry and asset names that JSON
 * may refer to, and a temporary folder to write that JSON into. Everything ties its members to
 * JSON keys in Fields, TestRegistry makes it available as a component type, and TestAssets lists
 * names for its asset fields. Its static awakenings counter is never reset, so tests compare it
 * before and after an action.
 */
#pragma once
// Behaviours and a registry for content tests: one behaviour with a field of
// every kind, plus the engine's Sprite and Camera.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/content/AssetCatalog.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFiles.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

namespace test {

class Everything : public eng::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    eng::Vec2 offset;
    eng::Vec3 point;
    eng::Color tint;
    eng::TemplateRef effect = nullptr;
    eng::ImageRef icon;
    eng::ClipRef sound;
    eng::ControllerRef controller;
    eng::Ref<eng::Entity> target;
    eng::Ref<eng::Sprite> sprite;
    std::vector<int> counts;
    std::vector<eng::Vec3> points;
    std::vector<eng::TemplateRef> effects;
    std::vector<eng::Ref<eng::Entity>> targets;
    std::vector<eng::Ref<eng::Camera>> cameras;
    std::vector<eng::ClipRef> sounds;
    std::string next;      ///< a scene name
    int lives = 0;         ///< limited to 0..9
    std::vector<float> weights;  ///< each limited to 0..1

    // Counts the wakes of this one instance. Neither counter is added in Fields, so content cannot
    // set them.
    int awakeCalls = 0;
    static inline int awakenings = 0;  ///< across every instance, to see that checking wakes nothing
    void Awake() override {
        ++awakeCalls;
        ++awakenings;
    }

    // The strings are the keys used in JSON. A new member can be set from content only once it is
    // added here.
    void Fields(eng::FieldTable& t) override {
        t.Add("flag", flag);
        t.Add("count", count);
        t.Add("speed", speed);
        t.Add("label", label);
        t.Add("offset", offset);
        t.Add("point", point);
        t.Add("tint", tint);
        t.Add("effect", effect);
        t.Add("icon", icon);
        t.Add("sound", sound);
        t.Add("controller", controller);
        t.Add("target", target);
        t.Add("sprite", sprite);
        t.Add("counts", counts);
        t.Add("points", points);
        t.Add("effects", effects);
        t.Add("targets", targets);
        t.Add("cameras", cameras);
        t.Add("sounds", sounds);
        // Both next and label are plain strings, so the kind has to be given for this one to count
        // as a scene name and not as free text.
        t.AddAsset("next", eng::FieldKind::Scene, next);
        t.Add("lives", lives);
        // Applies to the field added just before it, so it must stay directly after that Add: 0 to
        // 9 belongs to lives, and 0 to 1 below to each element of weights.
        t.Within(0, 9);
        t.Add("weights", weights);
        t.Within(0, 1);
    }
};

/// Sprite, Camera and Everything, as content names them.
inline const eng::ComponentRegistry& TestRegistry() {
    // Built once, on the first call, and kept until the program ends, so a loader may hold on to
    // the reference.
    static eng::ComponentRegistry r = [] {
        eng::ComponentRegistry reg;
        reg.Add<eng::Sprite>("Sprite");
        reg.Add<eng::Camera>("Camera");
        reg.Add<Everything>("Everything");
        return reg;
    }();
    return r;
}

/// Names tests may use: images "box" and "ball", clip "hit", controller "fighter", scene "Street".
inline eng::AssetCatalog TestAssets() {
    eng::AssetCatalog a;
    a.Add(eng::AssetKind::Image, "box");
    a.Add(eng::AssetKind::Image, "ball");
    a.Add(eng::AssetKind::Clip, "hit");
    a.Add(eng::AssetKind::Controller, "fighter");
    a.Add(eng::AssetKind::Scene, "Street");
    return a;
}

/// A content folder in the temporary directory, removed afterwards.
class TempContent {
public:
    // The process id keeps test programs that run side by side apart. Within one process the tag
    // must differ between folders alive at the same time, since a second one with the same tag
    // would wipe the first.
    explicit TempContent(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() / ("brawl-content-" + tag + "-" + std::to_string(::getpid()))) {
        // Clears what a run that ended before its destructor may have left under the same name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
    }
    ~TempContent() {
        // The error_code form reports failure through ec instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const {
        // Replaces any earlier text. Binary mode keeps line endings exactly as given, and the
        // folder part must already exist because ofstream creates none.
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
};

}  // namespace test
