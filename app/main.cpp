// brawlstreet: a side-scrolling street brawler.
//   Init:     flags, content, services, first scene
//   Loop:     one frame at a time until the run is over
//   Shutdown: settings saved, report written

#include <cstdio>
#include <exception>

#include "app/App.h"

int main(int argc, char** argv) {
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
    if (!options.headless) {
        std::fputs("brawlstreet: no window backend in this build yet; running headless\n", stderr);
        options.headless = true;
    }

    App app(options);
    try {
        app.Init();                // Init
        while (app.Step()) {}      // Loop
        app.Shutdown();            // Shutdown
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brawlstreet: %s\n", e.what());
        return 2;
    }
    return 0;
}
