#pragma once
// What --stats prints at exit: time from the start of the process to the
// first frame drawn, the median and 99th percentile of the CPU time of a
// frame (game step plus drawing, without waiting for the display), and the
// peak resident memory.

#include <string>
#include <vector>

class FrameStats {
public:
    /// The first frame has been drawn (only the first call counts).
    void FirstFrame();
    /// One frame's CPU milliseconds: the game step and the drawing.
    void Add(double stepMs, double drawMs);

    double FirstFrameMs() const { return firstFrameMs_; }
    /// The p-th percentile (0..100) of the frame times, milliseconds; 0 without frames.
    double Percentile(double p) const;
    /// The line printed at exit.
    std::string Summary(const std::string& renderer, int width, int height) const;

    /// Peak resident memory of the process, kilobytes.
    static long PeakMemoryKb();
    /// Milliseconds since the process started.
    static double SinceStartMs();

private:
    static double PercentileOf(std::vector<double> v, double p);
    double firstFrameMs_ = -1;
    std::vector<double> frames_, steps_, draws_;
};
