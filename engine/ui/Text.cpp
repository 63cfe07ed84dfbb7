/*
 * Registers the label's fields and turns alignment names into TextAlign values.
 */
#include "engine/ui/Text.h"

#include <array>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace eng {

BRAWL_COMPONENT(Text);

std::optional<TextAlign> Text::ParseAlignment(std::string_view name) {
    // The order must match TextAlign, because the index is cast to the enum: "Center" is at 4, as
    // is TextAlign::Center. Names match exactly, case included.
    static constexpr std::array<std::string_view, 9> kNames{
        "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<TextAlign>(i);
    return std::nullopt;
}

void Text::Fields(FieldTable& t) {
    t.Add("text", text);
    t.Add("fontSize", fontSize);
    t.Within(1, 400);  // pixels at 720 high
    t.Add("color", color);
    t.Add("alignment", alignment);
}

}  // namespace eng
