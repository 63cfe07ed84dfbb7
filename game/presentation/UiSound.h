#pragma once
// The interface's two sounds, heard over whatever plays: a button pressed,
// and a panel or screen opening. They go straight to the sound service (the
// start page has no AudioCenter) and play at time scale 0 too.

class UiSound {
public:
    static constexpr const char* kClick = "ui_click";
    static constexpr const char* kOpen = "ui_open";

    static void Click();
    static void Open();
};
