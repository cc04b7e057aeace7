#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace engine {

/// The full-screen window a desktop stand-in shows in place of the platform's own
/// (an advert, the achievements list): a canvas over every interface, a dark back that
/// takes every tap, and one light text inside `textMargin` (a fraction of the screen on
/// each side). Kept across scene loads; the caller destroys `root` when it is done.
struct StandInWindow {
    GameObject* root = nullptr;
    GameObject* back = nullptr;
};
StandInWindow MakeStandInWindow(const std::string& name, const std::string& text, int fontSize, float textMargin);

}  // namespace engine
