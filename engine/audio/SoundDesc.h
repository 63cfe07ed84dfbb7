#pragma once
// What the synthesiser renders, as read from content/sounds/ (SoundLoader.h
// has the file format). Plain data: the loader fills it and checks it, the
// synthesiser only reads it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/MixSettings.h"

namespace eng {

/// A value over time: a constant, or breakpoints (time, value) joined by
/// straight lines (in log space for frequencies) and held past the last one.
struct SynthParam {
    float value = 0;                              ///< the constant, when there are no points
    std::vector<std::pair<float, float>> points;  ///< (seconds from the layer's start, value), times rising
    bool relative = false;  ///< point times are fractions of the layer's gate length (the [from, to] form)
    bool logScale = false;  ///< interpolate in log space (frequencies, rates); values are then > 0
    bool set = false;       ///< given in the file (optional parameters stay off when not)

    static SynthParam Constant(float v, bool logScale = false) { return {v, {}, false, logScale, true}; }
    bool IsConstant() const { return points.empty(); }
};

enum class SynthWave { Sine, Square, Saw, Triangle, Noise, Crackle, Clip };
enum class LfoShape { Sine, Square, Saw };  ///< Saw falls from 1 to 0 each cycle: a chop

/// Attack rises in a straight line; decay and release fall on a curve that
/// drops fast and tails off, as struck things do. Seconds, sustain 0..1.
struct SynthEnvelope {
    float attack = 0.002f;
    float decay = 0;
    float sustain = 1;
    float release = 0.01f;
};

/// Amplitude modulation: gain swings between 1 and 1 - depth at `rate` Hz.
struct SynthTremolo {
    SynthParam rate;  ///< Hz
    float depth = 0;  ///< 0..1; 0 is off
    LfoShape shape = LfoShape::Sine;
};

/// The layer is played `count` times, `every` seconds apart, each with its
/// own noise and a little randomness (rubble, crackles, bounces).
struct SynthRepeat {
    int count = 1;
    float every = 0;        ///< seconds between starts
    float jitter = 0;       ///< seconds of random delay added to each start
    float gainStep = 1;     ///< gain multiplier per repeat
    float pitchStep = 0;    ///< semitones per repeat
    float randomPitch = 0;  ///< +- semitones at random
    float randomGain = 0;   ///< 0..1: each repeat's gain is cut by up to this much
};

/// One voice of a sound: a source (an oscillator, noise, or another clip),
/// shaped by an envelope and gain, filtered, distorted and placed in time.
struct SynthLayer {
    SynthWave wave = SynthWave::Sine;
    std::string clip;  ///< for SynthWave::Clip: the clip whose sound this layer plays
    float clipRate = 1;  ///< playback speed of that clip (2 = an octave up, twice as fast)

    float start = 0;   ///< seconds from the sound's start
    float length = 0;  ///< seconds the gate is held (release follows); 0 inside an instrument = the note's length
    SynthEnvelope env;
    SynthParam gain = SynthParam::Constant(1);  ///< linear amplitude

    // Pitch. Sounds give `freq` in Hz. Instrument layers follow the note at
    // `ratio` times its frequency unless they give a fixed `freq`.
    SynthParam freq;   ///< Hz; for noise the sample-and-hold rate, for crackle clicks per second
    SynthParam ratio = SynthParam::Constant(1, true);
    float duty = 0.5f;          ///< square waves: fraction of the cycle high
    float vibratoRate = 0;      ///< Hz
    float vibratoDepth = 0;     ///< semitones
    float fmRatio = 0;          ///< sine only: modulator frequency / carrier frequency; 0 is off
    SynthParam fmIndex;         ///< phase-modulation depth in radians
    SynthTremolo tremolo;

    // Shaping, in this order
    SynthParam highpass;        ///< Hz, one pole
    SynthParam lowpass;         ///< Hz, one pole
    SynthParam bandpass;        ///< Hz, resonant (state-variable) band-pass
    float bandQ = 1;            ///< band-pass resonance, 0.5..30
    float drive = 0;            ///< soft-clip gain; 0 is clean
    int crushBits = 0;          ///< quantise to this many bits; 0 is off
    float crushRate = 0;        ///< Hz sample-and-hold; 0 is off

    SynthRepeat repeat;
    uint32_t seed = 0;          ///< noise seed; the loader derives one from the sound's name
};

/// A feedback delay after the layers are mixed.
struct SynthEcho {
    float delay = 0;     ///< seconds; 0 is off
    float feedback = 0;  ///< 0..0.95
    float mix = 0;       ///< 0..1, wet level
};

/// A sound effect: layers mixed, echoed, softly clipped and normalised.
struct SoundDesc {
    std::string name;  ///< the clip name
    std::string file;  ///< where it was read, for messages
    std::vector<SynthLayer> layers;
    float length = 0;  ///< seconds; 0: until the last layer and the echo have died away
    float peak = 0.9f;  ///< the loudest sample, 0..1 of full scale
    float drive = 0;    ///< soft clip of the whole mix; 0 is none
    SynthEcho echo;
};

/// A music instrument: layers played per note (gate = note length).
struct MusicInstrument {
    std::string name;
    std::vector<SynthLayer> layers;
    float gain = 1;
    int note = 57;  ///< MIDI note a plain hit ("x") plays; 57 is A3 (220 Hz)
    SynthEcho echo;  ///< on the instrument's own bus
    float drive = 0;
};

/// One note of a track, in steps from the track's start.
struct MusicNote {
    int step = 0;
    int instrument = 0;  ///< index into MusicTrack::instruments
    int midi = 57;
    int gate = 1;        ///< steps held
    float velocity = 0.8f;
};

/// A looping track, flattened from its patterns and sequence.
struct MusicTrack {
    std::string name;
    std::string file;
    float bpm = 120;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    float swing = 0;   ///< 0..0.5: off-beat steps are late by this fraction of a step
    float peak = 0.8f;
    std::vector<MusicInstrument> instruments;
    std::vector<MusicNote> notes;  ///< sorted by step
    int steps = 0;     ///< the loop's length in steps

    float StepSeconds() const { return 60.0f / bpm / static_cast<float>(stepsPerBeat); }
};

/// A name the game plays, from a "clips" list.
struct SoundKey {
    std::string name;
    std::string file;  ///< the list it came from
};

/// Everything read from a sounds folder.
struct SoundSet {
    std::vector<SoundDesc> sounds;
    std::vector<MusicTrack> tracks;
    std::vector<SoundKey> requiredKeys;  ///< each must be described
    MixSettings mix;      ///< buses and limiter ("mix"; defaults without one)
    bool hasMix = false;  ///< one file gave the mix
    std::string mixFile;  ///< which, for messages
};

}  // namespace eng
