#pragma once
// What the SDL renderer and its layers draw into, shared by them: the SDL
// objects, the fonts and picture baker, the frame count and the stage's view.
// Kept out of the public renderer header, so only the renderer's own files see SDL.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/render/ArtBaker.h"
#include "engine/render/Color.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/SoftwareCopy.h"
#include "engine/render/TriangleRaster.h"
#include "engine/ui/UiRect.h"

namespace eng {

struct SdlTarget {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  ///< off-screen only
    SDL_Window* window = nullptr;    ///< not owned
    bool software = false;
    Uint32 outputFormat = SDL_PIXELFORMAT_ARGB8888;  ///< of the pixels drawn into (software)
    SdlFonts fonts;
    ArtBaker baker{fonts};
    std::unique_ptr<WorkerPool> pool;  ///< fills big pictures' bands beside the drawing thread (software)
    /// A baker for each of the pool's threads (0: the drawing thread's), for pictures
    /// baked apart on them; its buffers are kept for the next ones.
    std::vector<std::unique_ptr<ArtBaker>> threadBakers;
    uint64_t frame = 0;     ///< frames drawn so far, this one included
    UiRect view;            ///< the stage's part of the output, pixels
    bool ownCopies = true;  ///< copies of pictures into a software frame made by SoftwareCopy, not SDL
    uint64_t ownCopied = 0;  ///< copies it made
    CopyQueue copies;        ///< its copies waiting to be carried out (FlushCopies)
    PixelRect viewPixels;   ///< and in whole pixels

    /// Textures of texts, by what decides their pixels; those not drawn for a while go.
    struct Text {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Text> texts;
    std::vector<SDL_Vertex> vertices, directVertices;  // reused from frame to frame

    SdlTarget() = default;
    SdlTarget(const SdlTarget&) = delete;
    SdlTarget& operator=(const SdlTarget&) = delete;
    ~SdlTarget() {
        DropTexts();  // textures go before their renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    /// Starts `helpers` threads for pictures' bands, tiles and bakes, and their bakers.
    void StartHelpers(int helpers) {
        pool = std::make_unique<WorkerPool>(helpers);
        baker.SetPool(pool.get());
        threadBakers.clear();
        for (int i = 0; i <= pool->Helpers(); ++i) threadBakers.push_back(std::make_unique<ArtBaker>(fonts));
    }

    int Width() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return w;
    }
    int Height() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return h;
    }
    /// What a text's texture is kept under.
    static std::string TextKey(const TextDraw& t) {
        return t.text + '\x1f' + std::to_string(SdlFonts::PixelSize(t)) + (t.bold ? "b" : "r") +
               std::to_string(SdlFonts::WrapWidth(t)) + ":" + std::to_string(static_cast<int>(t.align));
    }
    void DropTexts() {
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
        texts.clear();
    }
};

// Pixel arithmetic stays within the raster's reach, whatever the content's scale.
/// `v` / `d` rounded down.
inline int FloorDiv(float v, int d) { return TriangleRaster::Pixel(v / static_cast<float>(d)); }
/// `v` to the nearest whole pixel.
inline long Round(float v) { return std::lround(TriangleRaster::Clamp(v)); }

/// Raw bytes of keys, appended.
struct KeyWriter {
    std::string& s;
    template <class T>
    KeyWriter& operator()(const T& v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        s.append(b, sizeof(T));
        return *this;
    }
};

}  // namespace eng
