// Key and pad bindings: what drives which action, refusals, the store and
// the keyboard capture.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Bindings.h"
#include "engine/input/KeyboardInput.h"
#include "engine/input/SdlEvent.h"
#include "engine/store/SettingStore.h"
#include "tests/support/SdlEvents.h"

using eng::Action;
using eng::Bindings;
using eng::Device;

TEST(Bindings, BindingReplacesTheDefaultsAndRefusesAKeyInUse) {
    Bindings b;
    // D drives Move right by default. A refusal comes back as text and leaves the codes as they
    // were; an empty text means the key was bound.
    EXPECT_EQ(b.Bind(Device::Keyboard, Action::Left, SDL_SCANCODE_D), "D is already Move right");
    EXPECT_EQ(b.Codes(Device::Keyboard, Action::Left), (std::vector<int>{SDL_SCANCODE_LEFT, SDL_SCANCODE_A}));
    EXPECT_EQ(b.Bind(Device::Keyboard, Action::Left, SDL_SCANCODE_A), "") << "its own key is no conflict";
    // The one chosen key takes the place of both defaults, so the left arrow now drives nothing.
    EXPECT_EQ(b.Codes(Device::Keyboard, Action::Left), std::vector<int>{SDL_SCANCODE_A});
    EXPECT_EQ(b.ActionOf(Device::Keyboard, SDL_SCANCODE_LEFT), std::nullopt);
    // 999 is no SDL controller button, so it is refused although no other action uses it.
    EXPECT_EQ(b.Bind(Device::Pad, Action::Mute, 999), "That cannot be bound");
    b.ResetDefaults();
    EXPECT_TRUE(b.IsDefault(Device::Keyboard, Action::Left));
}

TEST(Bindings, StoreKeepsOnlyWhatChangedAndDistrustsDuplicates) {
    eng::SettingStore store;
    Bindings b;
    ASSERT_EQ(b.Bind(Device::Keyboard, Action::Attack1, SDL_SCANCODE_U), "");
    ASSERT_EQ(b.Bind(Device::Pad, Action::Shield, SDL_CONTROLLER_BUTTON_BACK), "");
    b.Save(store);
    EXPECT_EQ(store.GetInt("Bind.Key.Attack1", -1), SDL_SCANCODE_U);
    EXPECT_EQ(store.GetInt("Bind.Pad.Shield", -1), SDL_CONTROLLER_BUTTON_BACK);
    // An action still on its defaults gets no entry in the store.
    EXPECT_FALSE(store.HasKey("Bind.Key.Left"));

    Bindings loaded;
    loaded.Load(store);
    EXPECT_EQ(loaded.Codes(Device::Keyboard, Action::Attack1), std::vector<int>{SDL_SCANCODE_U});
    EXPECT_EQ(loaded.ActionOf(Device::Pad, SDL_CONTROLLER_BUTTON_BACK), Action::Shield);

    // Swapped by hand is fine; two actions on one key is not.
    store.SetInt("Bind.Key.Attack1", SDL_SCANCODE_K);
    store.SetInt("Bind.Key.Attack2", SDL_SCANCODE_J);
    // Loads into the same object again, so each load has to replace what the one before it set.
    // Judging the entries one by one against keys still in use would refuse a swap.
    loaded.Load(store);
    EXPECT_EQ(loaded.ActionOf(Device::Keyboard, SDL_SCANCODE_K), Action::Attack1);
    store.SetInt("Bind.Key.Attack2", SDL_SCANCODE_K);
    // Neither action wins the shared key: both go back to their defaults.
    loaded.Load(store);
    EXPECT_TRUE(loaded.IsDefault(Device::Keyboard, Action::Attack1));
    EXPECT_TRUE(loaded.IsDefault(Device::Keyboard, Action::Attack2));
    EXPECT_EQ(loaded.Codes(Device::Pad, Action::Shield), std::vector<int>{SDL_CONTROLLER_BUTTON_BACK}) << "the pad is untouched";

    // The store takes any integer, so Load has to check the range itself.
    store.SetInt("Bind.Pad.Grab", -5);
    loaded.Load(store);
    EXPECT_TRUE(loaded.IsDefault(Device::Pad, Action::Grab)) << "a code that is no button";
}

TEST(Bindings, KeyboardCaptureBindsTheNextKeyAndBackspaceCancels) {
    Bindings b;
    // The keyboard is given the address of b, so a capture started on b is answered by the next
    // key that k handles.
    eng::KeyboardInput k(&b);
    auto press = [&](SDL_Scancode sc) { return k.Handle(eng::AsPlatformEvent(test::Key(SDL_KEYDOWN, sc))); };
    b.StartCapture(Device::Keyboard, Action::Grab);
    EXPECT_TRUE(press(SDL_SCANCODE_Q));
    EXPECT_EQ(b.TakeCaptureResult(), std::optional<std::string>(""));
    eng::InputFrame f;
    // Grab reads as Key::L in a frame. The press that makes the binding must not also grab; the
    // second press of Q does.
    k.Poll(f);
    EXPECT_FALSE(f.Held(eng::Key::L)) << "the key that bound it is not held";
    EXPECT_TRUE(press(SDL_SCANCODE_Q));
    // A fresh frame, so nothing from the first poll can count.
    eng::InputFrame g;
    k.Poll(g);
    EXPECT_TRUE(g.Held(eng::Key::L));

    b.StartCapture(Device::Keyboard, Action::Grab);
    // Backspace ends the capture without binding anything, so Grab stays on Q.
    EXPECT_TRUE(press(SDL_SCANCODE_BACKSPACE));
    EXPECT_EQ(b.TakeCaptureResult(), std::optional<std::string>("Cancelled"));
    EXPECT_EQ(b.Codes(Device::Keyboard, Action::Grab), std::vector<int>{SDL_SCANCODE_Q});
    EXPECT_EQ(b.TakeCaptureResult(), std::nullopt) << "told once";
}

TEST(KeyboardInput, MenuKeysStayWhateverIsBound) {
    Bindings b;
    // Space now attacks and must still confirm in menus: its one press shows up as both Key::J and
    // Key::Enter, while Backspace gives Key::Back.
    ASSERT_EQ(b.Bind(Device::Keyboard, Action::Attack1, SDL_SCANCODE_SPACE), "");
    eng::KeyboardInput k(&b);
    for (SDL_Scancode sc : {SDL_SCANCODE_SPACE, SDL_SCANCODE_BACKSPACE})
        EXPECT_TRUE(k.Handle(eng::AsPlatformEvent(test::Key(SDL_KEYDOWN, sc))));
    eng::InputFrame f;
    k.Poll(f);
    for (eng::Key key : {eng::Key::J, eng::Key::Enter, eng::Key::Back}) EXPECT_TRUE(f.Held(key));
}

TEST(KeyboardInput, AltEnterIsNoConfirm) {
    eng::KeyboardInput k;
    SDL_Event e = test::Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    // Return alone would confirm. With Alt held, Handle answers false, leaving the event to
    // others, and no key is held in the frame.
    e.key.keysym.mod = KMOD_LALT;
    EXPECT_FALSE(k.Handle(eng::AsPlatformEvent(e)));
    eng::InputFrame f;
    k.Poll(f);
    EXPECT_FALSE(f.Held(eng::Key::Enter));
}
