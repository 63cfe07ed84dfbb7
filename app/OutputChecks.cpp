/*
 * Probes the report, audio, recording and screenshot files by opening each for real and undoing
 * the trace, so a bad path becomes a RunError that names its flag. CheckOutputs hands the
 * requested paths to CheckOutputFile one by one and stops at the first failure.
 */
#include "app/OutputChecks.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "app/App.h"
#include "app/ScreenshotPlan.h"

namespace fs = std::filesystem;

void CheckOutputFile(const std::string& flag, const std::string& path) {
    const auto fail = [&](const std::string& why) {
        throw RunError(flag + ": cannot write '" + path + "' (" + why + ")");
    };
    std::error_code ec;
    if (fs::is_directory(path, ec)) fail("it is a folder");
    // symlink_status looks at the link itself, so a link already at the path counts as existing
    // and is not unlinked below.
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    // Opening for writing is the only test that answers for permissions,
    // read-only file systems and root alike. Never truncate what is there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) fail(std::strerror(errno));
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
}

void CheckOutputs(const Options& options, std::optional<int> lastFrame) {
    if (options.reportFile) CheckOutputFile("--report", *options.reportFile);
    if (options.audioOut) CheckOutputFile("--audio-out", *options.audioOut);
    if (options.recordFile) CheckOutputFile("--record", *options.recordFile);
    for (const Options::Screenshot& shot : options.screenshots) {
        if (lastFrame && shot.frame > *lastFrame)
            throw RunError("--at-frame " + std::to_string(shot.frame) + ": the run ends after frame " +
                           std::to_string(*lastFrame));
        // Frame 0 has no number yet, so 1 stands in for the probe: "s%d.png" is tried as "s1.png".
        CheckOutputFile("--screenshot", ScreenshotPlan::FileName(shot.file, shot.frame > 0 ? shot.frame : 1));
    }
}
