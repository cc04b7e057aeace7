/*
 * Fills a palette button from a sprite and passes its clicks on with the item's name.
 */
#include "editor/items/level_item_icon.h"

#include "engine/graphics/sprite.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "foundation/localization/sl.h"
#include "ui/widgets/my_button.h"

std::string LevelItemIcon::Label() const { return _nameText ? _nameText->Text : std::string(); }

void LevelItemIcon::SetItemIcon(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return;
    // A sprite loaded from "LevelEditorItemsIcons/<item>" is named by its path.
    const std::string& path = sprite->Name();
    const size_t slash = path.find_last_of('/');
    // "LevelEditorItemsIcons/Box" gives "Box"; a name without a slash is taken whole.
    _name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (_nameText) _nameText->SetText(Sl::GetValue(_name, SLTextCase::UpperCase));
    if (_image) _image->SpriteImage = sprite;
    if (_bound) return;
    if (auto* button = Owner().GetComponent<MyButton>()) {
        // The listener reads _name when clicked, so a refilled icon needs no second one; _bound
        // prevents adding it twice.
        button->AddOnClickListener([this] {
            if (OnClicked.Count() > 0) OnClicked.Invoke(_name);
        });
        _bound = true;
    }
}
