#pragma once
// The level a run scene is asked to build.

#include <memory>
#include <string>

struct CustomLevel;

/// The choice of level for a run: built-in by name, or a custom level (the player's own
/// or one from the online browser). Whoever starts a run fills one request and hands it
/// over with Hand before loading the scene; the run takes its own copy on creation and
/// reads nothing else, so a restart builds the same level again.
struct RunRequest {
    /// The built-in level's name, or "Custom" for a custom level.
    std::string LevelName;
    /// The custom level to build; none for a built-in level.
    std::shared_ptr<::CustomLevel> CustomLevel;
    /// The custom level came from the online browser (no editor button).
    bool IsOnlineLevel = false;

    /// Whether a custom level is asked for.
    bool IsCustom() const { return CustomLevel != nullptr; }
    /// Whether the player's own custom level is asked for (the editor is offered).
    bool IsOwnCustom() const { return CustomLevel != nullptr && !IsOnlineLevel; }

    /// A request for the built-in level `name`.
    static RunRequest BuiltIn(std::string name);
    /// A request for a custom level.
    static RunRequest Custom(std::shared_ptr<::CustomLevel> level, bool isOnline);

    /// Hands `request` to the next run scene.
    static void Hand(RunRequest request);
    /// The request the next run scene takes (the last one handed over, so a restart
    /// builds the same run). App's hand-over names reach its fields.
    static RunRequest& Pending();
};
