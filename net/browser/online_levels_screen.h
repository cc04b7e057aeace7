#pragma once
// The menu screen of the levels published on the level server: five tabs (newest,
// most played, best rated, favourites, own), pages of eight entries with a thumbnail
// each, the details window, the deletion of own levels, and the level editor's
// button, which is sold here.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_level/level_info.h"
#include "foundation/pool/game_objects_pool.h"
#include "net/browser/online_level_item.h"
#include "net/browser/online_level_panel.h"
#include "net/protocol/level_exchange_packets.h"
#include "ui/screens/my_screen.h"
#include "ui/widgets/list_field.h"
#include "ui/widgets/my_button.h"

/// The browser. Page replies come from the packet handlers, which pass on only the
/// answer to the latest page request. While the server cannot be reached, or a page
/// goes unanswered, the loading overlay says so instead of turning forever; once the
/// connection is back the page asked for is asked again.
class OnlineLevelsScreen : public MyScreen {
public:
    /// Seconds a page may go unanswered before the overlay says the server does not answer.
    static constexpr float PageAnswerTime = 10.0f;

    /// The five tabs, in the order they stand on the screen.
    enum class Tab { Newest, MostPlayed, BestRated, Favorites, Own };

    /// Opens the screen on the newest levels, page 0, and checks the favourite and
    /// own levels against the server.
    float Show(const std::any& data) override;
    /// A page of listings (empty when the server refused), with whether no page follows.
    void InitLevelsInfos(const std::vector<std::shared_ptr<LevelInfo>>& levelInfos, bool isNextPageEmpty);
    /// A confirmed rating's new average for a listed level.
    void UpdateLevelRate(std::int32_t id, float rate);
    /// Switches to a tab, as its toggle does.
    void SelectTab(Tab tab);
    /// The editor button: opens the custom level list, or offers the editor for sale.
    void EditorButtonClick();
    /// Buys the level editor if the record's coins still pay for it, in one save;
    /// true when bought.
    bool BuyEditor();
    /// Asks the server to delete an own level and asks for the page afresh.
    void DeleteLevel(OnlineLevelItem* item);

    /// The entries shown, in reply order.
    std::vector<OnlineLevelItem*> Entries() const;
    /// The details window.
    OnlineLevelPanel* Panel() const { return _onlineLevelPanel.Get(); }
    /// The page field.
    ListField* PageField() const { return _levelsField.Get(); }
    /// The current tab, none right after Show until its tab handler ran.
    std::optional<Tab> CurrentTab() const { return _lastTab; }
    /// Whether a page was asked for and its answer is still awaited.
    bool IsWaitingForPage() const { return _isWaitingPage; }
    /// The overlay's message (empty while it is hidden).
    std::string StatusText() const;
    /// Whether the line saying the page has no levels is shown.
    bool ShowsEmptyPage() const { return _emptyText && _emptyText->ActiveSelf(); }
    /// Whether the level editor is bought (as of the last Show or purchase).
    bool IsEditorOpen() const { return _isEditorOpen; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    friend void RegisterNetTypes();

    void TabChanged(Tab tab, bool on);
    void RequestPage(int page);
    void SendPageRequest(int page);
    void ShowOverlay(bool shown);
    void ShowStatus();
    void UpdateEditorLock();
    engine::Toggle* ToggleOf(Tab tab) const;

    engine::Handle<engine::Toggle> _newLevelsToggle;
    engine::Handle<engine::Toggle> _topPlayedToggle;
    engine::Handle<engine::Toggle> _topRatedToggle;
    engine::Handle<engine::Toggle> _favoriteToggle;
    engine::Handle<engine::Toggle> _myLevelsToggle;
    engine::Handle<MyButton> _editorButton;
    engine::Handle<engine::GameObject> _editorLock;
    engine::Handle<engine::TextLabel> _editorLockCoinsText;
    engine::Handle<engine::GameObject> _editorLockImage;
    engine::Color _canBuyColor{0, 1, 0, 1};
    engine::Handle<OnlineLevelItem> _levelElement;
    engine::Handle<OnlineLevelPanel> _onlineLevelPanel;
    engine::Handle<ListField> _levelsField;
    engine::Handle<engine::CanvasGroup> _loading;
    engine::Handle<engine::TextLabel> _loadingText;
    engine::Handle<engine::GameObject> _emptyText;

    std::unique_ptr<GameObjectsPool<OnlineLevelItem>> _onlineLevelPool;
    std::optional<Tab> _lastTab;
    engine::Color _originPriceColor = engine::Color::White();
    bool _isEnoughEditorCoins = false;
    bool _isEditorOpen = false;
    LevelsSortType _sortType = LevelsSortType::Date;
    bool _isWaitingPage = false;
    bool _pageUnsent = false;
    double _pageAskedAt = 0;
    bool _bound = false;
    std::vector<engine::Subscription> _subscriptions;
};
