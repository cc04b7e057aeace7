#pragma once
// Interface panels sliding in and out of their places.

namespace engine {
class GameObject;
}

/// Panel slides on real time with an out-back ease lasting 0.35 to 0.7 s, so they go on
/// while the game's time scale is changed. A null panel is ignored.
class PanelSlide {
public:
    PanelSlide() = delete;

    /// Shows the panel and slides it down into place from 300 above after `delay` seconds.
    static void FromTop(engine::GameObject* panel, float delay);
    /// Shows it and slides it up into place from 300 below.
    static void FromBottom(engine::GameObject* panel, float delay);
    /// Shows it and slides it left into place from 350 to the right.
    static void FromRight(engine::GameObject* panel, float delay);
    /// Shows it and slides it right into place from 350 to the left.
    static void FromLeft(engine::GameObject* panel, float delay);
    /// Slides the panel 300 up, then hides it and puts it back where it was.
    static void ToTop(engine::GameObject* panel);
    /// Slides it 300 down, then hides it and puts it back.
    static void ToBottom(engine::GameObject* panel);
    /// Slides it 350 right, then hides it and puts it back.
    static void ToRight(engine::GameObject* panel);
    /// Slides it 350 left, then hides it and puts it back.
    static void ToLeft(engine::GameObject* panel);
};
