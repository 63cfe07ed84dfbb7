#pragma once
// The static facade every behaviour reaches shared state through: the four
// global flags and the registry of the running stage. The flags live for the
// whole run; only the restart action clears them (Reset).
//
// Every accessor answers safely while no registry is registered (between a
// restart's reset and the end of that frame): none, 0 or an empty list.

#include <map>
#include <string>
#include <vector>

#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

class DataCenter;
class Player;
class AudioCenter;
class MapCenter;

namespace eng {
class Entity;
class Slider;
}  // namespace eng

class DataBase {
public:
    DataBase() = delete;

    using EntityList = std::vector<eng::Ref<eng::Entity>>;
    using FxCatalogue = std::map<std::string, eng::TemplateRef, std::less<>>;

    // Global flags
    static inline bool GameBegin = false;  ///< the stage is running (set by the player's start)
    static inline bool Playerdie = false;  ///< the player's health reached 0
    static inline bool boss = false;       ///< the boss has been revealed
    static inline bool bossdie = false;    ///< the boss's health reached 0
    /// The registry of the running stage; none until a stage registers one.
    static inline eng::Ref<DataCenter> DC;

    /// Clears the four flags and DC (the restart action, and tests).
    static void Reset();

    // Health bars, 0..1 as the sliders keep them. Looked up by the entity names
    // "HealthBar" and "NormalBar" when the cache is empty or destroyed.
    static float PlayerHealthBar();
    static void PlayerHealthBar(float value);
    static float NormalBar();
    static void NormalBar(float value);

    // Cached behaviours; a get looks the entity up by name ("AudioCenter",
    // "Player", "MapCenter") when the cache is none. Setting stores directly,
    // and storing none makes the next get look again.
    static ::AudioCenter* AudioCenter();
    static void AudioCenter(::AudioCenter* value);
    static ::Player* Player();
    static void Player(::Player* value);
    static ::MapCenter* MapCenter();
    static void MapCenter(::MapCenter* value);

    // The registry's lists, by reference. Without a registry these are an
    // empty scratch list, emptied on every call.
    static EntityList& CanInteractive();
    static void CanInteractive(EntityList value);
    static EntityList& AllEnemy();
    static void AllEnemy(EntityList value);
    static FxCatalogue& AllFx();
    static void AllFx(FxCatalogue value);
};
