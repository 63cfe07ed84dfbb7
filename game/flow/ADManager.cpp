#include "game/flow/ADManager.h"

#include <string>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"

BRAWL_COMPONENT(ADManager);

void ADManager::ShowAD(eng::World& world, ADName adName, Action callBack) {
    if (adName == ADName::None) return;
    if (!instance) CreateInstance(world);
    currentAD = adName;
    SetCallBack(adName, std::move(callBack));
    // The bridge swallows whatever the host throws: an advert must never stop the game.
    world.Bridge().CallHost(std::string(ToString(adName)));
}

ADManager* ADManager::Instance(eng::World& world) {
    if (instance) return instance.Get();
    ADManager* found = nullptr;
    world.ForEachEntity([&](eng::Entity& e) {
        if (!found && !e.IsDestroying()) found = e.Get<ADManager>();
    });
    if (found) {
        instance = found;
        return found;
    }
    CreateInstance(world);
    return instance.Get();
}

ADManager::CallBackTable& ADManager::CallBackDictionary() {
    if (!callBackDictionary) InitCallBacks();
    return *callBackDictionary;
}

void ADManager::CreateInstance(eng::World& world) {
    eng::Entity* e = world.CreateEntity(kEntityName);
    // At once, not at its start: a load already requested this frame must not take it.
    world.KeepAcrossLoads(e);
    instance = e->Add<ADManager>();
    InitCallBacks();
}

void ADManager::InitCallBacks() {
    CallBackTable table;
    for (ADName name : kAllADNames) table[name] = nullptr;
    callBackDictionary = std::move(table);
}

void ADManager::Reset() {
    instance = nullptr;
    currentAD = ADName::None;
    callBackDictionary.reset();
}

void ADManager::SetCallBack(ADName adName, Action callBack) { CallBackDictionary()[adName] = std::move(callBack); }

void ADManager::Video_CallBack() {
    // A copy: the action may ask for the next advert and replace its own entry.
    const Action action = CallBackDictionary()[currentAD];
    if (action) action();
}

void ADManager::Awake() {
    if (!instance) instance = this;
}

void ADManager::Start() {
    // One bridge per run: a copy that a scene brings along is not the instance
    // and goes with its scene instead of piling up across loads.
    if (instance.Get() == this) world().KeepAcrossLoads(&entity());
    // Only when absent: the request that made this bridge has already stored
    // its reward, and rebuilding here would throw it away.
    if (!callBackDictionary) InitCallBacks();
}

void ADManager::Messages(eng::MessageTable& t) { t.On(kCallBackOperation, &ADManager::Video_CallBack); }
