#pragma once
// The bridge to the host's adverts. The game asks for an advert by name; the
// bridge calls the host method of that name and, when the host reports back
// (Video_CallBack on the entity "ADManager"), runs the action registered with
// the latest request. Its state is process-wide and outlives every scene: one
// bridge entity serves the whole run and is made on the first request.

#include <functional>
#include <map>
#include <optional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/flow/ADName.h"

namespace eng {
class World;
}  // namespace eng

class ADManager : public eng::Behaviour {
public:
    /// What runs when an advert completes; empty for none.
    using Action = std::function<void()>;
    using CallBackTable = std::map<ADName, Action>;

    /// Where the host sends its completion report: this entity, this operation.
    static constexpr const char* kEntityName = "ADManager";
    static constexpr const char* kCallBackOperation = "Video_CallBack";

    // Process-wide state
    static inline eng::Ref<ADManager> instance;     ///< the one bridge; none until the first request
    static inline ADName currentAD = ADName::None;  ///< the latest request
    /// The action of each name; absent until first needed.
    static inline std::optional<CallBackTable> callBackDictionary;

    /// Asks the host for `adName` and keeps `callBack` for its completion.
    /// None asks for nothing. Makes the bridge in `world` if there is none.
    static void ShowAD(eng::World& world, ADName adName, Action callBack = {});

    /// The existing bridge, else one found in `world`, else a new one.
    static ADManager* Instance(eng::World& world);
    static ADName CurrentAD() { return currentAD; }
    /// The table, built first if absent.
    static CallBackTable& CallBackDictionary();
    /// A new entity "ADManager" with a bridge, made the instance; the table is built anew.
    static void CreateInstance(eng::World& world);
    /// Replaces the table by one that maps every name to no action.
    static void InitCallBacks();
    /// Forgets the bridge, the latest request and the table (a fresh run; tests).
    static void Reset();

    /// The host's completion report: runs the action of the latest request, if any.
    void Video_CallBack();

    void Awake() override;  ///< becomes the instance when there is none
    void Start() override;  ///< the instance survives loads; builds the table if absent
    void Messages(eng::MessageTable& t) override;

private:
    static void SetCallBack(ADName adName, Action callBack);
};
