#pragma once
// The renderer's fonts: DejaVu Sans and Sans Bold (Debian's fonts-dejavu-core),
// opened per pixel size on first use. Says once when they are missing; texts
// are then not drawn.

#include <map>
#include <utility>

#include "engine/render/DrawCommands.h"

struct SDL_Surface;

namespace eng {

class SdlFonts {
public:
    SdlFonts();   // starts SDL_ttf
    ~SdlFonts();  // closes the fonts and stops SDL_ttf
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    /// Font size of a text, pixels; below 4 it is not drawn.
    static int PixelSize(const TextDraw& t);
    /// Width a text wraps at, pixels; 0 when it does not wrap.
    static int WrapWidth(const TextDraw& t);
    /// Where a block of `w` x `h` pixels sits in the text's box (top-left corner, output pixels).
    static Vec2 Place(const TextDraw& t, int w, int h);

    /// The text in white (its colour is a colour mod at drawing), lines aligned as
    /// it asks; nullptr when there is nothing to draw or no font. The caller frees it.
    SDL_Surface* Render(const TextDraw& t);
    /// The text's size on one line, pixels; false without a font.
    bool Measure(const TextDraw& t, int& w, int& h);

private:
    void* Font(int px, bool bold);  // TTF_Font

    std::map<std::pair<int, bool>, void*> fonts_;  // by pixel size and boldness
    bool started_ = false;
    bool missing_ = false;
};

}  // namespace eng
