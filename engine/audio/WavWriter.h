#pragma once
// A 16-bit PCM WAV file written as it goes; the header's sizes are put right
// on Close (and by the destructor).

#include <cstdint>
#include <cstdio>
#include <string>

namespace eng {

class WavWriter {
public:
    /// Creates `path`; throws std::runtime_error when it cannot.
    WavWriter(const std::string& path, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Write(const int16_t* samples, size_t count);
    /// Finishes the header; throws std::runtime_error when the file could not be written.
    void Close();
    /// Samples written so far (all channels).
    uint64_t Samples() const { return samples_; }

private:
    void WriteHeader();

    std::FILE* file_ = nullptr;
    std::string path_;
    int sampleRate_;
    int channels_;
    uint64_t samples_ = 0;
    bool failed_ = false;
};

}  // namespace eng
