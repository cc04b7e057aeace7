#pragma once
// Keys, pointer, touches, typed text and the quit request, gathered once per frame
// from SDL's events, with an injection path for tests that takes the same road.
//
// Frame contract: the frame loop calls Update() exactly once at the start of each
// frame, before any component runs. Update() ends the previous frame's edges
// ("pressed this frame", "released this frame", wheel, typed text, quit, ended
// touches), then applies the injected events in the order they were injected,
// then SDL's pending events. Everything read during the frame is what that one
// Update() gathered; events arriving later in the frame count in the next one.
//
// An event pair inside one frame keeps both edges: a key pressed and released
// between two Updates reads pressed and released that frame and not held.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <SDL_events.h>
#include <SDL_keycode.h>
#include <glm/vec2.hpp>

namespace engine {

class Window;

/// Keys by SDL keycode: any SDL_Keycode casts to Key; these are the ones the game names.
enum class Key : int32_t {
    Unknown = SDLK_UNKNOWN,
    Escape = SDLK_ESCAPE,  ///< Also the phone's Back key.
    Menu = SDLK_F1,        ///< Stands in for the phone's Menu key.
    Print = SDLK_PRINTSCREEN,
    Return = SDLK_RETURN,
    Backspace = SDLK_BACKSPACE,
    Delete = SDLK_DELETE,
    Tab = SDLK_TAB,
    Space = SDLK_SPACE,
    Left = SDLK_LEFT,
    Right = SDLK_RIGHT,
    Up = SDLK_UP,
    Down = SDLK_DOWN,
    Home = SDLK_HOME,
    End = SDLK_END,
    LeftShift = SDLK_LSHIFT,
    RightShift = SDLK_RSHIFT,
    LeftControl = SDLK_LCTRL,
    RightControl = SDLK_RCTRL,
    Num0 = SDLK_0, Num1 = SDLK_1, Num2 = SDLK_2, Num3 = SDLK_3, Num4 = SDLK_4,
    Num5 = SDLK_5, Num6 = SDLK_6, Num7 = SDLK_7, Num8 = SDLK_8, Num9 = SDLK_9,
    A = SDLK_a, B = SDLK_b, C = SDLK_c, D = SDLK_d, E = SDLK_e, F = SDLK_f, G = SDLK_g,
    H = SDLK_h, I = SDLK_i, J = SDLK_j, K = SDLK_k, L = SDLK_l, M = SDLK_m, N = SDLK_n,
    O = SDLK_o, P = SDLK_p, Q = SDLK_q, R = SDLK_r, S = SDLK_s, T = SDLK_t, U = SDLK_u,
    V = SDLK_v, W = SDLK_w, X = SDLK_x, Y = SDLK_y, Z = SDLK_z,
};

/// Where a touch is in its life during this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen this frame.
struct Touch {
    int64_t id = 0;  ///< SDL's finger id, stable while the finger is down.
    glm::vec2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

/// Per-frame input state. Positions are in drawable pixels of the window, origin
/// top-left, y down: the space the renderer draws in. Main thread only.
class Input {
public:
    /// Starts a frame (see the contract at the top of this file). `window` gives
    /// the sizes that touch and mouse coordinates are scaled by; with a window,
    /// SDL's events are polled too. Without one, only injected events count and
    /// the screen is taken as 1280 x 720 pixels.
    void Update(const Window* window);

    /// Down this frame (key repeats do not count).
    bool KeyPressed(Key key) const { return _keysPressed.contains(int32_t(key)); }
    /// Down at the end of this frame's events.
    bool KeyHeld(Key key) const { return _keysHeld.contains(int32_t(key)); }
    /// Up this frame.
    bool KeyReleased(Key key) const { return _keysReleased.contains(int32_t(key)); }

    /// The pointer is the left mouse button or the first finger down.
    glm::vec2 PointerPosition() const { return _pointerPosition; }
    bool PointerPressed() const { return _pointerPressed; }
    bool PointerHeld() const { return _pointerHeld; }
    bool PointerReleased() const { return _pointerReleased; }
    /// Wheel movement this frame; positive y scrolls up (away from the user).
    glm::vec2 Wheel() const { return _wheel; }

    /// Every finger down this frame, plus those lifted this frame (phase Ended).
    const std::vector<Touch>& Touches() const { return _touches; }

    /// UTF-8 text typed this frame (empty if none); for input fields.
    const std::string& TextTyped() const { return _text; }
    /// Asks SDL for text events (and the on-screen keyboard where there is one).
    void StartTextInput();
    void StopTextInput();

    /// The window was asked to close this frame.
    bool QuitRequested() const { return _quit; }

    /// Test injection: each call queues an SDL event that the next Update()
    /// applies exactly as it would a real one.
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    void InjectPointerMove(glm::vec2 position);
    void InjectPointerDown(glm::vec2 position);
    void InjectPointerUp(glm::vec2 position);
    void InjectWheel(glm::vec2 delta);
    void InjectTouch(int64_t id, TouchPhase phase, glm::vec2 position);
    /// Queued as several text events when longer than one SDL event holds.
    void InjectText(std::string_view utf8);
    void InjectQuit();

private:
    // What drives the pointer while it is held: the mouse or one finger.
    enum class PointerSource { None, Mouse, Finger };

    void BeginFrame();
    /// Queues a left-button event (down or up) at `position` in drawable pixels.
    void InjectLeftButton(uint32_t type, glm::vec2 position);
    void Apply(const SDL_Event& event);
    void PointerDown(PointerSource source, int64_t finger, glm::vec2 position);
    void PointerUp(PointerSource source, int64_t finger, glm::vec2 position);
    bool DrivesPointer(PointerSource source, int64_t finger) const;
    void ReleaseEverything();
    glm::vec2 FromWindowUnits(float x, float y) const;
    glm::vec2 FromNormalised(float x, float y) const;

    std::unordered_set<int32_t> _keysPressed;
    std::unordered_set<int32_t> _keysHeld;
    std::unordered_set<int32_t> _keysReleased;
    glm::vec2 _pointerPosition{0, 0};
    bool _pointerPressed = false;
    bool _pointerHeld = false;
    bool _pointerReleased = false;
    PointerSource _pointerSource = PointerSource::None;
    int64_t _pointerFinger = 0;
    glm::vec2 _wheel{0, 0};
    std::vector<Touch> _touches;
    std::string _text;
    bool _quit = false;

    glm::vec2 _drawableSize{1280, 720};
    glm::vec2 _pixelScale{1, 1};
    std::vector<SDL_Event> _injected;
};

}  // namespace engine
