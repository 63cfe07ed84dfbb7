#pragma once
// The windowed loop: the game in a window, played with keyboard, gamepad,
// touch and mouse. Real time drives it (clamped per frame), except with
// --input, where each frame is a fixed 1/60 s and the script's keys and
// clicks are pushed as SDL events, so they travel the same path as a
// player's: a script plays the same in a window as headless.

class App;
struct Options;

/// Runs `app` (already initialised) in a window until it is closed or the
/// run is over; the exit status (2 when no window can be opened).
int RunWindow(App& app, const Options& options);
