#pragma once
// The registry of the running stage: the fighters that can be hit, the props
// that can be picked up, the ball-game players, the effect catalogue, the
// dressing sprites, the game clock and the cached references the facade
// hands out. It registers itself in DataBase::DC when its entity wakes,
// before any behaviour of the scene starts.
//
// Scene fields: "flymotor", "Players" (entity paths), "AllHat", "AllCloth"
// (images), "allFx" (templates), "audiocenter", "PlayerHealthBar",
// "NormalBar", "MapCenter" (entity paths, optional).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"
#include "game/world/DataBase.h"

class DataCenter : public eng::Behaviour {
public:
    using EntityList = DataBase::EntityList;
    using NameList = std::vector<std::string>;

    DataCenter();

    // State, in declaration order
    int Gametime = 0;   ///< game clock, whole seconds of scaled time plus one
    int flymotor = 2;   ///< flying motorbikes still to destroy before the sword comes
    EntityList Players;  ///< ball-game players the basketball is passed among
    std::vector<eng::ImageRef> AllHat;    ///< hat sprites for dressing ordinary enemies
    std::vector<eng::ImageRef> AllCloth;  ///< cloth sprites for dressing ordinary enemies
    EntityList allEnemy;        ///< every fighter that can be hit, the player included
    EntityList canInteractive;  ///< props that can be picked up
    std::vector<eng::TemplateRef> allFx;  ///< effect templates the catalogue is built from
    DataBase::FxCatalogue AllFx;          ///< the effect catalogue, by template name
    eng::Ref<::AudioCenter> audiocenter;
    eng::Ref<eng::Slider> PlayerHealthBar;
    eng::Ref<eng::Slider> NormalBar;
    eng::Ref<::MapCenter> MapCenter;
    eng::Ref<::Player> player;

    // Lifecycle
    /// Registers in DataBase::DC, builds AllFx (throws std::runtime_error on a
    /// duplicate template name) and starts the clock.
    void Awake() override;
    void Fields(eng::FieldTable& t) override;

    /// The game clock: +1 at once, then +1 per second of game time.
    eng::Routine 计时();

    // Effects
    /// Spawns the catalogue entry `Fxname`; nullptr when the catalogue lacks it.
    eng::Entity* SpawnFx(std::string_view Fxname, eng::Vec3 pos, float SurviveTime);
    /// Instantiates `Fx` at `pos` (world units) with one random scale offset in
    /// [-0.5, 0.5] added to all three axes, destroyed `SurviveTime` seconds later.
    eng::Entity* SpawnFx(const eng::Template* Fx, eng::Vec3 pos, float SurviveTime);

    /// A cloth then a hat, each drawn from [0, count - 1): the last sprite of
    /// each list is never chosen. Empty lists give an empty image.
    std::vector<eng::ImageRef> GetClothAndHat();

    // Proximity queries. Results keep the scanned list's order, are new on every
    // call, and skip candidates whose name contains any string of `excludename`.
    /// Fighters within `distance` in x and in the depth band of `center` (see the .cpp).
    std::vector<eng::Entity*> GetNearestEnemies(eng::Vec3 center, float distance,
                                                const NameList& excludename = {}) const;
    /// Fighters within `distance` (3D, inclusive).
    std::vector<eng::Entity*> GetNearestEnemiesRange(eng::Vec3 center, float distance,
                                                     const NameList& excludename = {}) const;
    /// Props within `distance` (3D, inclusive).
    std::vector<eng::Entity*> GetNearestInteractivies(eng::Vec3 center, float distance,
                                                      const NameList& excludename = {}) const;
    /// The nearest fighter, seeded with the first of the list; no range applied.
    eng::Entity* GetNearestEnemy(eng::Vec3 center, float distance, const NameList& excludename = {}) const;
    /// The nearest prop strictly within `distance`, seeded with the first of the
    /// list; none when the result lies beyond `distance`.
    eng::Entity* GetNearestInteractive(eng::Vec3 center, float distance, const NameList& excludename = {}) const;

    /// Whether `name` contains any of `excludename` (an empty string matches all).
    static bool Excluded(std::string_view name, const NameList& excludename);
};
