/*
 * Renders up to the total time so far, not each frame's own length, so rounding does not add up.
 */
#include "engine/audio/OfflineAudio.h"

#include <cmath>

namespace eng {

OfflineAudio::OfflineAudio(const std::string& path, int sampleRate, int voices)
    : mixer_(sampleRate, voices), file_(path, sampleRate, 1) {}

void OfflineAudio::Update(float realSeconds) {
    // Written this way round, the test also turns away NaN.
    if (!(realSeconds > 0)) return;
    time_ += realSeconds;
    // Updates of 0.016 s at 22050 Hz make 353, 706, then 1058 samples due.
    const auto due = static_cast<uint64_t>(std::llround(time_ * mixer_.SampleRate()));
    if (due <= file_.Samples()) return;
    buf_.resize(static_cast<size_t>(due - file_.Samples()));
    mixer_.Render(buf_.data(), buf_.size());
    file_.Write(buf_.data(), buf_.size());
}

}  // namespace eng
