#pragma once
// The placeable items this build has: every template of "LevelEditorItems/" that carries
// a LevelItem.

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Template;
}

/// One item type of the palette.
struct LevelItemTemplate {
    /// The template's name: the key of the palette and of level files.
    std::string name;
    /// Where the palette lists it (LevelItem's "_order").
    int order = 0;
    std::shared_ptr<const engine::Template> tmpl;
};

/// The resource folder of the item templates.
inline constexpr const char* LevelItemsFolder = "LevelEditorItems";

/// Every item template of the folder in palette order (by order; equal orders keep the
/// folder's name order), each name once. A template without a LevelItem is skipped with
/// a warning.
std::vector<LevelItemTemplate> LoadLevelItemTemplates();
