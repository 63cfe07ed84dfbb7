/*
 * Gathers frame times and sums them up in one line of text. Add feeds three histograms, which keep
 * counts per bucket instead of the times themselves, and Summary reads percentiles back from those
 * counts. The start time is fixed during static initialisation, so start-up work done in main is
 * part of the first-frame figure.
 */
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

void FrameStats::Add(double stepMs, double drawMs, double frameMs) {
    steps_.Add(stepMs);
    draws_.Add(drawMs);
    // A whole frame is never recorded as shorter than its two parts together.
    frames_.Add(std::max(frameMs, stepMs + drawMs));
}

void FrameStats::Histogram::Add(double ms) {
    if (!(ms >= 0)) ms = 0;  // a clock that stepped back, or NaN
    // The bucket number is the count of 1 % steps above kLowestMs: 10 ms gives ln(10000) /
    // ln(1.01) = 925.6, so bucket 925, whose middle reads back as about 9.987 ms.
    const double steps = ms > kLowestMs ? std::log(ms / kLowestMs) / std::log(kGrowth) : 0;
    const auto bucket = static_cast<size_t>(std::min(steps, static_cast<double>(kBuckets - 1)));
    buckets_[bucket] += 1;
    min_ = count_ ? std::min(min_, ms) : ms;
    max_ = count_ ? std::max(max_, ms) : ms;
    count_ += 1;
}

double FrameStats::Histogram::Percentile(double p) const {
    if (count_ == 0) return 0;
    // The 95th percentile of 200 times is rank 0.95 * 199 = 189.05, so index 189 in sorted order.
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(count_ - 1);
    const auto wanted = static_cast<uint64_t>(std::llround(rank));  // 0-based index of the time
    if (wanted == 0) return min_;
    if (wanted + 1 >= count_) return max_;
    uint64_t seen = 0;
    size_t bucket = 0;
    // Stops at the first bucket whose running total passes the wanted index; the last bucket needs
    // no test, as nothing lies beyond it.
    for (; bucket + 1 < kBuckets; ++bucket) {
        seen += buckets_[bucket];
        if (seen > wanted) break;
    }
    const double middle = kLowestMs * std::pow(kGrowth, static_cast<double>(bucket) + 0.5);
    return std::clamp(middle, min_, max_);
}

std::string FrameStats::Summary(const std::string& renderer, int width, int height, const std::string& kept) const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "stats: first frame %.0f ms after start; %llu frames at %dx%d (%s renderer); whole frame median "
                  "%.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms, max %.2f ms (step median %.2f ms, "
                  "draw median %.2f ms); peak memory %.1f MB",
                  firstFrameMs_, static_cast<unsigned long long>(frames_.Count()), width, height, renderer.c_str(),
                  frames_.Percentile(50), frames_.Percentile(95), frames_.Percentile(99), frames_.Max(),
                  steps_.Percentile(50), draws_.Percentile(50), static_cast<double>(PeakMemoryKb()) / 1024.0);
    return kept.empty() ? std::string(buf) : buf + ("\n" + kept);
}
