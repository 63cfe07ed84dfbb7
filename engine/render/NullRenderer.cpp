/*
 * Turns down every screenshot request, overwriting the caller's error text and touching no file.
 */
#include "engine/render/NullRenderer.h"

namespace eng {

bool NullRenderer::SaveScreenshot(const std::string& file, std::string& error) {
    error = "the null renderer has no pixels to save to '" + file + "'";
    return false;
}

}  // namespace eng
