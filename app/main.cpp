// brawlstreet: a side-scrolling street brawler.
//   Init:     flags, content, services, first scene
//   Loop:     one frame at a time until the run is over, in a window or headless
//   Shutdown: settings saved, report written

#include <SDL_main.h>  // a phone's SDL activity calls main through it

#include <cstdio>
#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/App.h"
#include "app/ArtSheet.h"
#include "app/HeadlessRunner.h"
#include "app/LauncherIcon.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // One heap for every thread: the content loader's and the picture helpers'
    // few allocations would each keep a heap of their own, some 5 MB at a stage's peak.
    mallopt(M_ARENA_MAX, 1);
#endif
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "brawlstreet: %s\n%s", e.what(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    App app(options);
    try {
        app.Init();                // Init
        if (options.artSheet) {
            std::string error;
            if (!DrawArtSheet(app.Content()->Art(), *options.artSheet, error)) throw RunError(error);
            return 0;
        }
        if (options.icon) {
            std::string error;
            if (!DrawIcon(app.Content()->Art(), *options.icon, 256, error)) throw RunError(error);
            return 0;
        }
        if (options.launcherIcons) {
            std::string error;
            if (!DrawLauncherIcons(app.Content()->Art(), *options.launcherIcons, error)) throw RunError(error);
            return 0;
        }
        const int status = options.headless ? RunHeadless(app, options) : RunWindow(app, options);  // Loop
        if (status != 0) return status;
        app.Shutdown();            // Shutdown
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brawlstreet: %s\n", e.what());
        return 2;
    }
    return 0;
}
