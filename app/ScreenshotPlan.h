#pragma once
// Which frames --screenshot asks for and the files they go to ("%d" in a
// name becomes the frame number; frame 0 means the run's last frame).

#include <string>
#include <vector>

#include "app/Options.h"

class ScreenshotPlan {
public:
    explicit ScreenshotPlan(const std::vector<Options::Screenshot>& shots);

    bool Empty() const { return shots_.empty(); }
    /// The files to write after frame `frame` (1 = the first).
    std::vector<std::string> FilesAt(int frame) const;
    /// The files for the last frame of the run (those without --at-frame).
    std::vector<std::string> FilesAtEnd(int lastFrame) const;

    /// `pattern` with each "%d" replaced by `frame`.
    static std::string FileName(const std::string& pattern, int frame);

private:
    std::vector<Options::Screenshot> shots_;
};
