/*
 * Shows the levels of App::CustomLevels as tiles and carries out what the player asks of them. The
 * screen has the panel build its tiles in OnStart; the panel copies a template tile per level and
 * passes play clicks up through ElementClick, which the screen hands to the main menu. Editing and
 * creating both set App::CustomLevel before loading the editor scene, which picks the level up
 * from there. Message box callbacks hold handles and test them, since a box may be answered after
 * its tile or panel has gone.
 */
#include "editor/list/custom_levels_screen.h"

#include <algorithm>

#include "app/app.h"
#include "app/loading.h"
#include "app/main_menu.h"
#include "editor/level_name_dialog.h"
#include "editor/level_store.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/graphics/sprite.h"
#include "engine/host/host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/utilities/ks_utilites.h"
#include "foundation/player/player_data.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/my_button.h"

namespace {

using Store = BaseGameData<PlayerData>;

/// The thumbnail as a picture, or none for a level without one or with damaged bytes.
std::shared_ptr<engine::Sprite> Thumbnail(const CustomLevel& level) {
    if (!level.Image || level.Image->empty()) return nullptr;
    // Damaged bytes cost the tile its picture and nothing more; the level is still listed.
    try {
        return engine::Sprite::FromPng(*level.Image, 100.0f, {0.5f, 0.5f});
    } catch (const std::exception& error) {
        engine::Log::Warning("custom level '" + level.Name.value_or("") + "': thumbnail unreadable (" + error.what() +
                             ")");
        return nullptr;
    }
}

void Message(const std::string& text, MessageBoxConfig::Action hidden = nullptr) {
    MessageBoxConfig config;
    config.SetText(text);
    config.OnHideAction = std::move(hidden);
    MessageBox::Show(config);
}

}  // namespace

// The list ---------------------------------------------------------------------------

void CustomLevelSelectPanel::Init() {
    _tiles.clear();
    CustomLevelScrollElement* tile = _elementTemplate.Get();
    engine::RectTransform* content = _content.Get();
    if (!tile || !content) return;
    // The new-level button waits on the panel while tiles are added, then returns to the content
    // as its last child.
    if (_newCustomlevelButton) _newCustomlevelButton->GetTransform().SetParent(&GetTransform());
    App::SortCustomLevelsInfos();
    auto& levels = App::CustomLevels();
    for (const auto& level : levels) {
        if (!level) continue;
        engine::GameObject* copy = engine::Instantiate(tile->Owner(), &content->Owner());
        copy->GetTransform().SetLocalScale({1, 1, 1});
        // The template is switched off at the end of Init, so copies made by a later Init would
        // otherwise start inactive.
        copy->SetActive(true);
        auto* element = copy->GetComponent<CustomLevelScrollElement>();
        if (!element) continue;
        element->Init(this, level);
        _tiles.emplace_back(element);
    }
    tile->Owner().SetActive(false);
    if (_newCustomlevelButton) {
        _newCustomlevelButton->GetTransform().SetParent(&content->GetTransform());
        _newCustomlevelButton->GetTransform().SetAsLastSibling();
        // Init may run again; a second listener would open the name dialog twice for one click.
        if (!_bound) {
            _bound = true;
            _newCustomlevelButton->AddOnClickListener([this] { NewNameDialog(); });
        }
    }
}

// RemoveLevel destroys a tile without touching _tiles, so entries of removed tiles are filtered
// out here.
std::vector<CustomLevelScrollElement*> CustomLevelSelectPanel::Tiles() const {
    std::vector<CustomLevelScrollElement*> tiles;
    for (const auto& tile : _tiles)
        if (tile && !tile->Owner().IsDestroying()) tiles.push_back(tile.Get());
    return tiles;
}

void CustomLevelSelectPanel::PerformElementClick(ScrollElement* element) {
    if (ElementClick.Count() > 0) ElementClick.Invoke(element);
}

void CustomLevelSelectPanel::NewNameDialog() {
    engine::Handle<CustomLevelSelectPanel> self(this);
    LevelNameDialog::Ask([self](const std::string& typed) {
        if (self) self->NewName(typed);
    });
}

void CustomLevelSelectPanel::NewName(const std::string& typed) {
    engine::Handle<CustomLevelSelectPanel> self(this);
    // A refused name leads back to NewNameDialog when the message closes, so the two steps repeat
    // until a name is accepted or the player cancels.
    LevelNameDialog::Check(
        typed,
        [self] {
            if (self) self->NewNameDialog();
        },
        [](const std::string& name) {
            // The new level is not put into App::CustomLevels here; the editor adds it once it has
            // been saved.
            App::CustomLevel = std::make_shared<CustomLevel>(name);
            Loading::Load("LevelEditor");
        });
}

// A tile -----------------------------------------------------------------------------

std::function<void(CustomLevelScrollElement&)> CustomLevelScrollElement::Publish;

void CustomLevelScrollElement::OnCreate() {
    ScrollElement::OnCreate();
    if (_bound) return;
    _bound = true;
    if (_editButton) _editButton->AddOnClickListener([this] { Edit(); });
    if (_saveButton) _saveButton->AddOnClickListener([this] { AskPublish(); });
    if (_deleteButton) _deleteButton->AddOnClickListener([this] { AskDelete(); });
}

