#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
// Taken by a static initialiser, before main runs.
const auto kProcessStart = std::chrono::steady_clock::now();
}  // namespace

double FrameStats::SinceStartMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

long FrameStats::PeakMemoryKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;  // kilobytes on Linux
}

void FrameStats::FirstFrame() {
    if (firstFrameMs_ < 0) firstFrameMs_ = SinceStartMs();
}

void FrameStats::Add(double stepMs, double drawMs) {
    steps_.push_back(stepMs);
    draws_.push_back(drawMs);
    frames_.push_back(stepMs + drawMs);
}

double FrameStats::PercentileOf(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(rank)), hi = static_cast<size_t>(std::ceil(rank));
    return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

double FrameStats::Percentile(double p) const { return PercentileOf(frames_, p); }

std::string FrameStats::Summary(const std::string& renderer, int width, int height) const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "stats: first frame %.0f ms after start; %zu frames at %dx%d (%s renderer); frame CPU median "
                  "%.2f ms, 99th percentile %.2f ms (step median %.2f ms, draw median %.2f ms); peak memory %.1f MB",
                  firstFrameMs_, frames_.size(), width, height, renderer.c_str(), PercentileOf(frames_, 50),
                  PercentileOf(frames_, 99), PercentileOf(steps_, 50), PercentileOf(draws_, 50),
                  static_cast<double>(PeakMemoryKb()) / 1024.0);
    return buf;
}
