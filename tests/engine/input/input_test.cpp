/*
 * Feeds made-up events into Input and checks what a game would see in each frame. Inject calls
 * only collect events; Update starts the next frame, applies what was collected and drops the
 * one-frame results of the frame before. The tests therefore alternate between the two and look at
 * the state after each Update. Every test uses its own Input and passes a null window.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"

namespace engine {
namespace {

// The expected triples below follow this order: pressed, held, released. A fresh press is {true,
// true, false} and the release {false, false, true}.
struct KeyState {
    bool pressed, held, released;
    bool operator==(const KeyState&) const = default;
};

KeyState StateOf(const Input& input, Key key) {
    return {input.KeyPressed(key), input.KeyHeld(key), input.KeyReleased(key)};
}

TEST(Input, KeyPressedHeldReleasedOverThreeFrames) {
    Input input;
    input.InjectKeyDown(Key::Escape);
    input.Update(nullptr);
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{true, true, false}));
    EXPECT_EQ(StateOf(input, Key::Menu), (KeyState{false, false, false}));

    // An Update without new events ends the press edge but keeps the key held until an up event
    // arrives.
    input.Update(nullptr);
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{false, true, false}));

    input.InjectKeyUp(Key::Escape);
    input.Update(nullptr);
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{false, false, true}));

    input.Update(nullptr);
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{false, false, false}));
}

// A tap shorter than a frame must not get lost: both edges are reported, while held shows the
// state after the last event and is false.
TEST(Input, KeyDownAndUpInOneFrameKeepsBothEdges) {
    Input input;
    input.InjectKeyDown(Key::Print);
    input.InjectKeyUp(Key::Print);
    input.InjectKeyUp(Key::A);  // never went down: no edge
    input.Update(nullptr);
    EXPECT_EQ(StateOf(input, Key::Print), (KeyState{true, false, true}));
    EXPECT_EQ(StateOf(input, Key::A), (KeyState{false, false, false}));
}

TEST(Input, PhoneBackAndMenuKeysAreEscapeAndMenu) {
    struct Case {
        SDL_Keycode phone;
        Key game;
    };
    // A new Input for each row keeps the Menu key of one case from leaking into the next, as two
    // keycodes map to it.
    for (const Case& c : {Case{SDLK_AC_BACK, Key::Escape}, Case{SDLK_MENU, Key::Menu}, Case{SDLK_APPLICATION, Key::Menu}}) {
        Input input;
        input.InjectKeyDown(static_cast<Key>(c.phone));  // any SDL keycode casts to Key
        input.Update(nullptr);
        EXPECT_EQ(StateOf(input, c.game), (KeyState{true, true, false})) << c.phone;
        input.InjectKeyUp(static_cast<Key>(c.phone));
        input.Update(nullptr);
        EXPECT_EQ(StateOf(input, c.game), (KeyState{false, false, true})) << c.phone;
    }
}

TEST(Input, PointerDownAndUpInOneFrame) {
    Input input;
    input.InjectPointerDown({100, 200});
    input.InjectPointerUp({110, 205});
    input.Update(nullptr);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
    // The position is that of the last event in the frame, here the release.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(110, 205));

    input.Update(nullptr);
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_FALSE(input.PointerReleased());
}

TEST(Input, PointerDragOverFrames) {
    Input input;
    input.InjectPointerMove({5, 6});
    input.Update(nullptr);
    EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 6));
    EXPECT_FALSE(input.PointerHeld());

    input.InjectPointerDown({10, 10});
    input.Update(nullptr);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());

    // Moving while held changes the position without causing a second press.
    input.InjectPointerMove({50, 60});
    input.Update(nullptr);
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(50, 60));

    input.InjectPointerUp({50, 60});
    input.Update(nullptr);
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
}

TEST(Input, FirstFingerDrivesPointerAndTouchesTrackPhases) {
    Input input;
    input.InjectTouch(7, TouchPhase::Began, {640, 360});
    input.Update(nullptr);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.PointerPressed());
    // Touch positions may be off by a hundredth of a pixel, unlike the mouse positions above,
    // which must match exactly.
    EXPECT_NEAR(input.PointerPosition().x, 640, 0.01);
    EXPECT_NEAR(input.PointerPosition().y, 360, 0.01);

    // A second finger, and the mouse, do not take the pointer from the first.
    input.InjectTouch(9, TouchPhase::Began, {100, 100});
    input.InjectTouch(7, TouchPhase::Moved, {700, 400});
    // Finger 7 owns the pointer, so this mouse press gives no edge and the pointer stays at the
    // finger's 700, not 1.
    input.InjectPointerDown({1, 1});
    input.Update(nullptr);
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Began);
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_NEAR(input.PointerPosition().x, 700, 0.01);

    // A lifted finger stays listed as Ended for one frame and is gone in the next. Finger 7 sent
    // no event, so it turns from Moved to Stationary and goes on holding the pointer.
    input.InjectTouch(9, TouchPhase::Ended, {100, 100});
    input.Update(nullptr);
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerReleased());
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended);

    input.InjectTouch(7, TouchPhase::Ended, {710, 410});
    input.Update(nullptr);
    // Finger 9 has dropped out and only the ending finger 7 is left; its end releases the pointer.
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());

    input.Update(nullptr);
    EXPECT_TRUE(input.Touches().empty());
}

TEST(Input, TypedTextArrivesWholeAndOncePerFrame) {
    Input input;
    // Longer than one SDL text event, with two-byte characters across the split.
    const std::string text = "Привет, мир! Hello, world! Ёжик в тумане";
    // The text takes 60 bytes in UTF-8, while an SDL 2 text event has room for 32 including the
    // terminator. The pieces have to be joined in order within one frame.
    input.InjectText(text);
    input.Update(nullptr);
    EXPECT_EQ(input.TextTyped(), text);
    input.Update(nullptr);
    EXPECT_EQ(input.TextTyped(), "");
}

TEST(Input, WheelAndQuitLastOneFrame) {
    Input input;
    // Wheel steps within a frame add up: 1.5 + 1 = 2.5. The sum starts from zero again in the next
    // frame.
    input.InjectWheel({0, 1.5f});
    input.InjectWheel({0, 1});
    input.InjectQuit();
    input.Update(nullptr);
    EXPECT_EQ(input.Wheel(), glm::vec2(0, 2.5f));
    EXPECT_TRUE(input.QuitRequested());
    input.Update(nullptr);
    EXPECT_EQ(input.Wheel(), glm::vec2(0, 0));
    EXPECT_FALSE(input.QuitRequested());
}

TEST(Input, InjectedBetweenUpdatesCountsInTheNextFrame) {
    Input input;
    input.Update(nullptr);
    input.InjectKeyDown(Key::Return);
    // The state stays fixed between updates, so code reading it at different points of a frame
    // gets the same answer.
    EXPECT_FALSE(input.KeyPressed(Key::Return));
    input.Update(nullptr);
    EXPECT_TRUE(input.KeyPressed(Key::Return));
}

}  // namespace
}  // namespace engine
