/*
 * Start attaches a click handler to the entity's button that plays the click sound and then loads
 * whatever scene loadScene names at the moment of the click.
 */
#include "game/flow/LoadSceneBtn.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/presentation/UiSound.h"

BRAWL_COMPONENT(LoadSceneBtn);

void LoadSceneBtn::Start() {
    if (auto* button = entity().Get<eng::Button>())
        button->OnClick().Add([this] {
            UiSound::Click();
            world().LoadScene(loadScene);
        });
}

void LoadSceneBtn::Fields(eng::FieldTable& t) { t.AddAsset("loadScene", eng::FieldKind::Scene, loadScene); }
