#pragma once
// A list of listeners a widget tells about something (a click, a new value).
// Listeners may add or remove listeners while being told; the change applies
// from the next time.

#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns a handle for Remove.
    int Add(Listener fn) {
        listeners_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    void Remove(int handle) {
        std::erase_if(listeners_, [handle](auto& l) { return l.first == handle; });
    }
    void Clear() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }

    /// Tells every listener, in the order they were added.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace eng
