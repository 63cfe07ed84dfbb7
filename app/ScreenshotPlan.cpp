/*
 * Keeps its own copy of the requested shots and answers which files are due at a given frame, with
 * the frame number already put into their names.
 */
#include "app/ScreenshotPlan.h"

ScreenshotPlan::ScreenshotPlan(const std::vector<Options::Screenshot>& shots) : shots_(shots) {}

std::string ScreenshotPlan::FileName(const std::string& pattern, int frame) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // compare stops at the end of the string, so a lone last "%" is copied as it is.
        // "a%d-%d.png" at frame 12 gives "a12-12.png".
        if (pattern.compare(i, 2, "%d") == 0) {
            out += std::to_string(frame);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::vector<std::string> ScreenshotPlan::FilesAt(int frame) const {
    std::vector<std::string> out;
    for (const auto& s : shots_)
        if (s.frame == frame) out.push_back(FileName(s.file, frame));
    return out;
}

std::vector<std::string> ScreenshotPlan::FilesAtEnd(int lastFrame) const {
    std::vector<std::string> out;
    for (const auto& s : shots_)
        if (s.frame == 0) out.push_back(FileName(s.file, lastFrame));
    return out;
}
