/*
 * Runs the editor's palette, properties and options panels, turning button clicks into events,
 * dialogs and tweens. The panels leave placing, cloning, deleting and saving to whoever
 * subscribes; only the speed slider writes straight into the selected item. Subscribers have to be
 * in place before a click, because a click with none attached does no more than the panel's own
 * part. Slides and fades run on real time, and code that finishes later goes through handles,
 * since its target may be gone by then.
 */
#include "editor/scene/level_editor_panels.h"

#include <cmath>

#include "app/app.h"
#include "app/loading.h"
#include "editor/items/level_item.h"
#include "editor/items/level_item_icon.h"
#include "editor/level_name_dialog.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "foundation/localization/sl.h"
#include "gameplay/run/run_request.h"
#include "ui/dialogs/message_box.h"
#include "ui/widgets/my_button.h"

// The palette ------------------------------------------------------------------------

void LevelEditorItemPanel::OnCreate() {
    // The flag keeps a repeated OnCreate from adding a second listener, which would run Slide
    // twice for one click.
    if (_bound || !_showHideButton) return;
    _bound = true;
    _showHideButton->AddOnClickListener([this] { Slide(); });
}

void LevelEditorItemPanel::OnStart() {
    // The slide distance is the panel's own width. Slide measures again if this is still zero.
    if (auto* rect = Owner().GetComponent<engine::RectTransform>()) _width = rect->Size().x;
}

// The stored handlers capture this panel, so it gives up their subscriptions when it is destroyed.
void LevelEditorItemPanel::OnDestroy() { _iconClicks.clear(); }

void LevelEditorItemPanel::AddItemIcon(const std::string& itemName) {
    if (!_item || !_itemsParent) return;
    const std::string path = "LevelEditorItemsIcons/" + itemName;
    // Exists is asked with the extension and Load without it. An item that has no picture still
    // gets an icon, with a null sprite.
    std::shared_ptr<engine::Sprite> sprite =
        engine::Assets::Exists(path + ".png") ? engine::Sprite::Load(path) : nullptr;
    engine::GameObject* copy = engine::Instantiate(_item->Owner(), _itemsParent.Get());
    if (!copy) return;
    // Position and scale are taken over from the template icon after the copy has its new parent.
    // The copy is then switched on explicitly, so the template itself can stay inactive.
    copy->GetTransform().SetLocalPosition(_item->GetTransform().LocalPosition());
    copy->GetTransform().SetLocalScale(_item->GetTransform().LocalScale());
    copy->SetActive(true);
    auto* icon = copy->GetComponent<LevelItemIcon>();
    if (!icon) return;
    icon->SetItemIcon(sprite);
    _iconClicks.push_back(icon->OnClicked.Add([this](const std::string& name) {
        if (OnItemIconClicked.Count() > 0) OnItemIconClicked.Invoke(name);
    }));
    _levelItemsIcons.emplace_back(icon);
}

void LevelEditorItemPanel::Slide() {
    if (!_showHideButton) return;
    if (_width <= 0.0f)
        if (auto* rect = Owner().GetComponent<engine::RectTransform>()) _width = rect->Size().x;
    // The button stays off until the turn below completes, because the target is counted from the
    // current position. With a width of 300, a second click at x = -120 on the way out would aim
    // for 180 instead of 0.
    _showHideButton->SetIsEnabled(false);
    engine::Transform& t = GetTransform();
    const glm::vec3 local = t.LocalPosition();
    engine::Tweens::LocalMoveX(&Owner(), local.x + (_isShown ? -_width : _width), SlideTime)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TweenUpdate::RealTime);
    // The completion handler holds its own handle, so a button destroyed during the slide is
    // skipped.
    engine::Handle<MyButton> button = _showHideButton;
    engine::Tweens::LocalRotate(&_showHideButton->Owner(), {0.0f, 0.0f, _isShown ? 0.0f : -180.0f}, SlideTime)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TweenUpdate::RealTime)
        .OnComplete([button] {
            if (button) button->SetIsEnabled(true);
        });
    // Flipped only after both tweens have read the old state for their direction, and at once
    // rather than at the end of the slide.
    _isShown = !_isShown;
}

