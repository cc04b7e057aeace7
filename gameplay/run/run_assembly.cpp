/*
 * Builds a run's pieces from templates: doll, level, props, then vehicle, since props need the
 * level's placeholders. FromRecord turns a record into choices and a request, then takes the same
 * path through Build. Standard exceptions from loading and building are logged here, and a null
 * pointer tells the caller that a piece is absent. Build may rewrite the choices it is given.
 */
#include "gameplay/run/run_assembly.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/player/shop_catalogue.h"
#include "gameplay/doll/doll.h"
#include "gameplay/level/custom_level_load.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/run/run_choices.h"
#include "gameplay/run/run_request.h"
#include "gameplay/vehicle/vehicle.h"

using engine::GameObject;

GameObject* RunAssembly::MakeFromResource(const std::string& path, GameObject& parent) {
    std::shared_ptr<const engine::Template> tmpl;
    try {
        tmpl = engine::Assets::LoadTemplate(path);
    } catch (const std::exception& error) {
        engine::Log::Error("Game: cannot read '" + path + "': " + error.what());
        return nullptr;
    }
    // Checked before the dereference below; a template without roots counts as missing too.
    if (!tmpl || tmpl->roots.empty()) {
        engine::Log::Error("Game: no template '" + path + "'");
        return nullptr;
    }
    try {
        GameObject* object = engine::Instantiate(*tmpl, &parent);
        if (!object) engine::Log::Error("Game: template '" + path + "' made nothing");
        return object;
    } catch (const std::exception& error) {
        engine::Log::Error("Game: cannot build '" + path + "': " + error.what());
        return nullptr;
    }
}

Doll* RunAssembly::MakeDoll(std::string& name, GameObject& top) {
    const ShopCatalogue& dolls = ShopCatalogues::Dolls();
    GameObject* object = MakeFromResource("Dolls/" + name, top);
    // The count is tested before begin() is dereferenced, and the name comparison avoids loading
    // the first doll again when it was the one that failed.
    if (!object && !(dolls.Count() == 0) && dolls.begin()->first != name) {
        engine::Log::Error("Game: doll '" + name + "' is not in the game; the first doll stands in");
        name = dolls.begin()->first;
        object = MakeFromResource("Dolls/" + name, top);
    }
    Doll* doll = object ? object->GetComponentInChildren<Doll>() : nullptr;
    // The replay paths start at this name ("Doll/spine1").
    if (doll) doll->Owner().SetName("Doll");
    return doll;
}

Level* RunAssembly::MakeLevel(const RunRequest& request, GameObject& top, GameObject* floor) {
    Level* level = nullptr;
    if (request.IsCustom()) {
        try {
            level = LoadCustomLevel(*request.CustomLevel, floor);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Game: cannot build the custom level: ") + error.what());
            return nullptr;
        }
    } else {
        const ShopCatalogue& levels = ShopCatalogues::Levels();
        std::string name = request.LevelName;
        // An empty name becomes the first level here, so the retry below is skipped if that one
        // fails. The request itself keeps its name, unlike the doll's.
        if (name.empty() && !(levels.Count() == 0)) name = levels.begin()->first;
        GameObject* object = MakeFromResource("Levels/" + name, top);
        if (!object && !(levels.Count() == 0) && levels.begin()->first != name) {
            engine::Log::Error("Game: level '" + name + "' is not in the game; the first level stands in");
            object = MakeFromResource("Levels/" + levels.begin()->first, top);
        }
        if (object) level = object->GetComponentInChildren<Level>();
    }
    // LoadCustomLevel is not given the top object, and a template may carry Level on a nested
    // object; either way the level's owner ends up directly below top.
    if (level && level->Owner().Parent() != &top) level->GetTransform().SetParent(&top.GetTransform(), true);
    return level;
}

Prop* RunAssembly::PlaceProp(const Level& level, size_t index, const std::string& name, GameObject& top) {
    if (index >= level.PropPlaceholders.size()) return nullptr;
    PropPlaceholder* placeholder = level.PropPlaceholders[index].Get();
    if (!placeholder) return nullptr;
    GameObject* object = MakeFromResource("Props/" + name, top);
    if (!object) return nullptr;
    // The prop is a child of top, not of the placeholder, so the position has to be copied.
    object->GetTransform().SetPosition(placeholder->GetTransform().Position());
    object->SetName("prop" + std::to_string(index));
    // Looked up on the root only, so a prop template must carry Prop there; doll, level and
    // vehicle are searched for in children as well.
    return object->GetComponent<Prop>();
}

std::vector<engine::Handle<Prop>> RunAssembly::PlaceProps(const Level* level, const std::vector<std::string>& names,
                                                          GameObject& top) {
    // A null level counts as zero placeholders, which keeps the loop from dereferencing it.
    const size_t placeholders = level ? level->PropPlaceholders.size() : 0;
    std::vector<engine::Handle<Prop>> props(placeholders);
    // With 5 names and 3 placeholders the last two names are ignored; with 1 name the other two
    // entries stay empty.
    for (size_t i = 0; i < names.size() && i < placeholders; ++i)
        if (!names[i].empty()) props[i] = PlaceProp(*level, i, names[i], top);
    return props;
}

Vehicle* RunAssembly::MakeVehicle(const std::string& name, GameObject& top) {
    if (name.empty() || name == "None") return nullptr;
    GameObject* object = MakeFromResource("Vehicles/" + name, top);
    Vehicle* vehicle = object ? object->GetComponentInChildren<Vehicle>() : nullptr;
    if (!vehicle) engine::Log::Error("Game: vehicle '" + name + "' is not in the game; the run goes on foot");
    return vehicle;
}

AssembledRun RunAssembly::Build(RunChoices& choices, const RunRequest& request, GameObject& top, GameObject* floor) {
    AssembledRun run;
    run.RunDoll = MakeDoll(choices.DollName, top);
    run.RunLevel = MakeLevel(request, top, floor);
    // Has to run between the level and the props. Without a level the list is fitted to 0 and so
    // emptied.
    choices.FitProps(run.RunLevel ? run.RunLevel->PropPlaceholders.size() : 0);
    run.Props = PlaceProps(run.RunLevel, choices.PropNames, top);
    // Folds "None" into the empty name, so the test below means on foot in both cases.
    if (choices.VehicleName == "None") choices.VehicleName.clear();
    if (!choices.VehicleName.empty()) {
        run.RunVehicle = MakeVehicle(choices.VehicleName, top);
        if (!run.RunVehicle) {
            choices.VehicleName.clear();
            choices.IsManualMode = false;
        }
    }
    return run;
}

AssembledRun RunAssembly::FromRecord(const FlingoutData& record, std::shared_ptr<CustomLevel> customLevel,
                                     GameObject& top, GameObject* floor) {
    RunChoices choices;
    choices.DollName = record.DollName();
    choices.PoseIndex = record.PoseIndex();
    choices.PropNames = record.PropNames();
    // Without this flag FitProps would take the list as never sized and replace the recorded names
    // with empty ones.
    choices.PropNamesSet = true;
    choices.VehicleName = record.VehicleName().value_or("");
    // A custom level's record names it "Custom<name>"; the level itself travels with the replay.
    const bool custom = record.LevelName().rfind("Custom", 0) == 0 && customLevel != nullptr;
    // A "Custom" record that comes without its level is requested as a built-in name, which
    // MakeLevel replaces with the first level if no such template exists.
    const RunRequest request =
        custom ? RunRequest::Custom(std::move(customLevel), false) : RunRequest::BuiltIn(record.LevelName());
    return Build(choices, request, top, floor);
}
