#pragma once
// One button of the editor's item palette: the item's icon and localised name.

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"


/// Filled from the item's icon sprite, whose name is the item's name (a text key for the
/// label); a click raises OnClicked with that name. Without a sprite the icon keeps its
/// template look and does nothing.
class LevelItemIcon : public engine::Component {
public:
    /// Raised with Name when the icon is clicked.
    engine::Event<const std::string&> OnClicked;

    /// The item's name (empty until filled).
    const std::string& Name() const { return _name; }
    /// The label's text (the localised name in upper case).
    std::string Label() const;

    /// Shows `sprite` and its localised name and makes the button raise OnClicked.
    void SetItemIcon(const std::shared_ptr<engine::Sprite>& sprite);

private:
    friend void RegisterEditorTypes();

    engine::Handle<engine::TextLabel> _nameText;
    engine::Handle<engine::UiImage> _image;
    std::string _name;
    bool _bound = false;
};