// The selected item's properties --------------------------------------------------------

void LevelEditorItemPropertiesPanel::OnCreate() {
    if (_bound) return;
    _bound = true;
    if (_cloneButton)
        _cloneButton->AddOnClickListener([this] {
            if (OnCloneItemClicked.Count() > 0) OnCloneItemClicked.Invoke();
        });
    if (_deleteButton)
        _deleteButton->AddOnClickListener([this] {
            if (OnDeleteItemClicked.Count() > 0) OnDeleteItemClicked.Invoke();
        });
}

std::string LevelEditorItemPropertiesPanel::SpeedText() const { return _sliderText ? _sliderText->Text : std::string(); }

void LevelEditorItemPropertiesPanel::ShowSpeed(int speed) {
    if (_sliderText) _sliderText->SetText(Sl::GetValue("SPEED:") + " " + std::to_string(speed));
}

void LevelEditorItemPropertiesPanel::Fit(bool withSpeed) {
    auto* rect = Owner().GetComponent<engine::RectTransform>();
    // A compact height of zero or less turns resizing off.
    if (!rect || _compactHeight <= 0.0f) return;
    // The full height is read once, before the first resize, so a compact height is never mistaken
    // for it later.
    if (_fullHeight <= 0.0f) _fullHeight = rect->SizeDelta().y;
    rect->SetSizeDelta({rect->SizeDelta().x, withSpeed ? _fullHeight : _compactHeight});
}

void LevelEditorItemPropertiesPanel::SetItem(LevelItem* item) {
    if (!_slider || !item) return;
    engine::GameObject& sliderObject = _slider->Owner();
    // A top speed of zero marks an item without speed: slider and label are hidden and the panel
    // shrinks.
    if (item->MaxSpeed() == 0) {
        sliderObject.SetActive(false);
        if (_sliderText) _sliderText->Owner().SetActive(false);
        Fit(false);
        return;
    }
    Fit(true);
    // The previous item's handler goes before the range and value change, so nothing raised by
    // those changes can write into that item.
    _sliderChange.Remove();
    sliderObject.SetActive(true);
    if (_sliderText) _sliderText->Owner().SetActive(true);
    _slider->MaxValue = static_cast<float>(item->MaxSpeed());
    // The range is symmetric: a top speed of 5 gives -5 to 5, the sign being the direction.
    _slider->MinValue = static_cast<float>(-item->MaxSpeed());
    _slider->SetValue(static_cast<float>(item->CurrentSpeed()), false);
    ShowSpeed(item->CurrentSpeed());
    engine::Handle<LevelItem> target(item);
    _sliderChange = _slider->OnValueChanged.Add([this, target](float value) {
        if (!target) return;
        // Truncation rounds toward zero, so 2.9 gives 2 and -2.9 gives -2, and everything between
        // -1 and 1 means standstill.
        target->SetCurrentSpeed(static_cast<int>(std::trunc(value)));
        // The label reads the speed back from the item, so it shows what the item holds rather
        // than the raw slider value.
        ShowSpeed(target->CurrentSpeed());
    });
}

// The level's options ----------------------------------------------------------------

void LevelEditorOptionsPanel::OnCreate() {
    if (_bound) return;
    _bound = true;
    if (_playButton) _playButton->AddOnClickListener([this] { Play(); });
    if (_renameButton) _renameButton->AddOnClickListener([this] { RenameDialog(); });
    if (_exitButton) _exitButton->AddOnClickListener([this] { Exit(); });
    // The same scale Hide shrinks to, so the first opening grows like the later ones.
    if (_content) _content->GetTransform().SetLocalScale(glm::vec3(0.25f));
    if (_back) {
        // The scene's tint is kept before its alpha is cleared, since Show fades back to that
        // alpha. A second pass would store zero, which the flag above prevents.
        _backColor = _back->Tint;
        _back->Tint.a = 0.0f;
    }
}

