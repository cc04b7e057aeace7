/*
 * Holds one process-wide pointer to the installed run, which it does not own, and answers the
 * static calls through it. Calls that need the run test that pointer first and fall back to false,
 * zero, none or no action. Recording calls go on to the run's recorder, points and goal calls to
 * the run itself. The playback flag is separate and keeps its value whichever run is installed.
 */
#include "gameplay/run/run_context.h"

#include "engine/core/game_object.h"
#include "foundation/goals/goal.h"
#include "foundation/preferences/device_data.h"
#include "replay/replay_manager.h"

namespace {

RunContext* installed = nullptr;
bool playback = false;

}  // namespace

RunContext::~RunContext() { Uninstall(this); }

RunContext* RunContext::Current() { return installed; }

void RunContext::Install(RunContext* run) { installed = run; }

void RunContext::Uninstall(RunContext* run) {
    // Only the installed run can clear the pointer: if run B is installed before run A is
    // destroyed, A's destructor leaves B in place.
    if (installed == run) installed = nullptr;
}

bool RunContext::IsRecording() {
    ReplayManager* recorder = installed ? installed->Recorder() : nullptr;
    return recorder && recorder->IsRecording();
}

float RunContext::RecordTime() {
    ReplayManager* recorder = installed ? installed->Recorder() : nullptr;
    return recorder && recorder->IsRecording() ? recorder->RecordTime() : 0.0f;
}

void RunContext::AddEvent(const std::string& path, const std::string& method, ReplayEventParameter parameter) {
    // Passing this test means the run and its recorder both exist, so the next line uses them
    // unchecked.
    if (!IsRecording()) return;
    installed->Recorder()->AddEvent(path, method, std::move(parameter));
}

void RunContext::AddEvent(const engine::GameObject& object, const std::string& method, ReplayEventParameter parameter) {
    // Tested here as well, so that no path is built when nothing records.
    if (!IsRecording()) return;
    AddEvent(PathOf(object), method, std::move(parameter));
}

std::string RunContext::PathOf(const engine::GameObject& object) { return ReplayManager::GetGameObjectPath(object); }

void RunContext::AddScore(ScoreType type, std::int32_t amount) {
    if (installed) installed->AddPoints(type, amount);
}

bool RunContext::GoalIs(GoalType type) {
    const Goal* goal = installed ? installed->CurrentGoal() : nullptr;
    return goal && goal->Type() == type;
}

void RunContext::CountGoal(GoalType type, float amount) {
    if (GoalIs(type)) installed->SetGoalProgress(installed->GoalProgress() + amount);
}

void RunContext::CountPointsGoal(std::int32_t points) {
    CountGoal(GoalType::Score, static_cast<float>(points));
    // A goal has one type, so at most one of these two calls adds the points.
    if (installed && !installed->RunVehicle()) CountGoal(GoalType::ScoreWithoutVehicle, static_cast<float>(points));
}

std::optional<glm::vec2> RunContext::DollPoint() {
    return installed ? installed->FollowPoint() : std::nullopt;
}

bool RunContext::IsPlayback() { return playback; }

void RunContext::SetPlayback(bool value) { playback = value; }

bool RunContext::SoundOn() { return DeviceData::SoundOn(); }

bool RunContext::SlowMoOn() { return DeviceData::SlowMoOn(); }
