#pragma once
// The menu's replay list: one tile per saved replay, tapped to watch it, with rename and
// delete (after a confirmation).

#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/screens/my_screen.h"

class FlingoutData;
class MyButton;
class ReplaySelectPanel;
namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

/// One saved replay in the list: its name, a description (level, vehicle, score) or,
/// for a replay whose run record cannot be read, the damaged mark, and its rename and
/// remove buttons.
class ReplayScrollElement : public engine::Component {
public:
    /// Fills the tile for the replay `replayName` (as App::ReplaysData names it).
    void Init(ReplaySelectPanel* owner, std::string replayName, std::shared_ptr<FlingoutData> data);

    /// The description lines of a run record: "Level: <name>", "Vehicle: <name>" (only
    /// with a vehicle), "Score: <score>"; a custom level shows its own name, a built-in
    /// one its localised name. None: the damaged mark.
    static std::string Describe(const FlingoutData* data);

    /// Asks whether to delete; OK deletes (DeleteNow).
    void AskDelete();
    /// Deletes both files, the list's entry and this tile.
    void DeleteNow();
    /// Asks for a new name; OK renames (RenameNow).
    void AskRename();
    /// Renames the files and the list's entry; false (with a message) when the name is
    /// empty, taken or the files cannot be written.
    bool RenameNow(const std::string& newName);

    const std::string& ReplayName() const { return _replayName; }
    const std::shared_ptr<FlingoutData>& ReplayData() const { return _replayData; }
    /// The tile's own button (tapping the tile).
    MyButton* Button() const;

    /// Scene data: the texts and buttons of the tile.
    engine::Handle<engine::TextLabel> _nameText, _descText;
    engine::Handle<MyButton> _removeButton, _renameButton;
    /// Scene data: the tile's visible content, switched off while the tile is out of view.
    engine::Handle<engine::GameObject> _content;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    std::string _replayName;
    std::shared_ptr<FlingoutData> _replayData;
    ReplaySelectPanel* _owner = nullptr;
};

/// The list: a copy of the tile template per entry of App::ReplaysData, oldest first.
class ReplaySelectPanel : public engine::Component {
public:
    /// Builds the tiles (once); shows the empty note when there is no replay.
    void Init();
    /// Raises ElementClick.
    void PerformElementClick(ReplayScrollElement* element);
    /// A tile was tapped.
    engine::Event<ReplayScrollElement*> ElementClick;
    /// The tiles made by Init, in list order (a deleted tile reads null).
    const std::vector<engine::Handle<ReplayScrollElement>>& Elements() const { return _elements; }

    /// Scene data: the tile template, the tiles' parent, and the note shown when the list is empty.
    engine::Handle<ReplayScrollElement> _elementTemplate;
    engine::Handle<engine::GameObject> _content;
    engine::Handle<engine::GameObject> _emptyText;

    /// Shows the empty note when no tile is left.
    void UpdateEmpty();

private:
    std::vector<engine::Handle<ReplayScrollElement>> _elements;
    bool _built = false;
};

/// The replay screen: builds its list on its first frame and opens a tapped replay in
/// the viewer ("Replay"), returning to the menu when the viewer exits.
class ReplaysScreen : public MyScreen {
public:
    /// Opens the replay of `element`: a replay that cannot be read, or whose run record
    /// is damaged, is not opened and the player is told why.
    void Open(const ReplayScrollElement& element);

    /// Scene data: the list.
    engine::Handle<ReplaySelectPanel> _replaySelectPanel;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Subscription _click;
};
