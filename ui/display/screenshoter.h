#pragma once
// A developer aid: a screenshot file each time a key goes down.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"

/// Watches `_key` every frame and saves the screen as a PNG in a folder beside the data
/// folder, named by the local time "yyyy_MM_dd hh-mm-ss.<milliseconds>.png" (12-hour
/// clock, no day-half mark). A name already taken in the same millisecond gets "_2",
/// "_3", ... before the extension so that no shot overwrites another.
class Screenshoter : public engine::Component {
public:
    /// The default folder name beside the data folder.
    static constexpr const char* DefaultFolder = "Screenshots";

    /// The folder's name: one plain name (no separators, not "." or ".."); anything
    /// else falls back to DefaultFolder, so shots never land outside that folder.
    std::string _path = DefaultFolder;
    /// The capture's size multiplier (1..8; others are clamped, and so is a
    /// shot that would pass Image::MaxSide), each pixel enlarged to a block.
    int _superSize = 1;
    /// The key that takes a shot.
    engine::Key _key = engine::Key::Print;
    /// Keep the object across scene loads.
    bool _keepAcrossScenes = false;

    /// Where the shots go: the data folder's parent / the folder name.
    std::filesystem::path Folder() const;
    /// The file name for a moment, local time ("2026_12_26 04-41-07.52.png").
    static std::string FileName(std::chrono::system_clock::time_point moment);
    /// Takes a shot now; returns the file written. Throws engine::RenderError without a
    /// window, engine::FileError or engine::ImageError when the file cannot be written.
    std::filesystem::path TakeScreenshot();

    /// The clock used for file names (tests set a fixed one); the system clock by default.
    std::function<std::chrono::system_clock::time_point()> Clock = [] { return std::chrono::system_clock::now(); };

protected:
    void OnCreate() override;
    void OnFrame() override;
};
