#pragma once
// Pictures the renderer keeps between frames (SDL textures), by key, the
// least recently drawn first out: Trim gives textures back until the kept
// bytes are within a budget, sparing those drawn in the current frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Texture;

namespace eng {

class TextureCache {
public:
    struct Item {
        SDL_Texture* texture = nullptr;  ///< owned; nullptr for a picture with nothing in it
        int x = 0, y = 0;                ///< the picture's top-left corner, pixels from where it is anchored
        int w = 0, h = 0;                ///< pixels
        bool opaque = false;             ///< every pixel covered: copied without blending
        uint64_t opaqueCells = 0;        ///< cells (see ArtBaker::kCell) wholly covered, for pictures that tell them
        uint64_t emptyCells = 0;         ///< cells with nothing in them
        size_t bytes = 0;                ///< what it costs to keep
        uint64_t drawnAt = 0;            ///< the frame it was last drawn in
        uint64_t id = 0;                 ///< set by Put: never the same for two pictures
    };

    TextureCache() = default;
    ~TextureCache();  // destroys the textures: before their renderer
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The item for `key`, marked as drawn in `frame`; nullptr when there is none.
    Item* Use(const std::string& key, uint64_t frame);
    /// Whether `key` is kept (without marking it).
    bool Has(const std::string& key) const { return index_.count(key) != 0; }
    /// Keeps `item` under `key` (replacing one there) as the most recent.
    Item& Put(const std::string& key, Item item);
    /// Gives back the least recently drawn items until at most `budget` bytes
    /// are kept, sparing those drawn in `frame`.
    void Trim(size_t budget, uint64_t frame);
    /// Gives back every item whose key `drop` picks.
    void EraseIf(const std::function<bool(const std::string&)>& drop);
    /// Gives back everything.
    void Clear();

    size_t Bytes() const { return bytes_; }
    size_t Count() const { return order_.size(); }

    /// Bytes of a `w` x `h` picture.
    static size_t BytesOf(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 96; }

private:
    using Order = std::list<std::pair<std::string, Item>>;  // most recent first
    void Erase(Order::iterator it);

    Order order_;
    std::unordered_map<std::string, Order::iterator> index_;
    size_t bytes_ = 0;
    uint64_t nextId_ = 1;
};

}  // namespace eng
