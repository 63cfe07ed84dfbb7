#include "app/LauncherIcon.h"

#include <algorithm>

#include "engine/render/ArtLibrary.h"
#include "engine/render/ArtPainter.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SdlRenderer.h"

namespace {

constexpr const char* kFigure = "Player";
constexpr const char* kPose = "马步冲拳";
constexpr float kPoseMoment = 0.5f;  // the fist out
constexpr float kFill = 0.86f;       // of the side the figure takes

bool DrawIcon(const eng::ArtLibrary& art, const eng::ArtEntry& figure, int pose, int size,
              const std::filesystem::path& file, std::string& error) {
    auto r = eng::SdlRenderer::Offscreen(size, size, art, error);
    if (!r) return false;
    const float side = static_cast<float>(size);
    eng::DrawCommands cmds;
    eng::MeshBuilder(cmds.mesh).RoundedRect({0, 0}, {side, side}, side * 0.18f,
                                            eng::Paint::Radial({side * 0.5f, side * 0.38f}, side * 0.75f,
                                                               {0.98f, 0.78f, 0.36f, 1}, {0.55f, 0.16f, 0.12f, 1}));
    const eng::ArtBounds& b = figure.bounds;
    const eng::Vec2 extent = b.max - b.min;
    const float scale = kFill * side / std::max({extent.x, extent.y, 0.1f});
    const eng::Vec2 mid = b.Center();
    eng::ArtDrawState st;
    st.transform = eng::Affine::Translate({side * 0.5f - mid.x * scale, side * 0.5f + mid.y * scale}) *
                   eng::Affine::Scale({scale, -scale});
    st.pose = pose;
    st.poseTime = kPoseMoment;
    st.timeline = kPoseMoment;
    eng::ArtPainter(cmds).Draw(figure, st);
    r->DrawPrepared(cmds, {0.16f, 0.17f, 0.2f, 1});
    return r->SaveScreenshot(file.string(), error);
}

}  // namespace

bool DrawLauncherIcons(const eng::ArtLibrary& art, const std::filesystem::path& folder, std::string& error) {
    const eng::ArtLibrary::Resolved found = art.Find(kFigure);
    if (!found || !found.entry->rig) {
        error = std::string("launcher icon: no rig '") + kFigure + "' in the art";
        return false;
    }
    const eng::ArtRig& rig = *found.entry->rig;
    const auto pose = rig.poseIndex.find(kPose);
    const int poseIndex = pose != rig.poseIndex.end() ? pose->second : rig.defaultPose;
    for (const IconDensity& d : kIconDensities) {
        const std::filesystem::path dir = folder / (std::string("mipmap-") + d.name);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "launcher icon: cannot make '" + dir.string() + "': " + ec.message();
            return false;
        }
        if (!DrawIcon(art, *found.entry, poseIndex, d.size, dir / "ic_launcher.png", error)) return false;
    }
    return true;
}
