#pragma once
// What an entity draws: an image of the art atlas, tinted, maybe mirrored,
// ordered within its depth, with the material float "_Fade" the shader reads.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"

namespace eng {

class Sprite : public Behaviour {
public:
    std::string image;       ///< art name; empty draws nothing
    Color color;             ///< tint and alpha
    bool flipX = false;      ///< mirrored horizontally
    int sortingOrder = 0;    ///< larger draws later within the same depth

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    /// A material float; "_Fade" reads 1 until set.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);

    /// Game time (seconds) when the sprite woke; effects animate over their age from it.
    double WokeAt() const { return wokeAt_; }

    void Awake() override;
    void Fields(FieldTable& t) override;

private:
    struct MaterialFloat {
        std::string name;
        float value;
    };
    std::vector<MaterialFloat> floats_{{"_Fade", 1.0f}};
    double wokeAt_ = 0;
};

}  // namespace eng
