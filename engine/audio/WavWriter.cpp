/*
 * Streams 16-bit samples to disk behind a 44-byte header that is written twice: the constructor
 * writes it with zero sizes to reserve its place, and Close writes it again once the sample count
 * is known. A failed header or sample write only sets failed_, which Close turns into an
 * exception.
 */
#include "engine/audio/WavWriter.h"

#include <stdexcept>

namespace eng {

namespace {
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
}  // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels)
    : path_(path), sampleRate_(sampleRate), channels_(channels) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot write '" + path + "'");
    WriteHeader();
}

WavWriter::~WavWriter() {
    try {
        Close();
    } catch (...) {
        // A destructor only tidies up; Close() is where failures are told.
    }
}

void WavWriter::WriteHeader() {
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    const uint32_t data = static_cast<uint32_t>(samples_ * 2);
    // This size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
    Put32(h + 4, 36 + data);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<uint16_t>(channels_));
    Put32(h + 24, static_cast<uint32_t>(sampleRate_));
    Put32(h + 28, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    Put16(h + 32, static_cast<uint16_t>(channels_ * 2));
    Put16(h + 34, 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    Put32(h + 40, data);
    // The write leaves the position at byte 44, so after the constructor the samples follow the
    // header directly.
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
}

void WavWriter::Write(const int16_t* samples, size_t count) {
    if (!file_ || count == 0) return;
    // WAV is little-endian, as is every machine the game runs on.
    if (std::fwrite(samples, sizeof(int16_t), count, file_) != count) failed_ = true;
    samples_ += count;
}

void WavWriter::Close() {
    if (!file_) return;
    WriteHeader();
    const bool closed = std::fclose(file_) == 0;
    // Cleared before the throw, so a second Close, or the destructor's, returns at once instead of
    // closing the file twice.
    file_ = nullptr;
    if (failed_ || !closed) throw std::runtime_error("cannot write '" + path_ + "'");
}

}  // namespace eng
