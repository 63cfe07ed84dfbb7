#pragma once
// The --warp debug jump: once the player exists it is put at a chosen x along
// the street, on its depth band, once per run. The runner calls Apply after
// every frame until it reports done.

class Player;

class PlayerWarp {
public:
    explicit PlayerWarp(float x) : x_(x) {}

    /// Places the running player (Player::instance) if there is one and it
    /// has not been placed yet. True once the player has been placed.
    bool Apply();
    bool Done() const { return done_; }
    float X() const { return x_; }

    /// Puts `player` at x `x`, its y pulled inside the depth band.
    static void Place(Player& player, float x);

private:
    float x_;
    bool done_ = false;
};
