/*
 * Checks a road's set-up once, then keeps sending cars down it at random intervals. Start tests
 * what SpawnCar later uses without looking, then starts 出现车, which decides on each pass whether a
 * car comes. Each car gets a picture, its route and a pointer back to this spawner.
 */
#include "game/enemies/carSpawn.h"

#include <stdexcept>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/enemies/Car.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(carSpawn);

void carSpawn::Start() {
    const std::string who = "carSpawn on \"" + entity().Name() + "\": ";
    if (Carspng.empty()) throw std::runtime_error(who + "Carspng holds no car picture");
    if (!car) throw std::runtime_error(who + "no car template");
    // A template cannot be read without building it: build one and look.
    eng::Entity* probe = world().Instantiate(*car, &entity());
    // Both answers are taken before the probe is destroyed, and the throw comes after, so a bad
    // template leaves no stray car in the scene.
    const bool fit = probe->Get<Car>() && probe->Get<eng::Sprite>();
    world().Destroy(probe);
    if (!fit) throw std::runtime_error(who + "the car template needs a Sprite and a Car");
    if (!point1 || !point2 || !point3 || !point4) throw std::runtime_error(who + "point1..point4 must all be set");
    if (transform().ChildCount() < 4) throw std::runtime_error(who + "the first four children are the route; it has fewer");
    StartRoutine(出现车());
}

void carSpawn::Fields(eng::FieldTable& t) {
    t.Add("Carspng", Carspng);
    t.Add("car", car);
    t.Add("point1", point1);
    t.Add("point2", point2);
    t.Add("point3", point3);
    t.Add("point4", point4);
    t.Add("roadmans", roadmans);
}

bool carSpawn::WayFree() const {
    // The Ref of a destroyed road man tests false, so nobody has to take him off the list.
    for (const auto& r : roadmans)
        if (!r) return true;
    return false;
}

eng::Routine carSpawn::出现车() {
    for (;;) {
        const ::Player* player = DataBase::Player();
        if (DataBase::GameBegin && player && player->transform().Position().x < kEndX) SpawnCar();
        // The upper bound is exclusive for whole numbers, hence the + 1: Range(1, 8) gives 1 to 7.
        // The wait also follows a pass that sent no car.
        co_await eng::Seconds(static_cast<float>(world().Rng().Range(kMinWait, kMaxWait + 1)));
    }
}

void carSpawn::SpawnCar() {
    // Cars become children of the entity that holds the route markers, so the markers must stay
    // its first four children.
    eng::Entity* e = world().Instantiate(*car, &entity());
    e->transform().SetLocalScale({kFarScale, kFarScale, kFarScale});
    // Three pictures give an index of 0 to 2. Start has already refused an empty list.
    const auto pick = static_cast<size_t>(world().Rng().Range(0, static_cast<int>(Carspng.size())));
    if (auto* sprite = e->Get<eng::Sprite>()) sprite->image = Carspng[pick].name;
    e->transform().SetPosition(transform().Child(0)->transform().Position());

    Car* c = e->Get<Car>();
    // Order matters: the children fill stops 0 to 3 and point1 to point4 fill stops 4 to 7. The
    // route is complete before BeginMove starts.
    for (int i = 0; i < 4; ++i) c->points.push_back(transform().Child(i)->transform().Position());
    for (const auto* p : {&point1, &point2, &point3, &point4}) c->points.push_back((*p)->transform().Position());
    c->StartRoutine(c->BeginMove());
    c->CarSpawn = this;
}
