/*
 * Start either wires a click to the world's quit request or, in Android builds, deactivates the
 * whole entity.
 */
#include "game/flow/QuitBtn.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

BRAWL_COMPONENT(QuitBtn);

void QuitBtn::Start() {
#ifdef __ANDROID__
    entity().SetActive(false);
#else
    if (auto* button = entity().Get<eng::Button>()) button->OnClick().Add([this] { world().RequestQuit(); });
#endif
}
