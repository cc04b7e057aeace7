#include "gameplay/run/game.h"

#include "foundation/goals/goal.h"
#include "gameplay/run/score_panel.h"
#include "replay/replay_manager.h"

struct Game::Wiring {};

Game::Game() = default;
Game::~Game() = default;

void Game::Clear() {
    _poseIndex = 0;
    _propNames.clear();
    _propNamesSet = false;
    _vehicleName.clear();
    _isManualMode = false;
}

ReplayManager* Game::GetReplayManager() const { return _replayManager.Get(); }
ScorePanel* Game::GetScorePanel() const { return _scorePanel.Get(); }
std::int32_t Game::Coins() const { return 0; }
void Game::SetCoins(std::int32_t) {}
Vehicle* Game::GetVehicle() const { return nullptr; }
::Doll* Game::GetDoll() const { return nullptr; }
::Level* Game::GetLevel() const { return nullptr; }
void Game::PrevPose() {}
void Game::NextPose() {}
void Game::StartSimulation(float) {}
void Game::DollOnMoveStart() {}
void Game::DollOnMoveEnd() {}
void Game::DollOnBreakHolders() {}
void Game::OnPropPlaceholderClick(PropPlaceholder*) {}
void Game::WindowOnElementClick(WindowType, ScrollElement*) {}
void Game::SelectWindowElement(WindowType, ScrollElement*) {}
void Game::ChangeManualMode() {}
void Game::ShowTip() {}
void Game::HideTip() {}
void Game::OnCreate() { _instanse = this; }
void Game::OnDestroy() {}
