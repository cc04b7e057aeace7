/*
 * Answers level pieces' questions about the run by looking up the game singleton afresh on each
 * call, so no pointer is kept from one run to the next. The object form of AddEvent turns its
 * object into a path and hands over to the path form, which passes the event to the recorder.
 */
#include "gameplay/level/run_context.h"

#include "engine/core/game_object.h"
#include "foundation/goals/goal.h"
#include "gameplay/doll/doll.h"
#include "gameplay/run/game.h"
#include "replay/replay_manager.h"


namespace RunContext {

Game* Current() { return Game::Instanse(); }

bool IsRecording() {
    Game* game = Current();
    ReplayManager* recorder = game ? game->GetReplayManager() : nullptr;
    return recorder && recorder->IsRecording();
}

float RecordTime() {
    Game* game = Current();
    ReplayManager* recorder = game ? game->GetReplayManager() : nullptr;
    return recorder && recorder->IsRecording() ? recorder->RecordTime() : 0.0f;
}

void AddEvent(const std::string& path, const std::string& method, ReplayEventParameter parameter) {
    if (!IsRecording()) return;
    // IsRecording has just shown that the game and its recorder exist, so neither is tested again.
    Current()->GetReplayManager()->AddEvent(path, method, std::move(parameter));
}

void AddEvent(const engine::GameObject& object, const std::string& method, ReplayEventParameter parameter) {
    // The path form checks this too; testing here avoids building a path when nothing records.
    if (!IsRecording()) return;
    AddEvent(PathOf(object), method, std::move(parameter));
}

std::string PathOf(const engine::GameObject& object) { return ReplayManager::GetGameObjectPath(object); }

void CountGoal(GoalType type) {
    Game* game = Current();
    if (!game || !game->GetGoal() || game->GetGoal()->Type() != type) return;
    game->AddGoalValue(1.0f);
}

std::optional<glm::vec2> DollPoint() {
    Game* game = Current();
    Doll* doll = game ? game->GetDoll() : nullptr;
    if (!doll || !doll->TransformToFollow()) return std::nullopt;
    return glm::vec2(doll->TransformToFollow()->GetTransform().Position());
}

}  // namespace RunContext
