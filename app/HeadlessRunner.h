#pragma once
// The headless loop: fixed 1/60 s frames, no window, no audio device. Frames
// asked for with --screenshot (every frame with --stats) are drawn off-screen
// with the software renderer.

class App;
struct Options;

/// Runs `app` (already initialised) to the end; the exit status.
int RunHeadless(App& app, const Options& options);
