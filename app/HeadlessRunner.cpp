/*
 * Steps the app until it says stop, drawing only the frames that somebody will look at. The draw
 * lambda makes the renderer on first use, so a run without screenshots or --stats never creates
 * one. Files due at a frame are saved right after that frame is drawn, and those meant for the
 * last frame after the loop, when the final frame number is known.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/App.h"
#include "app/FrameStats.h"
#include "app/ScreenshotPlan.h"
#include "engine/render/SdlRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

}  // namespace

int RunHeadless(App& app, const Options& options) {
    const ScreenshotPlan plan(options.screenshots);
    std::unique_ptr<eng::SdlRenderer> renderer;
    // Kept outside draw because FrameInfo holds a pointer to it, and cleared before each build so
    // that old adverts do not pile up.
    eng::ScreenOverlay overlay;
    auto draw = [&]() -> eng::SdlRenderer& {
        if (!renderer) {
            std::string error;
            renderer = eng::SdlRenderer::Offscreen(1280, 720, app.Content()->Art(), error);
            if (!renderer) throw RunError(error);
            app.Events().SetRenderer(renderer.get());
        }
        eng::FrameInfo info;
        info.ui = &app.Ui();
        if (AdOverlay* ads = app.Adverts()) {
            overlay.mesh.Clear();
            overlay.labels.clear();
            ads->Build(overlay, renderer->Width(), renderer->Height(), std::nullopt);
            info.overlay = &overlay;
        }
        renderer->Draw(app.World(), info);
        return *renderer;
    };
    // Reads the picture the renderer holds, so draw has to run first whenever there are files to
    // save.
    auto save = [&](const std::vector<std::string>& files) {
        for (const std::string& f : files) {
            std::string error;
            if (!renderer->SaveScreenshot(f, error)) throw RunError(error);
        }
    };

    FrameStats stats;
    // The clock is read only for --stats: a bot run is a few microseconds a frame.
    const auto now = [&] { return options.stats ? Clock::now() : Clock::time_point{}; };
    while (true) {
        const auto t0 = now();
        if (!app.Step()) break;
        const auto t1 = now();
        const std::vector<std::string> due = plan.FilesAt(app.FramesRun());
        if (options.stats || !due.empty()) {
            draw();
            stats.FirstFrame();
            save(due);
        }
        // Taken after saving, so in a --stats run the writing of a screenshot counts as drawing
        // time.
        const auto t2 = now();
        if (options.stats) stats.Add(Ms(t0, t1), Ms(t1, t2), Ms(t0, t2));
    }
    if (const auto atEnd = plan.FilesAtEnd(app.FramesRun()); !atEnd.empty()) {
        draw();
        save(atEnd);
    }
    if (options.stats)
        std::printf("%s\n", stats.Summary(renderer ? renderer->Name() : "none", 1280, 720,
                                          renderer ? renderer->CacheSummary() : "").c_str());
    // The renderer dies when this function returns, so the pointer that draw handed out is taken
    // back first.
    app.Events().SetRenderer(nullptr);
    return 0;
}
