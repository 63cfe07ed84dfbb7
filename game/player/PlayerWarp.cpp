#include "game/player/PlayerWarp.h"

#include "engine/scene/Entity.h"
#include "game/player/DepthBand.h"
#include "game/player/Player.h"

bool PlayerWarp::Apply() {
    if (done_) return true;
    Player* p = Player::instance.Get();
    if (!p) return false;
    Place(*p, x_);
    done_ = true;
    return true;
}

void PlayerWarp::Place(Player& player, float x) {
    eng::Transform& t = player.transform();
    const eng::Vec3 p = t.Position();
    const float y = DepthBand::Clamp(p.y);
    // Depth placement keeps z at half of y; move z with y so the drawing order is right at once.
    t.SetPosition({x, y, p.z + (y - p.y) * 0.5f});
    if (!player.Sky()) player.Ground_y = y;
}
