#pragma once
// The resource folder (assets/): files read by resource path, templates and scenes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/template.h"

namespace engine {

/// Resource paths use "/" and no extension: "Props/Box" is assets/Props/Box.template.json,
/// the scene "Menu" is assets/scenes/Menu.scene.json. Parsed files are cached.
class Assets {
public:
    /// The folder resource paths are relative to. Default: $FLING_ASSETS, else "assets".
    static void SetRoot(std::string folder);
    static const std::string& Root();

    /// The full file name of a resource file (`path` with its extension).
    static std::string FullPath(const std::string& relativeFile);
    static bool Exists(const std::string& relativeFile);
    /// Whole file, or nullopt when missing; refuses files above `maxBytes`.
    static std::optional<std::string> ReadText(const std::string& relativeFile, size_t maxBytes = 64u << 20);

    /// The template at `path` ("Props/Box"), or null when there is none. A template that
    /// exists but is malformed throws SceneDataError.
    static std::shared_ptr<const Template> LoadTemplate(const std::string& path);
    /// Every template directly in `folder` ("Levels/"), by name, sorted by name.
    static std::vector<std::pair<std::string, std::shared_ptr<const Template>>> LoadAllTemplates(const std::string& folder);
    /// A scene by name, or null when there is none; malformed: SceneDataError.
    static std::shared_ptr<const Template> LoadScene(const std::string& name);

    /// Drops cached files (tests that write assets).
    static void ClearCache();
    /// Drops the cached templates and scenes that nothing outside the cache holds any
    /// more (a catalogue scan parses every shop asset once); returns how many went.
    /// What a live holder keeps stays cached and is handed out again.
    static int ReleaseUnused();
};

}  // namespace engine