void CustomLevelScrollElement::Init(IClickPerformable* ownerWindow, std::shared_ptr<CustomLevel> level) {
    _level = std::move(level);
    const std::string name = _level ? _level->Name.value_or("") : std::string();
    ScrollElement::Init(ownerWindow, _level ? Thumbnail(*_level) : nullptr, name, 0, true, true);
    // A tile without a level counts as invalid. The mark appears and play is disabled, while the
    // edit and delete buttons keep working, so an invalid level can still be repaired or removed.
    const bool valid = _level && _level->IsValid;
    if (_invalid) _invalid->SetActive(!valid);
    if (engine::Button* button = Button()) button->Interactable = valid;
}

bool CustomLevelScrollElement::ShowsInvalid() const { return _invalid && _invalid->ActiveSelf(); }

void CustomLevelScrollElement::Edit() {
    // Hands over the list's own object, not a copy: the editor's save finds the list entry by
    // comparing pointers.
    App::CustomLevel = _level;
    Loading::Load("LevelEditor");
}

void CustomLevelScrollElement::AskDelete() {
    MessageBoxConfig config;
    config.SetText(KSUtilites::ToFormat(Sl::GetValue("CustomLevelDeleteDialog"), Name()));
    config.SetCancel();
    engine::Handle<CustomLevelScrollElement> self(this);
    config.SetOk([self] {
        if (self) self->RemoveLevel();
    });
    MessageBox::Show(config);
}

void CustomLevelScrollElement::RemoveLevel() {
    // Compares pointers, so another level with the same name stays in the list.
    std::erase(App::CustomLevels(), _level);
    const LevelStore& store = LevelStore::Current();
    store.DeleteLevel(store.CorrectName(Name()));
    // The record's key uses the name as shown, the file the corrected one: for "Hill 1!" the file
    // is "Hill 1" and the record "CustomHill 1!".
    const std::string record = "Custom" + Name();
    Store::Save([record](PlayerData& data) { data.RemoveLevelRecord(record); });
    // Comes last, because the steps above still read the tile's name and level.
    engine::World::Destroy(&Owner());
}

void CustomLevelScrollElement::AskPublish() {
    if (!_level || !_level->IsValid) return Message(KSUtilites::ToFormat(Sl::GetValue("LevelInvalid"), Name()));
    MessageBoxConfig config;
    config.SetText(KSUtilites::ToFormat(Sl::GetValue("SaveToServerDialog"), Name()));
    config.SetCancel();
    engine::Handle<CustomLevelScrollElement> self(this);
    config.SetOk([self] {
        if (!self) return;
        // Looked up when OK is pressed, so a handler installed while the box is open is used.
        if (Publish) Publish(*self);
        else Message(Sl::GetValue("ServerUnavailable"));
    });
    MessageBox::Show(config);
}

// Switches a tile's content off while the tile is outside the screen. It switches _content and not
// the tile, so this test goes on running and can bring the content back.
void CustomLevelScrollElement::OnFrame() {
    engine::RectTransform* rect = LayoutRect();
    if (!_content || !rect) return;
    const engine::Canvas* canvas = rect->GetCanvas();
    if (!canvas) return;
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the tile's centre.
    const float x = canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f).x;
    const float w = rect->Size().x * canvas->ScaleFactor;
    const float screenWidth = canvas->OutputSize().x;
    // A tile leaves the view when its centre is half a width past the edge; 0.6 adds a small
    // margin. With a 200 pixel tile on a 1000 pixel screen, content is on for centres above -120
    // and up to 1120.
    const bool inside = x > -0.6f * w && x <= screenWidth + 0.6f * w;
    if (_content->ActiveSelf() != inside) _content->SetActive(inside);
}

// The screen -------------------------------------------------------------------------

void CustomLevelsScreen::OnCreate() {
    MyScreen::OnCreate();
    engine::Handle<CustomLevelsScreen> self(this);
    // The hook is static and shared by all scroll elements, so it answers true just while this
    // screen is active.
    ScrollElement::ShowsOwnNames = [self] { return self && self->Owner().ActiveInHierarchy(); };
}

// A repeated Show with this screen itself as the last one keeps the earlier target, so the back
// button cannot lead to its own screen.
float CustomLevelsScreen::Show(const std::any& data) {
    // The manager calls Show while it switches, with the screen being left as its last.
    if (BaseScreen* from = ScreenManager::Last(); from && from != this) _screenToShow = from;
    return MyScreen::Show(data);
}

void CustomLevelsScreen::OnStart() {
    if (CustomLevelSelectPanel* panel = _customLevelSelectPanel.Get()) {
        panel->Init();
        // The subscription is kept because the callback uses this; OnDestroy removes it before the
        // screen goes.
        _elementClick = panel->ElementClick.Add([this](ScrollElement* element) { LevelSelectPanelOnElementClick(element); });
    }
}

void CustomLevelsScreen::OnDestroy() {
    _elementClick.Remove();
    ScrollElement::ShowsOwnNames = nullptr;
}

void CustomLevelsScreen::LevelSelectPanelOnElementClick(ScrollElement* scrollElement) {
    // The event carries the base type, so an element of another kind or a tile without a level is
    // ignored.
    auto* tile = dynamic_cast<CustomLevelScrollElement*>(scrollElement);
    if (!tile || !tile->Level()) return;
    if (MainMenu* menu = MainMenu::Instance()) menu->LoadCustomLevel(tile->Level(), false);
    else engine::Log::Warning("custom levels: there is no menu to start the level from");
}
