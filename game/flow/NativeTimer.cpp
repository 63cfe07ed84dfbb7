/*
 * Runs a timer that renews itself: Start schedules Show by name, and each Show schedules the next,
 * under the name that Messages binds to the method.
 */
#include "game/flow/NativeTimer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/flow/ADManager.h"

BRAWL_COMPONENT(NativeTimer);

void NativeTimer::Start() {
    // The flag is static, so it outlasts any one entity; returning here keeps a duplicate from
    // scheduling adverts.
    if (existTimer) {
        world().Destroy(&entity());
        return;
    }
    existTimer = true;
    world().KeepAcrossLoads(&entity());
    Invoke("Show", static_cast<float>(interval));
}

void NativeTimer::Show() {
    ADManager::ShowAD(world(), ADName::AutoAD);
    if (popPanelTemplate) {
        // When the ref yields nothing, as on the first Show, a new panel is made and remembered.
        if (eng::Entity* panel = panelShowing.Get())
            panel->SetActive(true);
        else
            panelShowing = world().Instantiate(*popPanelTemplate);
    }
    Invoke("Show", static_cast<float>(interval));
}

void NativeTimer::Fields(eng::FieldTable& t) {
    t.Add("interval", interval);
    t.Add("popPanelTemplate", popPanelTemplate);
}

void NativeTimer::Messages(eng::MessageTable& t) { t.On("Show", &NativeTimer::Show); }
