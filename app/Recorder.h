#pragma once
// --record FILE: writes what drove a run, frame by frame, in the --input
// format, so `brawlstreet --headless --input FILE` plays it again to the same
// report. The header gives the seed, the first scene, the advert mode and the
// stored values that change play; then each frame's axes and held keys (the
// sources' own, before any menu held a key back), its clicks (a script's, the
// pointer's, the advert overlay's), the host answers a script injected and the
// device events. Equal frames in a row share one line.

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputFrame.h"

class Recorder {
public:
    struct Start {
        uint64_t seed = 1;
        std::string scene;
        std::string ads;  ///< off, simulate or instant
        std::vector<std::pair<std::string, float>> settings;
    };
    /// Opens `file` and writes the header; throws RunError when it cannot.
    Recorder(const std::string& file, const Start& start);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder();

    /// One frame: the polled input and the clicks made outside it.
    void Frame(const eng::InputFrame& polled, const std::vector<std::string>& otherClicks);
    /// Writes the last line and flushes; throws RunError on a write error.
    void Finish();

    /// A frame's held state as script tokens ("h=0.5 shift j"); empty for nothing.
    static std::string HeldTokens(const eng::InputFrame& f);

private:
    void Flush();

    std::string file_;
    std::ofstream out_;
    std::string held_;    ///< tokens of the line being counted
    std::string events_;  ///< its first frame's clicks, host calls and device events
    int count_ = 0;
};
