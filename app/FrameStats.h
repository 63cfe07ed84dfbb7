#pragma once
// What --stats prints at exit: time from the start of the process to the
// first frame drawn, the median, 95th and 99th percentiles and the maximum of
// the whole frame (events, game step, drawing and presenting), the medians of
// the step and of the drawing, and the peak resident memory.
//
// Frame times go into fixed histograms, so a run of any length holds the same
// few kilobytes; percentiles read from them are within 0.5 % of the exact ones.

#include <array>
#include <cstdint>
#include <string>

class FrameStats {
public:
    /// The first frame has been drawn (only the first call counts).
    void FirstFrame();
    /// One frame's milliseconds: its game step, its drawing, and the whole
    /// frame from the start of its loop turn to after presenting (at least
    /// step + draw).
    void Add(double stepMs, double drawMs, double frameMs);

    double FirstFrameMs() const { return firstFrameMs_; }
    uint64_t Frames() const { return frames_.Count(); }
    /// The p-th percentile (0..100) of whole-frame times, milliseconds; 0 without frames.
    double Percentile(double p) const { return frames_.Percentile(p); }
    /// The longest whole frame, milliseconds, exactly; 0 without frames.
    double MaxMs() const { return frames_.Max(); }
    /// What is printed at exit; `kept`, when given, is the renderer's own line, printed after.
    std::string Summary(const std::string& renderer, int width, int height, const std::string& kept = "") const;

    /// Peak resident memory of the process, kilobytes.
    static long PeakMemoryKb();
    /// Milliseconds since the process started.
    static double SinceStartMs();

    /// Times in logarithmic buckets 0.5 % wide, from 1 microsecond to 100 s;
    /// times outside fall in the end buckets. The smallest and largest are kept exactly.
    class Histogram {
    public:
        void Add(double ms);
        uint64_t Count() const { return count_; }
        double Max() const { return count_ ? max_ : 0; }
        /// The time below which p percent of the times lie: the bucket's middle,
        /// kept within the smallest and largest seen, which 0 and 100 give
        /// exactly; 0 when empty.
        double Percentile(double p) const;

        static constexpr double kLowestMs = 1e-3;
        static constexpr double kHighestMs = 1e5;
        static constexpr double kGrowth = 1.01;  ///< bucket edge to edge; the middle is within 0.5 %
        static constexpr size_t kBuckets = 1852;  ///< log(kHighestMs / kLowestMs) / log(kGrowth), rounded up

    private:
        std::array<uint64_t, kBuckets> buckets_{};
        uint64_t count_ = 0;
        double min_ = 0, max_ = 0;
    };

private:
    double firstFrameMs_ = -1;
    Histogram frames_, steps_, draws_;
};
