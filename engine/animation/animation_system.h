#pragma once
// Advances every live Animation and Animator once per frame, after the components'
// frame step and the routines it wakes (so after-frame code sees the new pose).

namespace engine {

class Component;

class AnimationSystem {
public:
    /// Adds an Animation or Animator to the frame update (installing its system hook
    /// on first use); its OnEnable calls this.
    static void Register(Component& component);
    /// Its OnDisable calls this.
    static void Unregister(Component& component);
    /// Advances everything registered by `seconds` of game time (the hook passes the
    /// frame's game time, 0 while paused, so poses still show).
    static void UpdateAll(float seconds);
};

}  // namespace engine
