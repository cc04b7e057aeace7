/*
 * Rebuilds the objects of a recorded run below a given top object, so that the replay's curves
 * find something to drive. The record's names go through Checked first; the repaired choices then
 * go to RunAssembly, after which props are made kinematic, spawned objects added and the doll
 * posed. A problem that leaves nothing to show throws RecordedRunError, while a lesser one is
 * logged through Note and the build goes on with a substitute or without the part.
 */
#include "replay/viewer/recorded_run.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/player/shop_catalogue.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/run/run_assembly.h"
#include "gameplay/run/run_choices.h"
#include "gameplay/run/run_request.h"
#include "gameplay/vehicle/vehicle.h"
#include "replay/replay.h"

namespace {

void Note(const std::string& text) { engine::Log::Warning("Replay: " + text); }

/// The record's choices with every name the game lacks repaired or left out, so
/// nothing unknown is glued into a resource path.
RunChoices Checked(const FlingoutData& data, bool customLevel) {
    RunChoices choices;
    const ShopCatalogue& dolls = ShopCatalogues::Dolls();
    choices.DollName = data.DollName();
    if (choices.DollName.empty() || !dolls.Contains(choices.DollName)) {
        if (dolls.Count() == 0) throw RecordedRunError("the game has no doll to show");
        if (!choices.DollName.empty())
            Note("the doll \"" + choices.DollName + "\" is not in the game; the first doll stands in");
        choices.DollName = dolls.begin()->first;
    }
    // Only a built-in level is looked up, as a custom one comes with the replay. Unlike a doll, a
    // missing level gets no substitute and ends the build.
    if (!customLevel && !ShopCatalogues::Levels().Contains(data.LevelName()))
        throw RecordedRunError("the level \"" + data.LevelName() + "\" is not in the game");
    choices.VehicleName = data.VehicleName().value_or("");
    // "None" and an empty name both mean no vehicle; folding them together here keeps "None" from
    // being reported as a missing vehicle below.
    if (choices.VehicleName == "None") choices.VehicleName.clear();
    if (!choices.VehicleName.empty() && !ShopCatalogues::Vehicles().Contains(choices.VehicleName)) {
        Note("the vehicle \"" + choices.VehicleName + "\" is not in the game; the doll is shown on foot");
        choices.VehicleName.clear();
    }
    choices.PropNames = data.PropNames();
    // Unknown props are blanked, not erased, because the index is the place: with "a", "x", "b"
    // and "x" unknown, the result is "a", "", "b" and "b" stays on place 2.
    for (size_t i = 0; i < choices.PropNames.size(); ++i) {
        std::string& prop = choices.PropNames[i];
        if (prop.empty() || ShopCatalogues::Properties().Contains(prop)) continue;
        Note("the prop \"" + prop + "\" on place " + std::to_string(i) + " is not in the game; it is left out");
        prop.clear();
    }
    choices.PropNamesSet = true;
    // Not range-checked yet: the number of poses is known only once the vehicle is built or the
    // folder is read.
    choices.PoseIndex = data.PoseIndex();
    return choices;
}

// Kinematic bodies ignore forces and gravity, which would otherwise pull the object away from
// where the curves put it.
void MakeKinematic(engine::GameObject& object) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    for (engine::Rigidbody* body : object.GetComponentsInChildren<engine::Rigidbody>()) body->SetKinematic(true);
}

}  // namespace

engine::Handle<Doll> BuildRecordedRun(engine::GameObject& top, const Replay& replay, const FlingoutData* data,
                                      engine::GameObject* floor) {
    if (!data) throw RecordedRunError("the replay has no run record");
    const std::shared_ptr<CustomLevel> customLevel = replay.GetCustomLevel();
    // A prefix test: "Custom3" matches, "MyCustom" does not. The record's level name decides, so a
    // custom level inside the replay is not used when the name is a built-in one.
    const bool custom = data->LevelName().rfind("Custom", 0) == 0;
    if (custom && !customLevel) throw RecordedRunError("the replay's custom level is missing");
    RunChoices choices = Checked(*data, custom);
    const RunRequest request =
        custom ? RunRequest::Custom(customLevel, false) : RunRequest::BuiltIn(data->LevelName());

    AssembledRun run = RunAssembly::Build(choices, request, top, floor);
    if (!run.RunLevel) throw RecordedRunError("the level \"" + data->LevelName() + "\" cannot be built");
    run.RunLevel->SetPropPlaceholdersVisibility(false);
    for (const auto& prop : run.Props)
        if (Prop* placed = prop.Get()) MakeKinematic(placed->Owner());
    run.RunLevel->SpawnForReplay(data->SpawnedIds());

    // Stays empty when the folder cannot be read; the doll then keeps the pose it was built with.
    std::vector<std::shared_ptr<DollPose>> poses;
    if (run.RunVehicle) {
        poses = run.RunVehicle->Poses();
    } else {
        try {
            poses = DollPose::LoadFolder("Poses/NoVehicle/");
        } catch (const std::exception& error) {
            Note(std::string("the poses on foot cannot be read: ") + error.what());
        }
    }
    Doll* doll = run.RunDoll;
    if (doll) {
        std::int32_t index = choices.PoseIndex;
        // With five poses, both 5 and -1 become 0. An empty list skips this check and SetPose
        // alike, so the index is then never used.
        if (!poses.empty() && (index < 0 || static_cast<size_t>(index) >= poses.size())) {
            Note("pose " + std::to_string(index) + " of " + std::to_string(poses.size()) + " does not exist; the first is taken");
            index = 0;
        }
        if (!poses.empty() && poses[static_cast<size_t>(index)]) doll->SetPose(*poses[static_cast<size_t>(index)]);
        if (engine::GameObject* arrow = doll->ArrowEnd.Get()) arrow->SetActive(false);
    } else {
        Note("the doll cannot be built; the rest of the run plays");
    }
    return engine::Handle<Doll>(doll);
}
