/*
 * Lists the saved replays as tiles and lets the player watch, rename or delete each one. The
 * screen has the panel copy a tile template once per entry of App::ReplaysData, and each tile
 * keeps its name, its run record and a plain pointer back to the panel. A tap travels from the
 * tile's button through the panel's ElementClick to the screen, which loads the replay before it
 * asks for the scene change. Delete and rename act on the stored files first and touch the shared
 * list and the tile only once that has worked, so a failure leaves the list as it was.
 */
#include "app/replays_screen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/app.h"
#include "app/loading.h"
#include "app/tile_visibility.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/localization/sl.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "ui/dialogs/message_box.h"
#include "ui/widgets/my_button.h"

namespace {

constexpr std::string_view CustomPrefix = "Custom";

// Replaces the first "{0}" only: "Delete {0}?" with "Run 1" gives "Delete Run 1?". A text without
// the mark comes back unchanged, so a translation that omits it still shows.
std::string Fill(std::string text, const std::string& value) {
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// Finds the first entry of that name, or null. The pointer goes straight into the shared list, so
// use it at once and don't keep it across an insertion or erasure.
App::ReplayEntry* EntryOf(const std::string& name) {
    auto& list = App::ReplaysData();
    auto found = std::find_if(list.begin(), list.end(), [&](const App::ReplayEntry& e) { return e.first == name; });
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

// --- the tile -----------------------------------------------------------------------

void ReplayScrollElement::OnCreate() {
    // The listeners hold a handle instead of `this` and test it on each call, so a click that
    // arrives after the tile is gone does nothing.
    const engine::Handle<ReplayScrollElement> self(this);
    if (MyButton* button = Button())
        button->AddOnClickListener([self] {
            // The owner is read at click time because Init sets it after creation; a tile that was
            // never given to Init, such as the template, ignores taps.
            if (self && self->_owner) self->_owner->PerformElementClick(self.Get());
        });
    if (_removeButton)
        _removeButton->AddOnClickListener([self] {
            if (self) self->AskDelete();
        });
    if (_renameButton)
        _renameButton->AddOnClickListener([self] {
            if (self) self->AskRename();
        });
}

void ReplayScrollElement::OnDestroy() {
    for (MyButton* button : {Button(), _removeButton.Get(), _renameButton.Get()})
        if (button) button->RemoveAllListeners();
}

void ReplayScrollElement::OnFrame() {
    engine::GameObject* content = _content.Get();
    auto* rect = Owner().GetComponent<engine::RectTransform>();
    if (content && rect) ShowTileContentInView(GetTransform(), rect->Size().x, rect->Pivot().x, *content);
}

MyButton* ReplayScrollElement::Button() const { return Owner().GetComponent<MyButton>(); }

// The texts are set from the members because both arguments have been moved from by then. Null
// data is accepted: the tile then shows the damaged mark and keeps its name, so it can still be
// renamed or deleted.
void ReplayScrollElement::Init(ReplaySelectPanel* owner, std::string replayName, std::shared_ptr<FlingoutData> data) {
    _owner = owner;
    _replayName = std::move(replayName);
    _replayData = std::move(data);
    if (_nameText) _nameText->Text = _replayName;
    if (_descText) _descText->Text = Describe(_replayData.get());
}

// With English labels, a run on "CustomRamp" without a vehicle and with a score of 1200 gives
// "Level: Ramp", then "Score: 1200". The names of built-in levels and vehicles are localisation
// keys, while a custom level's own name is shown untranslated. An unset vehicle and an empty one
// both drop the vehicle line.
std::string ReplayScrollElement::Describe(const FlingoutData* data) {
    if (!data) return Sl::GetValue("ReplayDamaged");
    const std::string& levelName = data->LevelName();
    const std::string level = levelName.find(CustomPrefix) != std::string::npos && levelName.size() >= CustomPrefix.size()
                                  ? levelName.substr(CustomPrefix.size())
                                  : Sl::GetValue(levelName);
    std::string text = Sl::GetValue("Level") + ": " + level + "\n";
    const std::string vehicle = data->VehicleName().value_or("");
    if (!vehicle.empty()) text += Sl::GetValue("Vehicle") + ": " + Sl::GetValue(vehicle) + "\n";
    return text + Sl::GetValue("Score") + ": " + std::to_string(data->Score());
}

void ReplayScrollElement::AskDelete() {
    const engine::Handle<ReplayScrollElement> self(this);
    // The plain OK action: the box has no input field, and its OK must still delete.
    MessageBox::Show(Fill(Sl::GetValue("ReplayDeleteDialog"), _replayName), true, [self] {
        if (self) self->DeleteNow();
    });
}

// Works in a fixed order: files, list entry, tile, empty note. When the files cannot be deleted it
// logs, tells the player and returns with the entry and the tile still in place, so the delete can
// be tried again.
void ReplayScrollElement::DeleteNow() {
    try {
        ReplayManager::DeleteReplay(_replayName);
    } catch (const std::exception& error) {
        engine::Log::Error("DELETE REPLAY " + _replayName + " failed: " + error.what(), this);
        MessageBox::Show(Fill(Sl::GetValue("ReplayDeleteFailed"), _replayName), false, {});
        return;
    }
    auto& list = App::ReplaysData();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const App::ReplayEntry& e) { return e.first == _replayName; }),
               list.end());
    // Copied to a local before the tile's object is destroyed, so nothing below reads a member of
    // this tile. The list entry is already erased here, which UpdateEmpty relies on because it
    // looks at the list and not at the tiles.
    ReplaySelectPanel* owner = _owner;
    engine::World::Destroy(&Owner());
    if (owner) owner->UpdateEmpty();
}

