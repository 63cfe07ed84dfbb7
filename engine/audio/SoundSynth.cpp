/*
 * Turns sound and music descriptions into mono float samples and then 16-bit clips. A sound goes
 * layer by layer, and repeat by repeat, through RenderLayer, which adds into one shared buffer;
 * echo, drive, a fade and normalising then run on the whole mix. A track goes instrument by
 * instrument through AddPart, which renders each distinct note once with RenderVoice and wraps its
 * tail round the loop, before MixGroups sums and normalises. The only state kept between calls is
 * the finished sounds and their lengths. Clip layers read both, so a sound must be rendered before
 * any sound or track that plays it.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/audio/SoundError.h"

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Control values (pitch, filter cut-offs, rates) are worked out once per block
// of samples; gain is interpolated within the block so it never steps.
constexpr size_t kBlock = 32;
// Echoes are followed until they are this far down (about -50 dB).
constexpr float kEchoFloor = 0.003f;

// xorshift32: small, fast, and the same everywhere.
struct Noise {
    uint32_t s;
    // Zero is replaced because xorshift maps zero to itself and the stream would stay silent for
    // good.
    explicit Noise(uint32_t seed) : s(seed ? seed : 0x6d2b79f5u) {}
    uint32_t Bits() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Uses the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
    // 1.
    float Unit() { return static_cast<float>(Bits() >> 8) * (1.0f / 16777216.0f); }  ///< 0..1
    float Signed() { return Unit() * 2.0f - 1.0f; }                                    ///< -1..1
};

constexpr int kSineSize = 2048;
// The table has one entry more than kSineSize, so that interpolating from the last step can read
// its right-hand neighbour without wrapping. It is built once, on first use.
const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * 3.14159265358979 * i / kSineSize));
        return t;
    }();
    return table;
}

/// sin(2 pi phase) for phase in 0..1.
inline float Sine01(const float* table, float phase) {
    const float x = phase * kSineSize;
    // The min covers a phase of exactly 1. Wrap01 can return that for a tiny negative input, since
    // -1e-9 + 1 rounds to 1.0f; the index then stays at 2047 with a fraction of 1, which reads the
    // last entry.
    const int i = std::min(static_cast<int>(x), kSineSize - 1);
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

inline float Wrap01(float p) { return p - std::floor(p); }

// Band-limited step correction: takes the worst aliasing off saw and square edges.
inline float Blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

/// tanh-like soft clip, flat at +-1 beyond +-3.
inline float SoftClip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Decaying filters and echoes reach numbers so small the processor slows to
// a crawl on them (denormals); while rendering they count as zero.
class FlushDenormals {
public:
#if defined(__SSE__) || defined(_M_X64)
    // The register belongs to the running thread, so the setting covers just the thread that made
    // this object, for as long as the object lives. The old value is put back afterwards so that
    // other code keeps its own float behaviour.
    FlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }  // flush to zero, denormals are zero
    ~FlushDenormals() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#endif
};

/// Reads a SynthParam at rising times.
class ParamCursor {
public:
    // The points of a relative param are fractions of the gate: with a gate of 2 s, a point at 0.5
    // falls at 1 s. The cursor keeps a reference, so the param must outlive it.
    ParamCursor(const SynthParam& p, float gate) : p_(p), scale_(p.relative ? gate : 1.0f) {}

    // The index only moves forward, so a call with an earlier time than the last would read the
    // wrong segment. The search passes every point at or before t, which leaves t1 > t0 below; two
    // points at the same time therefore make a jump, not a division by zero.
    float At(float t) {
        const auto& pts = p_.points;
        if (pts.empty()) return p_.value;
        if (t <= pts[0].first * scale_) return pts[0].second;
        while (i_ + 1 < pts.size() && t >= pts[i_ + 1].first * scale_) ++i_;
        if (i_ + 1 >= pts.size()) return pts.back().second;
        const float t0 = pts[i_].first * scale_, t1 = pts[i_ + 1].first * scale_;
        const float v0 = pts[i_].second, v1 = pts[i_ + 1].second;
        const float x = (t - t0) / (t1 - t0);
        // Equal times give equal ratios: halfway from 400 to 100 is 200, not 250. Both values must
        // be non-zero and of the same sign.
        if (p_.logScale) return v0 * std::pow(v1 / v0, x);
        return v0 + (v1 - v0) * x;
    }

private:
    const SynthParam& p_;
    float scale_;
    size_t i_ = 0;
};

/// Attack, decay, sustain until the gate ends, release.
struct Envelope {
    SynthEnvelope e;
    float gate;
    float invAttack, invDecay, invRelease;  // no division per sample
    // The level where release begins, so a note let go during its attack fades from where it had
    // got to: an attack of 0.1 s with a gate of 0.05 s releases from 0.5. It must stay declared
    // after the inverses, because Rise reads them and members are initialised in declaration
    // order.
    float atGate;

    Envelope(const SynthEnvelope& env, float g)
        : e(env),
          gate(g),
          invAttack(env.attack > 0 ? 1.0f / env.attack : 0.0f),
          invDecay(env.decay > 0 ? 1.0f / env.decay : 0.0f),
          invRelease(env.release > 0 ? 1.0f / env.release : 0.0f),
          atGate(Rise(g)) {}

    // Attack is a straight line, while decay follows a squared curve that drops fast and then
    // flattens. Halfway through a decay to 0.5 the level is 0.5 + 0.5 * 0.25 = 0.625. A zero
    // attack or decay skips its branch, so its zero inverse is never used.
    float Rise(float t) const {
        if (t < e.attack) return t * invAttack;
        t -= e.attack;
        if (t < e.decay) {
            const float y = 1.0f - t * invDecay;
            return e.sustain + (1.0f - e.sustain) * y * y;
        }
        return e.sustain;
    }
    /// Whether a corner of the envelope lies strictly between t0 and t1.
    bool Corner(float t0, float t1) const {
        auto in = [&](float c) { return c > t0 && c < t1; };
        return in(e.attack) || in(e.attack + e.decay) || in(gate) || in(gate + e.release);
    }
    float Level(float t) const {
        if (t < gate) return Rise(t);
        const float x = (t - gate) * invRelease;
        // A release of zero has to be tested by itself: its inverse is 0, so x would stay 0 and
        // the note would hold at full level.
        if (e.release <= 0 || x >= 1.0f) return 0;
        const float y = 1.0f - x;
        return atGate * y * y;
    }
};

/// One play of a layer.
struct LayerRun {
    // A reference, so a run must not outlive the description it was made from.
    const SynthLayer& layer;
    float gate;      ///< seconds the gate is held
    float noteHz;    ///< the note inside an instrument; 0 in a sound
    float pitch;     ///< frequency multiplier (repeats)
    float gain;      ///< amplitude multiplier (repeats, velocity)
    uint32_t seed;
    // RenderLayer dereferences this without a test when the wave is Clip, so callers must look the
    // clip up first.
    const std::vector<float>* clip;  ///< the source of a clip layer
    int rate;
};

// The share of the remaining distance to its input that the filter covers per sample: 1000 Hz at
// 48000 samples a second gives about 0.123. The clamp keeps the result above 0 and the cut-off
// below half the sample rate.
inline float OnePoleCoef(float hz, float fs) {
    hz = std::clamp(hz, 1.0f, fs * 0.49f);
    return 1.0f - std::exp(-kTwoPi * hz / fs);
}

// Adds one play of a layer into `out` (`count` samples from the layer's start).
void RenderLayer(const LayerRun& run, float* out, size_t count) {
    const SynthLayer& L = run.layer;
    const float fs = static_cast<float>(run.rate);
    const float invFs = 1.0f / fs;
    const Envelope env(L.env, run.gate);
    // Stops at the end of release or of the buffer, whichever comes first, so a play that starts
    // near the end of a cut sound never writes past it.
    const size_t n = std::min(count, static_cast<size_t>(std::ceil((run.gate + L.env.release) * fs)));
    const float* sine = SineTable().data();

    ParamCursor freqC(L.freq, run.gate), ratioC(L.ratio, run.gate), gainC(L.gain, run.gate);
    ParamCursor hpC(L.highpass, run.gate), lpC(L.lowpass, run.gate), bpC(L.bandpass, run.gate);
    ParamCursor fmC(L.fmIndex, run.gate), tremC(L.tremolo.rate, run.gate);
    // A layer's own "freq" wins over the played note, which lets an instrument mix tuned layers
    // with fixed-pitch ones.
    const bool followsNote = run.noteHz > 0 && !L.freq.set;
    const bool sampleHold = L.wave == SynthWave::Noise && L.freq.set;
    const bool fm = L.wave == SynthWave::Sine && L.fmRatio > 0;
    const bool trem = L.tremolo.depth > 0;
    const float crushLevels = L.crushBits > 0 ? static_cast<float>(1 << (L.crushBits - 1)) : 0.0f;
    // Scales the clipped signal so that an input of 1 still comes out as 1. With a drive of 2,
    // SoftClip gives 0.984 and the scale makes up the difference, while quiet samples come out
    // about twice as loud.
    const float driveNorm = L.drive > 0 ? 1.0f / SoftClip(L.drive) : 1.0f;
    const float bandK = 1.0f / std::max(L.bandQ, 0.1f);
    // Copies: stores through `out` could alias the layer's floats, which would
    // make the compiler reload every one of them each sample.
    const SynthWave wave = L.wave;
    const LfoShape tremShape = L.tremolo.shape;
    const float duty = L.duty, drive = L.drive, crushRate = L.crushRate, tremDepth = L.tremolo.depth;
    const bool hp = L.highpass.set, lp = L.lowpass.set, bp = L.bandpass.set;

    float hpA = 0, lpA = 0, a1 = 0, a2 = 0, a3 = 0;  // filter coefficients
    Noise noise(run.seed);
    // holdPhase, like crushPhase below, starts at 1 so that the first sample takes a fresh value
    // at once instead of holding zero for a whole period.
    float phase = 0, modPhase = 0, tremPhase = 0, holdPhase = 1, hold = 0, crackle = 0;
    float hpState = 0, lpState = 0, ic1 = 0, ic2 = 0, crushPhase = 1, crushHold = 0;
    // A double, because a float has too few bits to keep a fine fraction beside a large sample
    // position in a long clip.
    double clipPos = 0;

    for (size_t b = 0; b < n; b += kBlock) {
        const size_t e = std::min(n, b + kBlock);
        const float t0 = static_cast<float>(b) * invFs, t1 = static_cast<float>(e) * invFs;

        float hz = (followsNote ? run.noteHz * ratioC.At(t0) : freqC.At(t0)) * run.pitch;
        // The depth is in semitones either way, so a depth of 12 swings the pitch between half and
        // double.
        if (L.vibratoDepth > 0)
            hz *= std::exp2(L.vibratoDepth / 12.0f * std::sin(kTwoPi * L.vibratoRate * t0));
        // Tones are held just under half the sample rate. Sample-and-hold noise may go up to 1,
        // which means a new value on every sample. For crackle this number is the chance of a
        // click per sample: 200 a second at 48000 is about 0.004.
        const float inc = std::clamp(hz * invFs, 0.0f, sampleHold ? 1.0f : 0.49f);
        const float modInc = std::min(inc * L.fmRatio, 0.49f);
        // The index is given in radians but phases here count whole cycles, hence the division by
        // two pi.
        const float fmIndex = fm ? fmC.At(t0) * (1.0f / kTwoPi) : 0.0f;
        const float tremInc = trem ? tremC.At(t0) * invFs : 0.0f;
        // Repeats shift the filters with the pitch, so shifted noise sounds
        // shifted. Constant cut-offs are worked out on the first block only.
        const bool first = b == 0;
        if (hp && (first || !L.highpass.IsConstant())) hpA = OnePoleCoef(hpC.At(t0) * run.pitch, fs);
        if (lp && (first || !L.lowpass.IsConstant())) lpA = OnePoleCoef(lpC.At(t0) * run.pitch, fs);
        if (bp && (first || !L.bandpass.IsConstant())) {
            // The tangent grows without bound towards half the sample rate, so the centre is held
            // to 0.45 of the rate at most.
            const float g = std::tan(3.14159265f * std::clamp(bpC.At(t0) * run.pitch, 10.0f, fs * 0.45f) * invFs);
            a1 = 1.0f / (1.0f + g * (g + bandK));
            a2 = g * a1;
            a3 = g * a2;
        }
        const double clipStep = static_cast<double>(L.clipRate * run.pitch);
        float g = gainC.At(t0) * run.gain;
        // The gain is read at both ends of the block and stepped evenly between them. This block's
        // t1 is the next one's t0, so the line has no breaks and the cursor still sees rising
        // times.
        const float dg = (gainC.At(t1) * run.gain - g) / static_cast<float>(e - b);

        const size_t m = e - b;
        float x[kBlock];

        // 1. The source
        switch (wave) {
            case SynthWave::Sine:
                if (fm) {
                    for (size_t i = 0; i < m; ++i) {
                        // The modulator can push the phase below 0 or past 1, and Sine01 accepts
                        // neither, so the sum is wrapped first.
                        x[i] = Sine01(sine, Wrap01(phase + fmIndex * Sine01(sine, modPhase)));
                        phase += inc;
                        if (phase >= 1.0f) phase -= 1.0f;
                        modPhase += modInc;
                        if (modPhase >= 1.0f) modPhase -= 1.0f;
                    }
                } else {
                    for (size_t i = 0; i < m; ++i) {
                        x[i] = Sine01(sine, phase);
                        phase += inc;
                        if (phase >= 1.0f) phase -= 1.0f;
                    }
                }
                break;
            case SynthWave::Square:
                for (size_t i = 0; i < m; ++i) {
                    float v = phase < duty ? 1.0f : -1.0f;
                    // The square has two edges, a rise at phase 0 and a fall at the duty point.
                    // This is the phase counted from the fall, so each edge gets its own
                    // correction, with opposite signs.
                    float fall = phase - duty;
                    if (fall < 0) fall += 1.0f;
                    x[i] = v + Blep(phase, inc) - Blep(fall, inc);
                    phase += inc;
                    if (phase >= 1.0f) phase -= 1.0f;
                }
                break;
            case SynthWave::Saw:
                for (size_t i = 0; i < m; ++i) {
                    x[i] = 2.0f * phase - 1.0f - Blep(phase, inc);
                    phase += inc;
                    if (phase >= 1.0f) phase -= 1.0f;
                }
                break;
            case SynthWave::Triangle:
                for (size_t i = 0; i < m; ++i) {
                    // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has corners but no
                    // jumps, so no step correction is applied.
                    x[i] = 1.0f - 4.0f * std::fabs(phase - 0.5f);
                    phase += inc;
                    if (phase >= 1.0f) phase -= 1.0f;
                }
                break;
            case SynthWave::Noise:
                if (sampleHold) {
                    for (size_t i = 0; i < m; ++i) {
                        holdPhase += inc;
                        if (holdPhase >= 1.0f) {
                            holdPhase -= 1.0f;
                            hold = noise.Signed();
                        }
                        x[i] = hold;
                    }
                } else {
                    for (size_t i = 0; i < m; ++i) x[i] = noise.Signed();
                }
                break;
            case SynthWave::Crackle:
                for (size_t i = 0; i < m; ++i) {
                    // Each click starts at a random sign and a size between 0.5 and 1, then
                    // shrinks by a quarter per sample, to about a tenth after eight. The draws
                    // come from one stream, so changing their number or order changes the sound of
                    // every crackle layer.
                    if (noise.Unit() < inc)
                        crackle = noise.Signed() > 0 ? 0.5f + 0.5f * noise.Unit() : -0.5f - 0.5f * noise.Unit();
                    x[i] = crackle;
                    crackle *= 0.75f;
                }
                break;
            case SynthWave::Clip: {
                const std::vector<float>& src = *run.clip;
                for (size_t i = 0; i < m; ++i) {
                    const size_t k = static_cast<size_t>(clipPos);
                    // Reading between samples needs a right-hand neighbour; from the clip's last
                    // sample on, the layer gives silence, even if its gate is longer.
                    if (k + 1 < src.size()) {
                        const float f = static_cast<float>(clipPos - static_cast<double>(k));
                        x[i] = src[k] + (src[k + 1] - src[k]) * f;
                    } else {
                        x[i] = 0;
                    }
                    clipPos += clipStep;
                }
                break;
            }
        }

        // 2. Envelope and gain, then tremolo. Between its corners the
        // envelope is smooth enough to follow in a straight line across a block.
        if (env.Corner(t0, t1)) {
            // A straight line across this block would blur the corner, for instance stretching a
            // 0.1 ms attack over all 32 samples, so the level is worked out for each sample.
            float t = t0;
            for (size_t i = 0; i < m; ++i, t += invFs, g += dg) x[i] *= env.Level(t) * g;
        } else {
            float a = env.Level(t0);
            const float da = (env.Level(t1) - a) / static_cast<float>(m);
            for (size_t i = 0; i < m; ++i, a += da, g += dg) x[i] *= a * g;
        }
        if (trem) {
            const float keep = 1.0f - tremDepth;  // the gain at the LFO's low point
            for (size_t i = 0; i < m; ++i) {
                float lfo;
                if (tremShape == LfoShape::Sine)
                    lfo = 0.5f + 0.5f * Sine01(sine, tremPhase);
                else if (tremShape == LfoShape::Square)
                    lfo = tremPhase < 0.5f ? 1.0f : 0.0f;
                else
                    lfo = 1.0f - tremPhase;
                x[i] *= keep + tremDepth * lfo;
                tremPhase += tremInc;
                // Subtracts the whole part rather than 1, so a tremolo rate above the sample rate
                // still leaves a phase below 1 for the table lookup.
                if (tremPhase >= 1.0f) tremPhase -= std::floor(tremPhase);
            }
        }

        // 3. Filters
        if (hp)
            for (size_t i = 0; i < m; ++i) {
                // The state follows the slow part of the signal, and taking it away leaves the
                // highs. The low-pass below runs the same step but keeps the state instead.
                hpState += hpA * (x[i] - hpState);
                x[i] -= hpState;
            }
        if (lp)
            for (size_t i = 0; i < m; ++i) {
                lpState += lpA * (x[i] - lpState);
                x[i] = lpState;
            }
        if (bp)
            for (size_t i = 0; i < m; ++i) {
                // A state-variable filter: v1 is the band-pass output, v2 the low-pass one, and
                // ic1 and ic2 carry the state to the next sample. They persist across blocks while
                // the coefficients change, so a sweep does not restart the filter.
                const float v3 = x[i] - ic2;
                const float v1 = a1 * ic1 + a2 * v3;
                const float v2 = ic2 + a2 * ic1 + a3 * v3;
                ic1 = 2.0f * v1 - ic1;
                ic2 = 2.0f * v2 - ic2;
                x[i] = v1 * bandK;  // unity gain at the centre
            }

        // 4. Distortion and crushing
        if (drive > 0)
            for (size_t i = 0; i < m; ++i) x[i] = SoftClip(x[i] * drive) * driveNorm;
        if (crushRate > 0)
            for (size_t i = 0; i < m; ++i) {
                crushPhase += crushRate * invFs;
                if (crushPhase >= 1.0f) {
                    crushPhase -= 1.0f;
                    crushHold = x[i];
                }
                x[i] = crushHold;
            }
        if (crushLevels > 0)
            for (size_t i = 0; i < m; ++i) x[i] = std::round(x[i] * crushLevels) / crushLevels;

        float* dst = out + b;
        // Adds rather than stores, since layers, repeats and overlapping plays share the buffer;
        // it must be zeroed before the first one.
        for (size_t i = 0; i < m; ++i) dst[i] += x[i];
    }
}

// Seconds of ringing after the dry sound ends. With a mix of 0.5 and a feedback of 0.5, log(0.006)
// / log(0.5) is 7.4, rounded up to 8, so the tail is 9 delays long. The max covers a mix already
// under the floor, which would give a negative count. Feedback must be below 1, or the echoes
// never die away.
float EchoTail(const SynthEcho& e) {
    if (e.delay <= 0 || e.mix <= 0) return 0;
    if (e.feedback <= 0.001f) return e.delay;
    const float repeats = std::ceil(std::log(kEchoFloor / e.mix) / std::log(e.feedback));
    return e.delay * (std::max(repeats, 0.0f) + 1.0f);
}

// Linear and time-invariant, so echoing then wrapping a loop's tail equals
// echoing the loop endlessly.
void ApplyEcho(std::vector<float>& buf, const SynthEcho& e, int rate) {
    if (e.delay <= 0 || e.mix <= 0) return;
    // At least one sample, because the loop reads the ring before it writes to it. The buffer is
    // not lengthened here, so the caller must leave room for the tail.
    const size_t d = std::max<size_t>(1, static_cast<size_t>(std::lround(e.delay * static_cast<float>(rate))));
    std::vector<float> ring(d);  // the delay line's last `d` samples
    size_t at = 0;
    for (float& x : buf) {
        // The slot holds the signal from `d` samples ago, read before it is overwritten. Only the
        // dry input and the fed-back echo go into the ring, so `mix` sets how loud the echoes are
        // without changing how long they last.
        const float wet = ring[at];
        ring[at] = x + e.feedback * wet;
        x += e.mix * wet;
        if (++at == d) at = 0;
    }
}

void ApplyDrive(float* buf, size_t n, float drive) {
    if (drive <= 0) return;
    const float norm = 1.0f / SoftClip(drive);
    for (size_t i = 0; i < n; ++i) buf[i] = SoftClip(buf[i] * drive) * norm;
}

/// Scales to `peak`; false when there is nothing to scale (silence).
bool Normalise(std::vector<float>& buf, float peak) {
    float top = 0;
    for (float v : buf) top = std::max(top, std::fabs(v));
    // The threshold avoids blowing up near-silence. An infinite peak is refused as well, since it
    // would make the scale zero.
    if (!(top > 1e-5f) || !std::isfinite(top)) return false;
    const float k = peak / top;
    for (float& v : buf) v *= k;
    return true;
}

std::string LayerField(size_t i) { return "layers[" + std::to_string(i) + "]"; }

}  // namespace

// A rate of zero or less falls back to the default, because the rate is used as a divisor
// throughout.
SoundSynth::SoundSynth(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : kSampleRate) {}

const std::vector<float>* SoundSynth::Rendered(std::string_view name) const {
    auto it = rendered_.find(name);
    return it == rendered_.end() ? nullptr : &it->second;
}

// The latest moment any repeat can still sound. Jitter only ever delays a start, by less than its
// full value, so adding it once is enough: 4 plays every 0.1 s with 0.02 s of jitter gives 0.32 s
// before the gate and release.
float SoundSynth::LayerEnd(const SynthLayer& L, float gate) const {
    const float repeats = static_cast<float>(std::max(L.repeat.count, 1) - 1) * L.repeat.every + L.repeat.jitter;
    return L.start + repeats + gate + L.env.release;
}

namespace {
/// How long a layer's gate is held: its own length, a clip's (`clipSeconds`
/// >= 0) at its rate, or the note's.
float Gate(const SynthLayer& L, float noteGate, float clipSeconds) {
    if (L.length > 0) return L.length;
    if (clipSeconds >= 0) return clipSeconds / std::max(L.clipRate, 0.01f);
    return noteGate;
}
}  // namespace

// Returns -1 for a name with no kept length, which Gate takes as "not a clip" and answers with the
// note's gate.
float SoundSynth::ClipSeconds(std::string_view name) const {
    auto it = lengths_.find(name);
    return it == lengths_.end() ? -1.0f : it->second;
}

void SoundSynth::KeepLength(const std::string& name, float seconds) { lengths_.insert_or_assign(name, seconds); }

// Needs only the kept lengths of the clips a sound uses, not their samples, so lengths can be
// worked out without rendering.
float SoundSynth::Length(const SoundDesc& d) const {
    if (d.length > 0) return d.length;
    float end = 0;
    for (const SynthLayer& L : d.layers) {
        end = std::max(end, LayerEnd(L, Gate(L, 0, L.wave == SynthWave::Clip ? ClipSeconds(L.clip) : -1.0f)));
    }
    return end + EchoTail(d.echo);
}

std::vector<float> SoundSynth::RenderSound(const SoundDesc& d) const {
    const FlushDenormals flush;
    const size_t n = std::max<size_t>(1, static_cast<size_t>(std::lround(Length(d) * static_cast<float>(rate_))));
    std::vector<float> buf(n);
    for (size_t li = 0; li < d.layers.size(); ++li) {
        const SynthLayer& L = d.layers[li];
        const std::vector<float>* clip = nullptr;
        if (L.wave == SynthWave::Clip) {
            clip = Rendered(L.clip);
            if (!clip)
                throw SoundError(d.file, d.name, LayerField(li) + ".clip", "no sound named '" + L.clip + "' rendered before this one");
        }
        const float gate = Gate(L, 0, ClipSeconds(L.clip));
        // Random choices for the repeats come from their own stream, with a changed seed so that
        // it does not run in step with the noise of the first play.
        Noise dice(L.seed ^ 0x5bd1e995u);
        const SynthRepeat& rep = L.repeat;
        for (int r = 0; r < std::max(rep.count, 1); ++r) {
            const float start = L.start + static_cast<float>(r) * rep.every + (rep.jitter > 0 ? rep.jitter * dice.Unit() : 0.0f);
            // A draw is made only when its amount is above zero, so switching jitter on moves the
            // pitch and gain draws along the stream and changes how every repeat varies.
            const float semis = static_cast<float>(r) * rep.pitchStep + (rep.randomPitch > 0 ? rep.randomPitch * dice.Signed() : 0.0f);
            const float gain = std::pow(rep.gainStep, static_cast<float>(r)) * (1.0f - (rep.randomGain > 0 ? rep.randomGain * dice.Unit() : 0.0f));
            const size_t off = static_cast<size_t>(std::lround(std::max(start, 0.0f) * static_cast<float>(rate_)));
            // Goes on to the next repeat instead of stopping, because with jitter a later one may
            // start earlier and still fit.
            if (off >= n) continue;
            // Each repeat gets a different noise seed, the first keeping the layer's own. Twelve
            // semitones double the pitch factor, and a gainStep of 0.5 gives plays at 1, 0.5 and
            // 0.25.
            const LayerRun run{L, gate, 0.0f, std::exp2(semis / 12.0f), gain, L.seed + static_cast<uint32_t>(r) * 0x9E3779B9u, clip, rate_};
            RenderLayer(run, buf.data() + off, n - off);
        }
    }
    // The order matters: drive comes after the echo, so echoes are distorted along with the mix,
    // and normalising comes last, so the peak is measured on the faded, final samples.
    ApplyEcho(buf, d.echo, rate_);
    ApplyDrive(buf.data(), buf.size(), d.drive);
    // A short fade so a cut-off length never ends on a click.
    const size_t fade = std::min(buf.size(), static_cast<size_t>(rate_ / 200));
    for (size_t i = 0; i < fade; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    if (!Normalise(buf, d.peak)) throw SoundError(d.file, d.name, "", "renders silent");
    return buf;
}

// The length is taken from the real sample count, so a layer playing this sound at a rate of 1 is
// held for exactly its samples. Keeping a name again replaces the earlier samples and length.
const std::vector<float>& SoundSynth::Keep(const std::string& name, std::vector<float> samples) {
    KeepLength(name, static_cast<float>(samples.size()) / static_cast<float>(rate_));
    return rendered_.insert_or_assign(name, std::move(samples)).first->second;
}

const std::vector<float>& SoundSynth::Render(const SoundDesc& d) { return Keep(d.name, RenderSound(d)); }

// Gives one note at its raw level, with no echo, fade or normalising; those would upset the
// balance between notes, so they are left to the whole instrument or track.
std::vector<float> SoundSynth::RenderVoice(const std::vector<SynthLayer>& layers, float noteHz, float gate) const {
    float end = 0;
    for (const SynthLayer& L : layers) {
        end = std::max(end, LayerEnd(L, Gate(L, gate, L.wave == SynthWave::Clip ? ClipSeconds(L.clip) : -1.0f)));
    }
    const size_t n = std::max<size_t>(1, static_cast<size_t>(std::ceil(end * static_cast<float>(rate_))));
    std::vector<float> buf(n);
    for (const SynthLayer& L : layers) {
        const std::vector<float>* clip = L.wave == SynthWave::Clip ? Rendered(L.clip) : nullptr;
        if (L.wave == SynthWave::Clip && !clip) continue;  // the loader checks clip names
        const float g = Gate(L, gate, clip ? ClipSeconds(L.clip) : -1.0f);
        Noise dice(L.seed ^ 0x5bd1e995u);
        for (int r = 0; r < std::max(L.repeat.count, 1); ++r) {
            // All three draws are made for every repeat, even with amounts of zero, so the same
            // layer can vary differently here than in RenderSound.
            const float start = L.start + static_cast<float>(r) * L.repeat.every + L.repeat.jitter * dice.Unit();
            const float semis = static_cast<float>(r) * L.repeat.pitchStep + L.repeat.randomPitch * dice.Signed();
            const float gain = std::pow(L.repeat.gainStep, static_cast<float>(r)) * (1.0f - L.repeat.randomGain * dice.Unit());
            const size_t off = static_cast<size_t>(std::lround(std::max(start, 0.0f) * static_cast<float>(rate_)));
            if (off >= n) continue;
            const LayerRun run{L, g, noteHz, std::exp2(semis / 12.0f), gain, L.seed + static_cast<uint32_t>(r) * 0x9E3779B9u, clip, rate_};
            RenderLayer(run, buf.data() + off, n - off);
        }
    }
    return buf;
}

// Rounds once for the whole loop, so step rounding does not add up. At 120 bpm with 4 steps a beat
// and 48000 samples a second, a step is 6000 samples and 64 steps make 384000.
size_t SoundSynth::LoopSamples(const MusicTrack& track) const {
    const double stepSamples = 60.0 / track.bpm / track.stepsPerBeat * rate_;
    return std::max<size_t>(1, static_cast<size_t>(std::llround(track.steps * stepSamples)));
}

// Adds one instrument into `mix`, whose size is taken as the loop length, so it must come from
// LoopSamples. An index beyond the instruments throws.
void SoundSynth::AddPart(const MusicTrack& track, size_t ii, float gain, std::vector<float>& mix) const {
    const FlushDenormals flush;
    const double stepSamples = 60.0 / track.bpm / track.stepsPerBeat * rate_;
    const size_t loop = mix.size();
    const float stepSeconds = track.StepSeconds();
    const MusicInstrument& inst = track.instruments.at(ii);

    // Repeated notes sound the same, so each (pitch, length) renders once.
    std::map<std::pair<int, int>, std::vector<float>> voices;
    // The key leaves out velocity, which is only a scale applied when the note is added. MIDI 69
    // is 440 Hz, and 12 less halves it, so 57 is 220 Hz.
    for (const MusicNote& note : track.notes) {
        if (note.instrument != static_cast<int>(ii)) continue;
        auto [it, fresh] = voices.try_emplace({note.midi, note.gate});
        if (fresh) {
            const float hz = 440.0f * std::exp2(static_cast<float>(note.midi - 69) / 12.0f);
            it->second = RenderVoice(inst.layers, hz, static_cast<float>(note.gate) * stepSeconds);
        }
    }
    // Adds every note into `dst`; what runs past its end wraps to its start.
    auto addNotes = [&](std::vector<float>& dst, float scale) {
        for (const MusicNote& note : track.notes) {
            if (note.instrument != static_cast<int>(ii)) continue;
            const std::vector<float>& v = voices.at({note.midi, note.gate});
            const double late = (note.step % 2 == 1) ? track.swing : 0.0;
            // Steps count from 0 and the odd ones are late by `swing` of a step: with 6000 samples
            // a step and a swing of 0.5, step 3 starts at 21000. The modulo keeps the start inside
            // `dst`, which the copy loop below relies on to move forward.
            size_t at = static_cast<size_t>(std::llround((note.step + late) * stepSamples)) % dst.size();
            const float k = note.velocity * scale;
            // With a loop of 1000 samples, a 250-sample voice starting at 900 puts 100 samples at
            // the end and 150 at the start. A voice longer than the loop goes round as often as it
            // needs.
            for (size_t done = 0; done < v.size();) {
                const size_t count = std::min(v.size() - done, dst.size() - at);
                float* d = dst.data() + at;
                const float* src = v.data() + done;
                for (size_t i = 0; i < count; ++i) d[i] += src[i] * k;
                done += count;
                at = 0;
            }
        }
    };
    if (inst.echo.delay <= 0 && inst.drive <= 0) {
        addNotes(mix, gain);  // linear all the way: no bus of its own needed
        return;
    }
    // An echo needs the tail unwrapped (then wraps it, echoes and all); drive
    // needs the instrument alone.
    size_t longest = 0;
    for (auto& [key, v] : voices) longest = std::max(longest, v.size());
    // Room for the loop, the longest voice and its echoes, so addNotes does not wrap here and the
    // echo hears the notes in their true order.
    std::vector<float> bus(loop + longest + static_cast<size_t>(EchoTail(inst.echo) * static_cast<float>(rate_)) + 1);
    addNotes(bus, 1.0f);
    ApplyEcho(bus, inst.echo, rate_);
    // Folds everything past the loop back onto its start, one loop length at a time, for tails
    // longer than the loop.
    for (size_t from = loop; from < bus.size(); from += loop) {
        const size_t count = std::min(loop, bus.size() - from);
        for (size_t i = 0; i < count; ++i) bus[i] += bus[from + i];
    }
    // Drive is not linear, so it has to wait until the tail is folded in; otherwise the
    // overlapping parts would be clipped separately. The gain follows it, so an instrument's
    // volume does not change its distortion.
    ApplyDrive(bus.data(), loop, inst.drive);
    for (size_t i = 0; i < loop; ++i) mix[i] += bus[i] * gain;
}

// One instrument by itself, with its own gain left out and no normalising.
std::vector<float> SoundSynth::RenderPart(const MusicTrack& track, size_t ii) const {
    std::vector<float> part(LoopSamples(track));
    AddPart(track, ii, 1.0f, part);
    return part;
}

// Takes every kTrackGroups-th instrument: with 4 groups, group 1 would hold instruments 1, 5 and
// 9. Groups do not depend on each other and each instrument falls in exactly one, so together they
// make the whole track.
std::vector<float> SoundSynth::RenderGroup(const MusicTrack& track, size_t group) const {
    std::vector<float> mix(LoopSamples(track));
    for (size_t ii = group; ii < track.instruments.size(); ii += kTrackGroups)
        AddPart(track, ii, track.instruments[ii].gain, mix);
    return mix;
}

// The only place a track is normalised. The groups must arrive at their raw levels, since scaling
// them separately would change the balance between instruments. The first group's buffer is reused
// for the sum.
std::vector<float> SoundSynth::MixGroups(const MusicTrack& track, std::vector<std::vector<float>> groups) const {
    if (groups.empty()) throw SoundError(track.file, track.name, "", "renders silent");
    std::vector<float> mix = std::move(groups[0]);
    for (size_t g = 1; g < groups.size(); ++g)
        for (size_t i = 0; i < mix.size() && i < groups[g].size(); ++i) mix[i] += groups[g][i];
    if (!Normalise(mix, track.peak)) throw SoundError(track.file, track.name, "", "renders silent");
    return mix;
}

std::vector<float> SoundSynth::RenderTrack(const MusicTrack& track) const {
    std::vector<std::vector<float>> groups;
    for (size_t g = 0; g < kTrackGroups; ++g) groups.push_back(RenderGroup(track, g));
    return MixGroups(track, std::move(groups));
}

// Goes through Render, so the samples are also kept and later clip layers can use them.
// RenderTrackClip keeps nothing.
AudioClip SoundSynth::RenderClip(const SoundDesc& sound) {
    return AudioClip::FromPcm(sound.name, ToPcm(Render(sound)), rate_, 1);
}

AudioClip SoundSynth::RenderTrackClip(const MusicTrack& track) const {
    return AudioClip::FromPcm(track.name, ToPcm(RenderTrack(track)), rate_, 1);
}

// Clamps first, so that a sample beyond full scale flattens instead of wrapping to the opposite
// sign. A peak of 0.9 becomes 29490, and -1 becomes -32767, which keeps the range symmetric.
std::vector<int16_t> SoundSynth::ToPcm(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace eng
