// The game's own art against its animator controllers: every clip a fighter
// can play has a pose, and no two clips of a controller look the same.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/ArtPainter.h"

namespace {

// Two samples differ visibly when a bone or the whole figure turns or moves.
bool LooksDifferent(const eng::ArtPoseSample& a, const eng::ArtPoseSample& b) {
    // The comparisons are strict, and the whole figure needs less of a turn to count than a single
    // bone: more than 4 against more than 6. Angles are compared as plain numbers, without
    // wrapping, so 359 and 1 count as different.
    if (std::fabs(a.root.angle - b.root.angle) > 4 || (a.root.offset - b.root.offset).Magnitude() > 0.05f) return true;
    // Indexes both lists by the size of the first, so the two samples must come from the same rig.
    for (size_t i = 0; i < a.bones.size(); ++i)
        if (std::fabs(a.bones[i].angle - b.bones[i].angle) > 6) return true;
    return a.tags != b.tags;
}

// Samples a pose at three times. Poses that differ only between these times pass for the same, so
// a short flourish may need a time of its own here.
std::vector<eng::ArtPoseSample> Moments(const eng::ArtRig& rig, int pose) {
    std::vector<eng::ArtPoseSample> out;
    for (float t : {0.2f, 0.45f, 0.7f}) {
        eng::ArtPoseSample s;
        eng::ArtPainter::Sample(rig, pose, t, s);
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(GameArt, EveryFighterClipHasADistinctPose) {
    const eng::ArtLibrary& art = eng::ArtLibrary::Default();
    const struct {
        const char* image;
        const char* controller;
    } fighters[] = {{"Player", "Player"},     {"Player", "PlayerFly"},   {"Thug", "Enemy"},
                    {"Boss", "Boss"},         {"MiniMoss", "MiniMoss"},  {"BeachMan", "BeachMan"},
                    {"Spinner", "RotateMan"}, {"Stomper", "Stomper"}};
    for (const auto& f : fighters) {
        const auto r = art.Find(f.image);
        // The lookup is tested before its entry is read; a miss stops the test, as everything
        // below needs the rig.
        ASSERT_TRUE(r && r.entry->rig) << f.image;
        const eng::AnimatorController* c = eng::AnimatorLibrary::Default().Find(f.controller);
        ASSERT_NE(c, nullptr) << f.controller;
        std::vector<int> poses;
        for (const std::string& clip : c->clipNames) {
            // The controller's name goes into the search along with the clip, since one image may
            // serve several: Player is listed with two.
            const int p = r.entry->rig->FindPose(c->name, clip);
            EXPECT_GE(p, 0) << f.image << " has no pose for " << f.controller << " clip " << clip;
            // A missing pose is stored too, which keeps poses[i] in step with clipNames[i] for the
            // message below.
            poses.push_back(p);
        }
        for (size_t i = 0; i < poses.size(); ++i)
            for (size_t j = i + 1; j < poses.size(); ++j) {
                // Missing poses were reported above. Clips that resolve to one and the same pose
                // are passed over, so only separate poses are held to looking different.
                if (poses[i] < 0 || poses[j] < 0 || poses[i] == poses[j]) continue;
                const auto a = Moments(*r.entry->rig, poses[i]), b = Moments(*r.entry->rig, poses[j]);
                bool differs = false;
                // One differing moment out of the three is enough.
                for (size_t k = 0; k < a.size(); ++k) differs = differs || LooksDifferent(a[k], b[k]);
                EXPECT_TRUE(differs) << f.controller << ": '" << c->clipNames[i] << "' looks like '" << c->clipNames[j] << "'";
            }
    }
}

TEST(GameArt, EffectsAndPropsTheTemplatesNeedExist) {
    const eng::ArtLibrary& art = eng::ArtLibrary::Default();
    for (const char* name : {"shadow", "血渍", "盾", "拳头烟雾", "attackfx4", "封", "医疗包", "医疗包十字", "Sword", "wings",
                             "BossAura", "BossAfterimage", "RotateAxle", "ExplosiveBarrel", "汽车", "车门/3", "wheel",
                             "wheel_blur", "flycar", "龙卷风", "冲刺", "BossSword", "SwordSlash10", "火拳", "黄环", "拳头火",
                             "封印", "波", "砸击", "八卦", "传送", "无敌", "爆炸", "沙雕/0", "沙雕/5", "street_sky",
                             "street_far", "street_near", "street_ground"})
        EXPECT_TRUE(art.Find(name)) << name;
    for (const char* dressing : {"hat_cap", "cloth_jacket"}) {
        const auto r = art.Find(dressing);
        ASSERT_TRUE(r) << dressing;
        // Attachments refer to bones by name, so renaming a bone of the thug's rig shows up here.
        for (const auto& a : r.entry->attachments)
            EXPECT_GE(art.Find("Thug").entry->rig->FindBone(a.bone), 0) << dressing << " dresses a bone the thug lacks: " << a.bone;
    }
}
