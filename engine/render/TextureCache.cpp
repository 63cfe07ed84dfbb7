/*
 * Keeps textures in a list with the latest used in front, a map from key to list node, and a
 * running byte total. Removals go through Erase, which updates all three and destroys the texture.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

namespace eng {

TextureCache::~TextureCache() { Clear(); }

TextureCache::Item* TextureCache::Use(const std::string& key, uint64_t frame) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator held in index_ stays valid.
    order_.splice(order_.begin(), order_, it->second);
    Item& item = it->second->second;
    item.drawnAt = frame;
    return &item;
}

TextureCache::Item& TextureCache::Put(const std::string& key, Item item) {
    if (auto it = index_.find(key); it != index_.end()) Erase(it->second);
    item.id = nextId_++;
    order_.emplace_front(key, item);
    index_[key] = order_.begin();
    bytes_ += item.bytes;
    return order_.front().second;
}

void TextureCache::Trim(size_t budget, uint64_t frame) {
    while (bytes_ > budget && !order_.empty()) {
        auto last = std::prev(order_.end());
        // Everything older has gone; what is left is on screen now.
        if (last->second.drawnAt >= frame) break;
        Erase(last);
    }
}

void TextureCache::EraseIf(const std::function<bool(const std::string&)>& drop) {
    for (auto it = order_.begin(); it != order_.end();) {
        // Taken before the drop, because Erase invalidates the iterator.
        const auto next = std::next(it);
        if (drop(it->first)) Erase(it);
        it = next;
    }
}

void TextureCache::Clear() {
    while (!order_.empty()) Erase(order_.begin());
}

void TextureCache::Erase(Order::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    // The index goes first: the key is read from the list node that the next line destroys.
    index_.erase(it->first);
    order_.erase(it);
}

}  // namespace eng
