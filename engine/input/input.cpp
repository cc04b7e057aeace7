/*
 * Turns SDL events into the state that game code reads during a frame: keys, touches, wheel, text
 * and one pointer shared by mouse and fingers. Update must run once at the start of each frame; it
 * drops what belonged to the last frame, then passes injected and real events through the same
 * Apply. The Inject methods only queue events, so their effect shows at the next Update. Positions
 * are kept in drawable pixels, converted from SDL's units on the way in and back to them when
 * injected.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/render/window.h"

namespace engine {

void Input::Update(const Window* window) {
    BeginFrame();
    if (window) {
        // A minimised window reports no size; keep the last one then.
        glm::ivec2 drawable = window->DrawableSize();
        if (drawable.x > 0 && drawable.y > 0) {
            _drawableSize = glm::vec2(drawable);
            _pixelScale = window->PixelScale();
        }
    }
    std::vector<SDL_Event> injected;
    // The queue is emptied before its events are applied, so each one counts once.
    injected.swap(_injected);
    for (const SDL_Event& event : injected) Apply(event);
    // Without a window SDL's queue is left alone, and only injected events count.
    if (window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Apply(event);
    }
}

// Clears what lasts one frame and keeps what goes on: held keys, the pointer's position and owner,
// and fingers still down.
void Input::BeginFrame() {
    _keysPressed.clear();
    _keysReleased.clear();
    _pointerPressed = false;
    _pointerReleased = false;
    _wheel = {0, 0};
    _text.clear();
    _quit = false;
    // An ended touch stays in the list for the frame in which it ended, so readers can see the
    // end; it is dropped here, one frame later.
    std::erase_if(_touches, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
    for (Touch& touch : _touches) touch.phase = TouchPhase::Stationary;
}

// On a display with a pixel scale of 2, a mouse at 100 window units is at pixel 200.
glm::vec2 Input::FromWindowUnits(float x, float y) const { return glm::vec2{x, y} * _pixelScale; }

glm::vec2 Input::FromNormalised(float x, float y) const { return glm::vec2{x, y} * _drawableSize; }

// The finger's id matters only when a finger owns the pointer; the mouse passes 0, which is not
// compared.
bool Input::DrivesPointer(PointerSource source, int64_t finger) const {
    return _pointerSource == source && (source != PointerSource::Finger || _pointerFinger == finger);
}

void Input::PointerDown(PointerSource source, int64_t finger, glm::vec2 position) {
    // Whichever of mouse and fingers goes down first owns the pointer until it lifts.
    if (_pointerSource != PointerSource::None) return;
    _pointerSource = source;
    _pointerFinger = finger;
    _pointerPosition = position;
    _pointerPressed = true;
    _pointerHeld = true;
}

void Input::PointerUp(PointerSource source, int64_t finger, glm::vec2 position) {
    // Only the owner can release the pointer, so a second finger that lifts does not end the drag
    // of the first.
    if (!DrivesPointer(source, finger)) return;
    _pointerSource = PointerSource::None;
    _pointerPosition = position;
    _pointerHeld = false;
    _pointerReleased = true;
}

void Input::ReleaseEverything() {
    // Held keys are reported as released, so code that waits for a release still gets one.
    for (int32_t key : _keysHeld) _keysReleased.insert(key);
    _keysHeld.clear();
    if (_pointerHeld) {
        _pointerHeld = false;
        _pointerReleased = true;
    }
    // With no owner left, a button or finger that lifts later does not report a second release.
    _pointerSource = PointerSource::None;
    for (Touch& touch : _touches) touch.phase = TouchPhase::Ended;
}

namespace {

// A phone's Back and Menu keys arrive as keys of their own; the game knows them as
// Escape and Menu (F1 on the desktop).
int32_t Canonical(SDL_Keycode key) {
    switch (key) {
        case SDLK_AC_BACK: return int32_t(Key::Escape);
        case SDLK_MENU:
        case SDLK_APPLICATION: return int32_t(Key::Menu);
        default: return int32_t(key);
    }
}

}  // namespace

void Input::Apply(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;
            int32_t key = Canonical(event.key.keysym.sym);
            // A key counts as pressed only when it was not held yet. Down and up within one frame
            // leave it in both the pressed and the released set, so a quick tap is not lost.
            if (_keysHeld.insert(key).second) _keysPressed.insert(key);
            break;
        }
        case SDL_KEYUP: {
            int32_t key = Canonical(event.key.keysym.sym);
            // A release without a known press, for example after the focus was lost, finds nothing
            // to erase and is ignored.
            if (_keysHeld.erase(key)) _keysReleased.insert(key);
            break;
        }
        case SDL_MOUSEMOTION:
            // Touches arrive as finger events too; SDL's mouse copies of them are skipped.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // The mouse moves the pointer with no button down as well, but not while a finger owns
            // it.
            if (_pointerSource != PointerSource::Finger)
                _pointerPosition = FromWindowUnits(float(event.motion.x), float(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            PointerDown(PointerSource::Mouse, 0, FromWindowUnits(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            PointerUp(PointerSource::Mouse, 0, FromWindowUnits(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Flipped wheels report reversed values; the sign turns them back, so both directions
            // mean the same to the game. Several events in one frame add up.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            _wheel += glm::vec2{event.wheel.preciseX, event.wheel.preciseY} * sign;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int64_t id = event.tfinger.fingerId;
            const glm::vec2 position = FromNormalised(event.tfinger.x, event.tfinger.y);
            auto touch = std::find_if(_touches.begin(), _touches.end(), [id](const Touch& t) { return t.id == id; });
            if (touch == _touches.end()) {
                if (event.type == SDL_FINGERUP) break;  // never seen going down
                // A moving finger that is not in the list, such as one dropped when the focus was
                // lost, joins as Moved. It does not take the pointer, since only a finger going
                // down does that.
                _touches.push_back({id, position, event.type == SDL_FINGERDOWN ? TouchPhase::Began : TouchPhase::Moved});
                touch = _touches.end() - 1;
            } else if (event.type == SDL_FINGERUP) {
                touch->phase = TouchPhase::Ended;
            } else if (touch->phase != TouchPhase::Began) {
                // A touch that began in this frame stays Began even when it also moves, or readers
                // would miss its start.
                touch->phase = TouchPhase::Moved;
            }
            touch->position = position;
            if (event.type == SDL_FINGERDOWN) {
                PointerDown(PointerSource::Finger, id, position);
            } else if (event.type == SDL_FINGERUP) {
                PointerUp(PointerSource::Finger, id, position);
            } else if (DrivesPointer(PointerSource::Finger, id)) {
                _pointerPosition = position;
            }
            break;
        }
        case SDL_TEXTINPUT:
            _text += event.text.text;
            break;
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has focus never send their release.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
            break;
        default:
            break;
    }
}

void Input::StartTextInput() { SDL_StartTextInput(); }

void Input::StopTextInput() { SDL_StopTextInput(); }

// ---------------------------------------------------------------- injection

namespace {

SDL_Event KeyEvent(Uint32 type, Key key) {
    // The zeroed event has no repeat flag, so Apply takes it as a fresh key press.
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDL_Keycode(key);
    return event;
}

}  // namespace

void Input::InjectKeyDown(Key key) { _injected.push_back(KeyEvent(SDL_KEYDOWN, key)); }

void Input::InjectKeyUp(Key key) { _injected.push_back(KeyEvent(SDL_KEYUP, key)); }

void Input::InjectPointerMove(glm::vec2 position) {
    // Zero in the device field differs from SDL_TOUCH_MOUSEID, so Apply treats this as a real
    // mouse.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // The reverse of FromWindowUnits, rounded to SDL's whole units, so a position can shift a
    // little: at scale 1.5, pixel 100 becomes unit 67 and comes back as 100.5.
    event.motion.x = int(std::lround(position.x / _pixelScale.x));
    event.motion.y = int(std::lround(position.y / _pixelScale.y));
    _injected.push_back(event);
}

void Input::InjectPointerDown(glm::vec2 position) { InjectLeftButton(SDL_MOUSEBUTTONDOWN, position); }

void Input::InjectPointerUp(glm::vec2 position) { InjectLeftButton(SDL_MOUSEBUTTONUP, position); }

void Input::InjectLeftButton(uint32_t type, glm::vec2 position) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = int(std::lround(position.x / _pixelScale.x));
    event.button.y = int(std::lround(position.y / _pixelScale.y));
    _injected.push_back(event);
}

void Input::InjectWheel(glm::vec2 delta) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.preciseX = delta.x;
    event.wheel.preciseY = delta.y;
    // Apply reads the precise values; these whole ones lose the fraction, so 0.5 becomes 0.
    event.wheel.x = int(delta.x);
    event.wheel.y = int(delta.y);
    _injected.push_back(event);
}

void Input::InjectTouch(int64_t id, TouchPhase phase, glm::vec2 position) {
    SDL_Event event{};
    // Any phase other than Began and Ended is sent as a motion, so Stationary arrives as Moved
    // unless the touch began in the same frame.
    event.type = phase == TouchPhase::Began ? SDL_FINGERDOWN : phase == TouchPhase::Ended ? SDL_FINGERUP
                                                                                          : SDL_FINGERMOTION;
    event.tfinger.fingerId = id;
    // Fingers travel as fractions of the drawable size, which Apply multiplies back: pixel 320 of
    // 1280 is sent as 0.25.
    event.tfinger.x = position.x / _drawableSize.x;
    event.tfinger.y = position.y / _drawableSize.y;
    event.tfinger.pressure = phase == TouchPhase::Ended ? 0.0f : 1.0f;
    _injected.push_back(event);
}

void Input::InjectText(std::string_view utf8) {
    // Split where SDL's fixed text buffer would, never inside a character.
    constexpr size_t capacity = sizeof(SDL_TextInputEvent::text) - 1;
    while (!utf8.empty()) {
        // SDL2's buffer holds 31 bytes and the terminator. For 40 bytes of two-byte letters, byte
        // 31 is the second half of a letter, so the cut moves back to 30 and the other 10 bytes go
        // into a second event.
        size_t take = std::min(utf8.size(), capacity);
        while (take < utf8.size() && take > 0 && (static_cast<unsigned char>(utf8[take]) & 0xc0) == 0x80) --take;
        // Text made of nothing but continuation bytes would move the cut back to 0; taking a full
        // piece then keeps the loop from running forever.
        if (take == 0) take = std::min(utf8.size(), capacity);
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, utf8.data(), take);
        event.text.text[take] = '\0';
        _injected.push_back(event);
        utf8.remove_prefix(take);
    }
}

void Input::InjectQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    _injected.push_back(event);
}

}  // namespace engine
