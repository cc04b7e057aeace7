/*
 * Keeps one process-wide record of scene builders, callbacks, the active name and a single pending
 * request. A requested load waits in that record until the loop applies it, and then takes the
 * same path as an immediate load. A registered builder takes precedence over a scene file of the
 * same name.
 */
#include "engine/core/scene_manager.h"

#include <map>
#include <optional>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct SceneState {
    std::map<std::string, std::function<void()>> builders;
    // Empty means no request; a second request overwrites the first, so asking for "A" then "B"
    // loads only "B".
    std::optional<std::string> pending;
    std::string active;
    std::function<void(const std::string&)> loaded;
    std::function<void(const std::string&)> failed;
};

SceneState& S() {
    // Built on first use, so builders can be registered during static initialisation.
    static SceneState state;
    return state;
}

// Logs why `name` did not load and tells the game; always false.
bool Failed(const std::string& name, const std::string& why) {
    Log::Error(why);
    if (S().failed) {
        try {
            S().failed(name);
        } catch (const std::exception& error) {
            Log::Error("Scene '" + name + "': the failure callback failed: " + error.what());
        }
    }
    return false;
}

}  // namespace

void SceneManager::RegisterBuilder(const std::string& name, std::function<void()> build) {
    if (!build) {
        S().builders.erase(name);
        return;
    }
    S().builders[name] = std::move(build);
}

void SceneManager::LoadScene(const std::string& name) { S().pending = name; }

bool SceneManager::LoadSceneNow(const std::string& name) {
    SceneState& s = S();
    auto builder = s.builders.find(name);
    std::shared_ptr<const Template> scene;
    if (builder == s.builders.end()) {
        // The file is read before the current scene is unloaded, so a missing or malformed one
        // leaves that scene and the active name untouched.
        try {
            scene = Assets::LoadScene(name);
        } catch (const std::exception& error) {
            return Failed(name, "Scene '" + name + "' cannot be loaded: " + error.what());
        }
        if (!scene)
            return Failed(name, "Scene '" + name + "' not found: no " + Assets::FullPath("scenes/" + name + ".scene.json"));
    }
    World::Get().UnloadCurrentScene();
    // Set before building, so code run by the build already sees the new name; it stays set if the
    // build throws.
    s.active = name;
    try {
        if (builder != s.builders.end()) {
            builder->second();
        } else {
            scene->Instantiate();
        }
    } catch (const std::exception& error) {
        return Failed(name, "Scene '" + name + "' failed while loading: " + error.what());
    }
    if (s.loaded) s.loaded(name);
    return true;
}

const std::string& SceneManager::ActiveScene() { return S().active; }

void SceneManager::SetLoadedCallback(std::function<void(const std::string&)> callback) {
    S().loaded = std::move(callback);
}

void SceneManager::SetFailedCallback(std::function<void(const std::string&)> callback) {
    S().failed = std::move(callback);
}

void SceneManager::ApplyPendingLoad() {
    SceneState& s = S();
    if (!s.pending) return;
    // The request is taken out before loading, so one made during the load survives until the next
    // call.
    std::string name = std::move(*s.pending);
    s.pending.reset();
    LoadSceneNow(name);
}

// Builders and both callbacks stay registered.
void SceneManager::Reset() {
    S().pending.reset();
    S().active.clear();
}

}  // namespace engine
