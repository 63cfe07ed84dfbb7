/*
 * Passes reads and writes of shared state on to the registry held in DC. Sliders and behaviours go
 * through Lookup, which fills the registry's own cached references, so a new registry starts with
 * its own. Lists are handed out by reference. Without a registry, reads give a neutral value and
 * writes are dropped.
 */
#include "game/world/DataBase.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataCenter.h"
#include "game/world/MapCenter.h"

namespace {

// The registry, or nullptr while none is registered.
DataCenter* Registry() { return DataBase::DC.Get(); }

// The cached behaviour, looked up again by entity name once it is none.
template <class T>
T* Lookup(eng::Ref<T>& cache, const char* entityName) {
    // A destroyed target makes the reference test false, so a stale cache falls through to a new
    // search.
    if (cache) return cache.Get();
    DataCenter* dc = Registry();
    if (!dc) return nullptr;
    eng::Entity* e = dc->world().Find(entityName);
    // A miss, or an entity without a T, stores none; every later call then searches by name again
    // until one turns up.
    cache = e ? e->Get<T>() : nullptr;
    return cache.Get();
}

// Stands in for the registry's lists while none is registered; emptied on every
// call so nothing written there is ever seen again.
template <class T>
T& Scratch() {
    // One object per type, not per accessor: without a registry CanInteractive() and AllEnemy()
    // return the same list, and calling either empties it for the other.
    static T scratch;
    scratch.clear();
    return scratch;
}

}  // namespace

// Only detaches the registry; the DataCenter and its lists are left as they are. The accessors
// then give their neutral values until a DataCenter wakes and registers itself.
void DataBase::Reset() {
    GameBegin = false;
    Playerdie = false;
    boss = false;
    bossdie = false;
    DC = nullptr;
}

// A result of 0 can mean an empty bar or no slider at all; callers cannot tell the two apart.
float DataBase::PlayerHealthBar() {
    DataCenter* dc = Registry();
    eng::Slider* s = dc ? Lookup(dc->PlayerHealthBar, "HealthBar") : nullptr;
    return s ? s->Value() : 0.0f;
}

// Searches as the getter does, so a write may be the call that first finds the slider.
void DataBase::PlayerHealthBar(float value) {
    DataCenter* dc = Registry();
    if (eng::Slider* s = dc ? Lookup(dc->PlayerHealthBar, "HealthBar") : nullptr) s->SetValue(value);
}

float DataBase::NormalBar() {
    DataCenter* dc = Registry();
    eng::Slider* s = dc ? Lookup(dc->NormalBar, "NormalBar") : nullptr;
    return s ? s->Value() : 0.0f;
}

void DataBase::NormalBar(float value) {
    DataCenter* dc = Registry();
    if (eng::Slider* s = dc ? Lookup(dc->NormalBar, "NormalBar") : nullptr) s->SetValue(value);
}

::AudioCenter* DataBase::AudioCenter() {
    DataCenter* dc = Registry();
    return dc ? Lookup(dc->audiocenter, "AudioCenter") : nullptr;
}

// The leading :: names the class, since inside DataBase the bare name means these accessors.
void DataBase::AudioCenter(::AudioCenter* value) {
    if (DataCenter* dc = Registry()) dc->audiocenter = value;
}

::Player* DataBase::Player() {
    DataCenter* dc = Registry();
    return dc ? Lookup(dc->player, "Player") : nullptr;
}

// Takes the pointer without comparing it with the entity named "Player", so whatever is stored
// here wins over the lookup while it lives.
void DataBase::Player(::Player* value) {
    if (DataCenter* dc = Registry()) dc->player = value;
}

::MapCenter* DataBase::MapCenter() {
    DataCenter* dc = Registry();
    return dc ? Lookup(dc->MapCenter, "MapCenter") : nullptr;
}

void DataBase::MapCenter(::MapCenter* value) {
    if (DataCenter* dc = Registry()) dc->MapCenter = value;
}

DataBase::EntityList& DataBase::CanInteractive() {
    DataCenter* dc = Registry();
    // With a registry this is the live list, so changes made through the reference are seen by all
    // users, and the reference must not be kept beyond the registry's life.
    return dc ? dc->canInteractive : Scratch<EntityList>();
}

// Replaces the whole list; the argument is the function's own copy, so it can be moved from.
void DataBase::CanInteractive(EntityList value) {
    if (DataCenter* dc = Registry()) dc->canInteractive = std::move(value);
}

DataBase::EntityList& DataBase::AllEnemy() {
    DataCenter* dc = Registry();
    return dc ? dc->allEnemy : Scratch<EntityList>();
}

void DataBase::AllEnemy(EntityList value) {
    if (DataCenter* dc = Registry()) dc->allEnemy = std::move(value);
}

DataBase::FxCatalogue& DataBase::AllFx() {
    DataCenter* dc = Registry();
    // The catalogue keyed by template name that DataCenter fills in Awake, not its scene list
    // allFx.
    return dc ? dc->AllFx : Scratch<FxCatalogue>();
}

void DataBase::AllFx(FxCatalogue value) {
    if (DataCenter* dc = Registry()) dc->AllFx = std::move(value);
}