// Stays true while the panel shrinks, because Hide deactivates the object only when the tween
// completes.
bool LevelEditorOptionsPanel::IsShown() const { return Owner().ActiveSelf(); }

std::string LevelEditorOptionsPanel::LevelName() const { return _levelName ? _levelName->Text : std::string(); }

void LevelEditorOptionsPanel::SetLevelName(const std::string& name) {
    if (_levelName) _levelName->SetText(name);
}

bool LevelEditorOptionsPanel::CanPlay() const { return _playButton && _playButton->IsEnabled(); }

void LevelEditorOptionsPanel::Show(const std::string& levelName, bool canPlay) {
    // The tween is the content's scaling, shared with Hide, so neither can start while the other
    // is still running.
    if (IsShown() || _tween.IsAlive()) return;
    if (_levelName) _levelName->SetText(levelName);
    Owner().SetActive(true);
    if (_playButton) _playButton->SetIsEnabled(canPlay);
    if (_content)
        _tween = engine::Tweens::Scale(_content.Get(), 1.0f, 0.35f)
                     .SetEase(engine::Ease::OutBack)
                     .SetUpdate(engine::TweenUpdate::RealTime);
    if (_back)
        engine::Tweens::Fade(_back.Get(), _backColor.a, 0.25f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenUpdate::RealTime);
}

void LevelEditorOptionsPanel::Hide() {
    if (!IsShown() || _tween.IsAlive()) return;
    // The tween may outlive the panel, so its end goes through a handle.
    engine::Handle<engine::GameObject> self(&Owner());
    if (_content) {
        _tween = engine::Tweens::Scale(_content.Get(), 0.25f, 0.2f)
                     .SetEase(engine::Ease::InCubic)
                     .SetUpdate(engine::TweenUpdate::RealTime)
                     .OnComplete([self] {
                         if (self) self->SetActive(false);
                     });
    } else {
        // Without content there is no tween to wait for, so the panel closes at once.
        Owner().SetActive(false);
    }
    if (_back)
        engine::Tweens::Fade(_back.Get(), 0.0f, 0.2f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenUpdate::RealTime);
}

void LevelEditorOptionsPanel::Play() {
    // Saving comes first, so that the run is handed the level as it stands after the save.
    if (OnSaveLevelClicked.Count() > 0) OnSaveLevelClicked.Invoke();
    // The player's own level, so the run offers the way back to the editor.
    if (App::CustomLevel) RunRequest::Hand(RunRequest::Custom(App::CustomLevel, false));
    Loading::Load("Game");
}

void LevelEditorOptionsPanel::Exit() {
    MessageBoxConfig config;
    config.SetText(Sl::GetValue("ExitLevelEditorDialog"));
    config.SetCancel();
    // Both the save and the scene change wait for OK; cancelling does neither.
    config.SetOk(Sl::GetValue("Exit"), [this] {
        if (OnSaveLevelClicked.Count() > 0) OnSaveLevelClicked.Invoke();
        Loading::Load("Menu");
    });
    MessageBox::Show(config);
}

void LevelEditorOptionsPanel::RenameDialog() {
    engine::Handle<LevelEditorOptionsPanel> self(this);
    // Ask passes the typed text to Rename, and Rename can come back here, so the two repeat until
    // a name is accepted.
    LevelNameDialog::Ask([self](const std::string& typed) {
        if (self) self->Rename(typed);
    });
}

void LevelEditorOptionsPanel::Rename(const std::string& typed) {
    engine::Handle<LevelEditorOptionsPanel> self(this);
    LevelNameDialog::Check(
        typed,
        [self] {
            if (self) self->RenameDialog();
        },
        [this](const std::string& name) { SetLevelName(name); });
}
