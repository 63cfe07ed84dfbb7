#pragma once
// A click by entity name that cannot be carried out: no active button has
// that name, or several do. The runner adds the script line and frame.

#include <stdexcept>
#include <string>

namespace eng {

class UiClickError : public std::runtime_error {
public:
    UiClickError(const std::string& name, int activeCount)
        : std::runtime_error(activeCount == 0
                                 ? "no active button is named '" + name + "'"
                                 : std::to_string(activeCount) + " active buttons are named '" + name + "'"),
          name_(name),
          activeCount_(activeCount) {}

    const std::string& Name() const { return name_; }
    /// How many active buttons had the name: 0, or 2 and more.
    int ActiveCount() const { return activeCount_; }

private:
    std::string name_;
    int activeCount_;
};

}  // namespace eng
