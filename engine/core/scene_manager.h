#pragma once
// Scenes by name: a scene is a file in assets/scenes/ or a builder registered in code.

#include <functional>
#include <string>

namespace engine {

class SceneManager {
public:
    /// Builds the named scene in code instead of from a file (demos, tests); an empty
    /// function takes the builder away again, so the file is used.
    static void RegisterBuilder(const std::string& name, std::function<void()> build);

    /// Asks for `name` to replace the current scene at the end of this frame. Objects
    /// kept across loads stay. A later request in the same frame wins.
    static void LoadScene(const std::string& name);
    /// Replaces the current scene at once (start-up; never from a component callback).
    /// Returns false, with an error in the log, when the scene is missing or malformed.
    static bool LoadSceneNow(const std::string& name);

    /// Name of the scene loaded last ("" before the first).
    static const std::string& ActiveScene();
    /// Called after each scene load with the scene's name.
    static void SetLoadedCallback(std::function<void(const std::string&)> callback);
    /// Called with the scene's name after a load that failed (already logged), so the
    /// game can tell the player instead of leaving the last scene standing silently.
    static void SetFailedCallback(std::function<void(const std::string&)> callback);

    /// The loop calls this at the end of every frame.
    static void ApplyPendingLoad();
    /// Forgets the pending request and the active name (tests).
    static void Reset();
};

}  // namespace engine
