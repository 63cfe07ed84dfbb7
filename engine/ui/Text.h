#pragma once
// A text label drawn in its rect.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"

namespace eng {

/// Where the text sits in its rect.
enum class TextAlign : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Behaviour {
public:
    std::string text;
    int fontSize = 24;              ///< reference pixels (scaled with the UI)
    Color color = Color::White();
    /// One of the TextAlign names ("TopLeft" ... "BottomRight"); content writes it as text.
    std::string alignment = "Center";

    /// The parsed alignment; Center for a name that is not one.
    TextAlign Alignment() const { return ParseAlignment(alignment).value_or(TextAlign::Center); }
    /// A TextAlign from its name; nullopt when it is not one (for content checks).
    static std::optional<TextAlign> ParseAlignment(std::string_view name);

    void Fields(FieldTable& t) override;
};

}  // namespace eng
