#pragma once
// Checks, before the first frame, that what a run is asked to write can be
// written: a bad path fails at once with one line, not at the end of the run.

#include <optional>
#include <string>

#include "app/Options.h"

/// Throws RunError unless `path` can be created or overwritten (it is not a
/// folder, its folder exists and takes new files). Leaves no file behind.
void CheckOutputFile(const std::string& flag, const std::string& path);

/// The --report, --audio-out, --record and --screenshot files, and every --at-frame against the
/// run's last frame when the run has one.
void CheckOutputs(const Options& options, std::optional<int> lastFrame);
