#pragma once
// Asks the host for an advert every `interval` seconds of game time, for the
// whole run of the application, optionally popping up a panel each time. The
// first timer to start survives every scene load; any later one (the copy in
// a reloaded scene) removes itself at start. Put it on a root entity of its
// own: surviving loads keeps its whole root.
//
// Scene fields: interval (seconds), popPanelTemplate (optional).

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

class NativeTimer : public eng::Behaviour {
public:
    /// A timer is alive in this run; never cleared but by Reset.
    static inline bool existTimer = false;

    int interval = 30;                          ///< seconds of game time between adverts
    eng::TemplateRef popPanelTemplate = nullptr;  ///< shown with each advert, if set

    /// Advert AutoAD, the panel, and the next Show in `interval` seconds.
    void Show();
    /// Forgets the living timer (a fresh run; tests).
    static void Reset() { existTimer = false; }

    void Start() override;
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;

private:
    eng::Ref<eng::Entity> panelShowing;  ///< the panel made by the first Show, reused
};