void ReplayScrollElement::AskRename() {
    const engine::Handle<ReplayScrollElement> self(this);
    MessageBoxConfig config;
    config.SetText(Sl::GetValue("RenameReplayDialog")).SetCancel().SetOk([self](const std::string& text) {
        if (self) self->RenameNow(text);
    });
    config.HasInput = true;
    MessageBox::Show(config);
}

// The checks run from cheapest to final: a name with nothing left after correction, a name already
// taken, then the rename itself. Each refusal shows its own message and leaves files, entry and
// tile under the old name.
bool ReplayScrollElement::RenameNow(const std::string& newName) {
    if (ReplayManager::CorrectName(newName).empty()) {
        MessageBox::Show(Sl::GetValue("ReplayEmptyDialog"), false, {});
        return false;
    }
    if (ReplayManager::CheckReplayExist(newName)) {
        MessageBox::Show(Fill(Sl::GetValue("ReplayExistsDialog"), newName), false, {});
        return false;
    }
    if (!ReplayManager::RenameReplay(_replayName, newName)) {
        MessageBox::Show(Fill(Sl::GetValue("ReplayRenameFailed"), newName), false, {});
        return false;
    }
    // The entry must be looked up while _replayName still holds the old name; after the next
    // assignment the search would miss it.
    if (App::ReplayEntry* entry = EntryOf(_replayName)) entry->first = newName;
    _replayName = newName;
    if (_nameText) _nameText->Text = _replayName;
    return true;
}

// --- the list -----------------------------------------------------------------------

void ReplaySelectPanel::Init() {
    // Later calls do nothing, so the tiles mirror the list as it stood at the first call.
    if (_built) return;
    _built = true;
    ReplayScrollElement* original = _elementTemplate.Get();
    engine::GameObject* content = _content.Get();
    // The template is hidden so that it doesn't appear as an extra tile, and each copy is switched
    // on explicitly below.
    if (original) original->Owner().SetActive(false);
    const auto& list = App::ReplaysData();
    _elements.clear();
    if (original && content) {
        for (const auto& [name, data] : list) {
            engine::GameObject* copy = engine::Instantiate(original->Owner(), content);
            copy->GetTransform().SetLocalScale({1, 1, 1});
            copy->SetActive(true);
            ReplayScrollElement* tile = copy->GetComponent<ReplayScrollElement>();
            // The tile keeps this panel as a plain pointer, so the panel has to live as long as
            // its tiles can be tapped or deleted.
            if (tile) tile->Init(this, name, data);
            _elements.emplace_back(tile);
        }
    }
    UpdateEmpty();
}

void ReplaySelectPanel::UpdateEmpty() {
    if (engine::GameObject* note = _emptyText.Get()) note->SetActive(App::ReplaysData().empty());
}

void ReplaySelectPanel::PerformElementClick(ReplayScrollElement* element) {
    if (ElementClick.Count() > 0) ElementClick.Invoke(element);
}

// --- the screen ---------------------------------------------------------------------

void ReplaysScreen::OnStart() {
    // Without a panel the screen still starts, only with no list. The subscription is kept in
    // _click, which OnDestroy empties.
    MyScreen::OnStart();
    ReplaySelectPanel* panel = _replaySelectPanel.Get();
    if (!panel) return;
    panel->Init();
    const engine::Handle<ReplaysScreen> self(this);
    _click = panel->ElementClick.Add([self](ReplayScrollElement* element) {
        if (self && element) self->Open(*element);
    });
}

void ReplaysScreen::OnDestroy() { _click = {}; }

// Every check comes before the App fields are written, so a refused replay leaves them untouched
// and the menu stays open. Three cases are told apart: no run record, a file that throws while
// being read, and a load that returns null.
void ReplaysScreen::Open(const ReplayScrollElement& element) {
    const std::string name = element.ReplayName();
    // Captures the local name by reference, which is fine only because it is called within this
    // function and never stored.
    auto broken = [&name](const std::string& why) {
        engine::Log::Error("Replay '" + name + "' cannot be opened: " + why);
        MessageBox::Show(Sl::GetValue("ReplayBrokenDialog") + "\n" + why, false, {});
    };
    if (!element.ReplayData()) return broken(Sl::GetValue("ReplayDamaged"));
    // Read before the scene changes: a damaged file keeps the player on the list.
    std::shared_ptr<Replay> replay;
    try {
        replay = ReplayManager::LoadReplay(name);
    } catch (const std::exception& error) {
        return broken(error.what());
    }
    if (!replay) return broken("the replay file is gone");
    App::ReplayFromMenu = true;
    App::ReplayData = element.ReplayData();
    // The callback shares ownership of the loaded replay, which keeps it alive after this function
    // returns and until App::Replay takes it over.
    Loading::Load("Replay", [replay] { App::Replay = replay; });
}
