#pragma once
// The building of a run's pieces below its top object.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

class Doll;
class FlingoutData;
class Level;
class Prop;
class Vehicle;
struct CustomLevel;
struct RunChoices;
struct RunRequest;
namespace engine {
class GameObject;
}

/// The pieces of a run as built.
struct AssembledRun {
    /// The doll, named "Doll"; null when no doll could be made.
    Doll* RunDoll = nullptr;
    /// The level; null when none could be made.
    Level* RunLevel = nullptr;
    /// The prop on each placeholder of the level (none where none was chosen).
    std::vector<engine::Handle<Prop>> Props;
    /// The vehicle; null on foot.
    Vehicle* RunVehicle = nullptr;
};

/// Copies the templates "Dolls/<doll>", "Levels/<level>" (or builds the custom level),
/// "Props/<prop>" on each placeholder and "Vehicles/<vehicle>" as children of a top
/// object, under the names the replay paths use ("Doll/spine1", "prop0"). Needs no live
/// run controller, so the replay viewer rebuilds a recorded run with it. A missing
/// template is logged and repaired (the first doll or level stands in, the run goes on
/// foot, the prop list is fitted to the level), never indexed past.
class RunAssembly {
public:
    RunAssembly() = delete;

    /// A copy of the template at `path` as a child of `parent`; null (logged) when the
    /// resource is missing or cannot be built.
    static engine::GameObject* MakeFromResource(const std::string& path, engine::GameObject& parent);
    /// The doll `name` below `top`, named "Doll". The catalogue's first doll stands in
    /// for one that is not in the game (and `name` becomes it).
    static Doll* MakeDoll(std::string& name, engine::GameObject& top);
    /// The level `request` asks for below `top`: the custom level built on `floor`, or the
    /// built-in template (the catalogue's first when the name is empty or unknown).
    static Level* MakeLevel(const RunRequest& request, engine::GameObject& top, engine::GameObject* floor);
    /// The prop `name` on placeholder `index` of `level`, below `top` and named
    /// "prop<index>"; null when the place or the prop does not exist.
    static Prop* PlaceProp(const Level& level, size_t index, const std::string& name, engine::GameObject& top);
    /// Every chosen prop on its placeholder; one entry per placeholder.
    static std::vector<engine::Handle<Prop>> PlaceProps(const Level* level, const std::vector<std::string>& names,
                                                        engine::GameObject& top);
    /// The vehicle `name` below `top`; null (logged) when it is not in the game.
    static Vehicle* MakeVehicle(const std::string& name, engine::GameObject& top);
    /// A whole run from the player's choices: doll, level, props and vehicle. The
    /// choices are repaired where the game lacks them (a stand-in doll, the props fitted
    /// to the level, on foot without manual driving).
    static AssembledRun Build(RunChoices& choices, const RunRequest& request, engine::GameObject& top,
                              engine::GameObject* floor);
    /// A recorded run from its record: "Custom..." levels are built from `customLevel`.
    static AssembledRun FromRecord(const FlingoutData& record, std::shared_ptr<CustomLevel> customLevel,
                                   engine::GameObject& top, engine::GameObject* floor);
};
