#pragma once
// Reads the sound descriptions in content/sounds/ and renders them into the
// audio library, registering each clip name with the asset catalogue.
//
// Every *.json file of the folder is read, in name order. A file is an object
// with any of three keys:
//
//   "clips":  ["name", ...]      sound keys the game plays; each must be described
//   "sounds": { "name": sound }  sound effects
//   "music":  { "name": track }  looping music
//   "mix":    { "buses": { "effects"|"music"|"engines"|"ui": {"gain": 0..1, "clips": [...]} },
//               "limiter": {"ceiling": 0.1..0.99, "release": seconds} }
//             one file gives it; clips not listed play on "effects"
//
// A "comment" key is allowed (and ignored) in every object; any other unknown
// key is an error, so a misspelt field never goes quietly unheard.
//
// A value that changes over time (a "param") is a number, [from, to] (a
// straight sweep over the layer's gate), or [[seconds, value], ...]
// (breakpoints from the layer's start, held after the last). Frequencies and
// rates sweep in log space, so a pitch falls evenly through the octaves.
//
// sound:
//   "layers":  [layer, ...]   mixed together (required)
//   "length":  seconds        cut (with a short fade) or padded to this; default: until all is quiet
//   "peak":    0..1           loudest sample after normalising; default 0.9
//   "drive":   n              soft clip of the mix (1 warm, 4 dirty); default 0, clean
//   "echo":    {"delay": s, "feedback": 0..0.9, "mix": 0..1}
//
// layer:
//   "wave":    sine | square | saw | triangle | noise | crackle
//   "clip":    "other sound"  instead of a wave: plays that sound (described anywhere
//                             in the folder) through this layer; "rate" is its speed (1)
//   "start":   seconds from the sound's start (0)
//   "length":  seconds the gate is held; release follows (required unless "clip")
//   "env":     {"attack", "decay", "sustain", "release"} or [a, d, s, r]
//              (seconds and a 0..1 sustain level; default [0.002, 0, 1, 0.01])
//   "gain":    param, linear (1)
//   "freq":    param, Hz. Tones need it; for noise it is a sample-and-hold rate
//              (gritty, pitched noise; without it the noise is white); for
//              crackle, clicks per second (200)
//   "duty":    square waves: 0..1 of the cycle high (0.5)
//   "vibrato": {"rate": Hz, "depth": semitones}
//   "fm":      sine only: {"ratio": modulator/carrier, "index": param, radians}
//   "tremolo": {"rate": param Hz, "depth": 0..1, "shape": sine | square | saw}
//              (saw falls each cycle: a chop, as rotor blades make)
//   "highpass", "lowpass": param, Hz (one pole each)
//   "bandpass": {"freq": param Hz, "q": 0.5..30} (resonant)
//   "drive":   n (soft clip of this layer)
//   "crush":   {"bits": 1..16, "rate": Hz} (either or both)
//   "repeat":  {"count", "every": s, "jitter": s, "gainStep", "pitchStep": semitones,
//               "randomPitch": semitones, "randomGain": 0..1}: the layer played
//               again and again with fresh noise (rubble, crackle, bounces);
//               the pitch shifts move its filters too, so noise shifts as well
//   "seed":    noise seed; default: from the sound's name and the layer's place
//
// track (a tiny tracker):
//   "bpm": 40..300, "beatsPerBar": 4, "stepsPerBeat": 4, "swing": 0..0.5 (odd steps late),
//   "peak": 0..1 (0.8)
//   "instruments": { "name": {"layers": [layer, ...], "gain", "note", "echo", "drive"} }
//       Instrument layers follow the played note (at "ratio" times its frequency,
//       a param, 1) unless they give "freq"; a layer without "length" is held for
//       the note's length. "note" is what a plain hit plays ("A3" or MIDI 57).
//   "patterns": { "name": { "instrument": "steps", ... } }
//       Steps: one character each ("x...x..."), or tokens split by spaces
//       ("C2 . - Eb2"). "." rest, "-" hold the note before, "x" a hit, "X" an
//       accented hit, "o" a ghost hit, "C#3", "Eb2" a note ("!" after it
//       accents it), "A3+C4+E4" a chord. Every line is a whole number of bars.
//   "sequence": ["pattern" or ["pattern", ...] played together, ...]; the
//       whole sequence loops, and what rings past its end sounds at its start.

#include <string>
#include <string_view>

#include "engine/audio/SoundDesc.h"

namespace eng {

class AssetCatalog;
class AudioLibrary;
class ContentFiles;

class SoundLoader {
public:
    /// What a load did, for the start-up log and benchmarks.
    struct Stats {
        int sounds = 0;
        int tracks = 0;
        double renderSeconds = 0;  ///< wall time spent rendering
        double audioSeconds = 0;   ///< length of everything rendered
    };

    // Reading. Each throws SoundError naming the file, the sound and the field.
    /// Reads every *.json file of the content folder `folder`, in name order,
    /// and checks the set.
    static SoundSet ReadFolder(const ContentFiles& files, std::string_view folder);
    /// Adds one file's descriptions to `set`; `file` names it in messages.
    static void ReadText(std::string_view text, const std::string& file, SoundSet& set);
    /// Names unique, every listed key described, clip layers resolvable
    /// without cycles. ReadFolder calls it; call it after ReadText.
    static void Check(const SoundSet& set);

    /// Renders every sound and track into `library` and, when given, adds
    /// each name to `catalog` as a clip. Checks the set first.
    static Stats Render(const SoundSet& set, AudioLibrary& library, AssetCatalog* catalog);
    /// ReadFolder then Render.
    static Stats LoadFolder(const ContentFiles& files, std::string_view folder, AudioLibrary& library,
                            AssetCatalog* catalog);
    /// Like Render, but the clips get their names and lengths only, no
    /// samples: enough for the null backend (headless runs) in a fraction of
    /// the time. Lengths match the rendered ones to a sample.
    static Stats Describe(const SoundSet& set, AudioLibrary& library, AssetCatalog* catalog);
};

}  // namespace eng
