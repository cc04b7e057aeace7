#pragma once
// A run controller that only keeps the score, for tests of what scores during a run.

#include <cstdint>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "gameplay/run/game.h"
#include "gameplay/run/score_panel.h"

namespace runtest {

/// A live run controller with a score panel on a new object "Game", switched off at
/// once: its set-up (which builds a level and a doll) never starts, but dolls and
/// vehicles find it and score. The controller seeds the shared generator from the
/// clock; `seed` fixes it again so that the launches' random factor repeats.
inline Game* MakeIdleGame(std::int32_t seed) {
    auto* go = engine::GameObject::Create("Game");
    go->SetActive(false);
    auto* panel = go->AddComponent<ScorePanel>();
    Game* game = go->AddComponent<Game>();
    game->_scorePanel = panel;
    go->SetActive(true);
    game->SetEnabled(false);
    engine::Random::InitState(seed);
    return game;
}

}  // namespace runtest
