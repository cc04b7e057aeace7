/*
 * Runs the paged browser of online levels. A chosen tab sets the sort order or the local id list
 * and resets the pager; the pager's ValueChanged leads to RequestPage, which empties the list,
 * shows the overlay and sends the request. InitLevelsInfos ends the wait, fills pooled entries and
 * asks the cache for their levels, which are matched to entries by id. Two flags tell a page that
 * awaits its answer from one that must be asked for again after reconnecting. The screen also
 * sells the level editor and sends deletions made in the details panel.
 */
#include "net/browser/online_levels_screen.h"

#include <algorithm>
#include <climits>

#include "app/app.h"
#include "editor/list/custom_levels_screen.h"
#include "editor/storage/custom_levels_cache.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/text/invariant_number.h"
#include "foundation/utilities/ks_utilites.h"
#include "net/client/net_client.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"

namespace {

using Store = BaseGameData<PlayerData>;

constexpr const char* EditorItem = "Level Editor";
constexpr float OverlayFadeTime = 0.25f;

// Fades run on real time, so the overlay still appears and goes while game time is stopped.
engine::Tween RealTimeLinear(engine::Tween tween) {
    return tween.SetEase(engine::Ease::Linear).SetUpdate(engine::TweenUpdate::RealTime);
}

// The ids of a local list that remain after skipping `page` pages, at most one page.
std::vector<std::int32_t> PageOf(const std::vector<std::int32_t>& ids, int page) {
    // Negative pages count as the first. If a page held 10 levels, 25 ids would give five on page
    // 2 and none on page 3.
    const std::size_t skip = static_cast<std::size_t>(std::max(page, 0)) * App::LEVELS_PER_PAGE;
    if (skip >= ids.size()) return {};
    const std::size_t end = std::min(ids.size(), skip + App::LEVELS_PER_PAGE);
    return {ids.begin() + static_cast<std::ptrdiff_t>(skip), ids.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace

void OnlineLevelsScreen::OnCreate() {
    MyScreen::OnCreate();
    // The listeners below must be added only once, or each page change would send its request
    // twice.
    if (_bound) return;
    _bound = true;
    if (OnlineLevelPanel* panel = _onlineLevelPanel.Get()) panel->Owner().SetActive(false);
    if (engine::GameObject* empty = _emptyText.Get()) empty->SetActive(false);
    if (engine::CanvasGroup* loading = _loading.Get()) {
        loading->Alpha = 0.0f;
        loading->Owner().SetActive(false);
    }
    // Taken before UpdateEditorLock can tint the label, because this is the colour it goes back to
    // when the coins do not suffice.
    if (engine::TextLabel* price = _editorLockCoinsText.Get()) _originPriceColor = price->Tint;
    if (OnlineLevelItem* element = _levelElement.Get())
        _onlineLevelPool = std::make_unique<GameObjectsPool<OnlineLevelItem>>(element, true, 0, INT_MAX);
    // The callbacks below hold this handle instead of `this` and check it before touching the
    // screen.
    engine::Handle<OnlineLevelsScreen> self(this);
    if (ListField* field = _levelsField.Get()) {
        // Pages count from 0 inside and from 1 on screen: "0" shows as "1", and so does text that
        // is not a number.
        field->TextValueProcessor = [](const std::string& text) {
            const auto page = InvariantNumber::ParseInt(text);
            return std::to_string(page.value_or(0) + 1);
        };
        _subscriptions.push_back(field->ValueChanged.Add([self](int page) {
            if (self) self->RequestPage(page);
        }));
    }
    for (Tab tab : {Tab::Newest, Tab::MostPlayed, Tab::BestRated, Tab::Favorites, Tab::Own})
        if (engine::Toggle* toggle = ToggleOf(tab))
            _subscriptions.push_back(toggle->OnValueChanged.Add([self, tab](bool on) {
                if (self) self->TabChanged(tab, on);
            }));
    if (MyButton* button = _editorButton.Get()) button->AddOnClickListener([self] {
            if (self) self->EditorButtonClick();
        });
    if (OnlineLevelPanel* panel = _onlineLevelPanel.Get())
        _subscriptions.push_back(panel->OnlineLevelDeleted.Add([self](OnlineLevelItem* item) {
            if (self) self->DeleteLevel(item);
        }));
    // A page asked for while the server could not be reached is asked again once it can.
    _subscriptions.push_back(NetClient::Connected.Add([self] {
        if (self && self->_pageUnsent && self->Owner().ActiveInHierarchy() && self->_levelsField)
            self->RequestPage(self->_levelsField->Value());
    }));
    _subscriptions.push_back(NetClient::Disconnected.Add([self] {
        // A page still waiting when the connection drops is marked unsent, which is the flag the
        // Connected listener looks at before asking again.
        if (self && self->_isWaitingPage) {
            self->_isWaitingPage = false;
            self->_pageUnsent = true;
            self->ShowStatus();
        }
    }));
}

void OnlineLevelsScreen::OnDestroy() {
    // Subscriptions go before the pool, so no event can reach the screen while its entries are
    // being released.
    _subscriptions.clear();
    _onlineLevelPool.reset();
}

engine::Toggle* OnlineLevelsScreen::ToggleOf(Tab tab) const {
    switch (tab) {
        case Tab::Newest: return _newLevelsToggle.Get();
        case Tab::MostPlayed: return _topPlayedToggle.Get();
        case Tab::BestRated: return _topRatedToggle.Get();
        case Tab::Favorites: return _favoriteToggle.Get();
        case Tab::Own: return _myLevelsToggle.Get();
    }
    return nullptr;
}

float OnlineLevelsScreen::Show(const std::any& data) {
    const float result = MyScreen::Show(data);
    // Forgetting the last tab lets TabChanged accept the tab that was open last time, so each
    // opening loads a fresh page.
    _lastTab.reset();
    if (const auto record = Store::Cached()) {
        // Favourites and own ids are joined without repeats: favourites 4 and 7 with own 7 and 9
        // are sent as 4, 7, 9.
        std::vector<std::int32_t> ids = record->GetFavoriteOnlineLevelsIds();
        for (std::int32_t id : record->GetMyOnlineLevelsIds())
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        NetClient::SendAsync(CheckLevelsClient(ids));
    }
    if (engine::Toggle* newest = _newLevelsToggle.Get()) {
        // Switched off and on again so that the value really changes and the listener runs even if
        // the toggle was already on.
        newest->SetIsOn(false);
        newest->SetIsOn(true);
    } else {
        TabChanged(Tab::Newest, true);
    }
    UpdateEditorLock();
    return result;
}

void OnlineLevelsScreen::UpdateEditorLock() {
    const auto record = Store::Cached();
    // Without a cached record the editor counts as locked, and the coins below count as too few.
    _isEditorOpen = record && record->GetItemBuyStatus(EditorItem);
    if (engine::GameObject* lock = _editorLock.Get()) lock->SetActive(!_isEditorOpen);
    if (_isEditorOpen) {
        if (MyButton* button = _editorButton.Get()) button->SetIsEnabled(true);
        return;
    }
    // Brought up to date only while the editor is locked; once it is bought, the method returns
    // above and this value is no longer used.
    _isEnoughEditorCoins = record && record->Coins() >= App::EDITOR_PRICE;
    if (engine::TextLabel* price = _editorLockCoinsText.Get()) {
        price->SetText(std::to_string(App::EDITOR_PRICE));
        price->Tint = _isEnoughEditorCoins ? _canBuyColor : _originPriceColor;
    }
    if (MyButton* button = _editorButton.Get()) button->SetIsEnabled(_isEnoughEditorCoins);
    engine::GameObject* icon = _editorLockImage.Get();
    if (!icon) return;
    // The two tweens below loop without end, so earlier ones are stopped before new ones start;
    // the pose is then reset because they may have stopped midway.
    engine::Tweens::Kill(icon, false);
    icon->GetTransform().SetLocalEulerAngles({0, 0, 0});
    icon->GetTransform().SetLocalScale({1, 1, 1});
    if (!_isEnoughEditorCoins) return;
    // The icon starts at 1.1 so that the yoyo tween to 1.0 swings between the two sizes, half a
    // second each way.
    icon->GetTransform().SetLocalScale({1.1f, 1.1f, 1.1f});
    engine::Tweens::ShakeRotation(icon, 0.5f, {0, 0, 10}, 100, 90, true)
        .SetUpdate(engine::TweenUpdate::RealTime)
        .SetEase(engine::Ease::OutCubic)
        .SetLoops(-1, engine::LoopType::Yoyo);
    engine::Tweens::Scale(icon, 1.0f, 0.5f)
        .SetUpdate(engine::TweenUpdate::RealTime)
        .SetEase(engine::Ease::OutCubic)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void OnlineLevelsScreen::SelectTab(Tab tab) {
    // Going through the toggle keeps its look and the page in step; the direct call serves a tab
    // whose toggle is not set.
    if (engine::Toggle* toggle = ToggleOf(tab)) toggle->SetIsOn(true);
    else TabChanged(tab, true);
}

void OnlineLevelsScreen::TabChanged(Tab tab, bool on) {
    // Switching a tab off does nothing, and neither does switching on the current one, so turning
    // the other toggles off below sends no requests.
    if (!on || _lastTab == tab) return;
    switch (tab) {
        case Tab::Newest: _sortType = LevelsSortType::Date; break;
        case Tab::MostPlayed: _sortType = LevelsSortType::PlayedTimes; break;
        case Tab::BestRated: _sortType = LevelsSortType::Rate; break;
        case Tab::Favorites:
        // These two tabs leave the sort order alone, because SendPageRequest lists them by id.
        case Tab::Own: break;
    }
    // Set before the pager is touched, because the request that follows reads it to choose between
    // a sorted page and a local id list.
    _lastTab = tab;
    // Only one tab is on at a time; the others go off without asking for a page.
    for (Tab other : {Tab::Newest, Tab::MostPlayed, Tab::BestRated, Tab::Favorites, Tab::Own})
        if (engine::Toggle* toggle = ToggleOf(other); toggle && other != tab) toggle->SetIsOn(false);
    if (ListField* field = _levelsField.Get()) {
        // The pager goes back to the first page with no page after it; InitLevelsInfos opens the
        // next one when the answer shows there is more.
        field->SetValue(0);
        field->SetMaxValue(0);
    } else {
        RequestPage(0);
    }
}

void OnlineLevelsScreen::SendPageRequest(int page) {
    const auto record = Store::Cached();
    if (_lastTab == Tab::Favorites || _lastTab == Tab::Own) {
        std::vector<std::int32_t> ids;
        // The local list is cut into pages here and only that page's ids are sent; without a
        // record the id list is empty.
        if (record) ids = _lastTab == Tab::Own ? record->GetMyOnlineLevelsIds() : record->GetFavoriteOnlineLevelsIds();
        NetClient::SendAsync(GetLevelInfosClient(PageOf(ids, page)));
    } else {
        NetClient::SendAsync(GetLevelInfosClient(_sortType, static_cast<std::uint8_t>(App::LEVELS_PER_PAGE),
                                                 static_cast<std::uint8_t>(page % 256)));
    }
}

void OnlineLevelsScreen::RequestPage(int page) {
    SendPageRequest(page);
    if (_onlineLevelPool) _onlineLevelPool->PutAll();
    if (engine::GameObject* empty = _emptyText.Get()) empty->SetActive(false);
    ShowOverlay(true);
    // Exactly one of the two flags is set: connected means an answer is awaited, otherwise the
    // page is kept to be asked for on reconnecting.
    _isWaitingPage = NetClient::IsConnected();
    _pageUnsent = !_isWaitingPage;
    // ShowStatus measures the wait from this moment.
    _pageAskedAt = engine::Time::RealTime();
    ShowStatus();
}

void OnlineLevelsScreen::ShowOverlay(bool shown) {
    engine::CanvasGroup* loading = _loading.Get();
    if (!loading) return;
    // Stops a fade still under way, so a fade-out and a fade-in do not pull the overlay in
    // opposite directions. Both fades name this group as their target.
    engine::Tweens::Kill(loading, false);
    if (shown) {
        // The overlay has to be active before it can fade in, and is switched off only after it
        // has faded out.
        loading->Owner().SetActive(true);
        RealTimeLinear(engine::Tweens::Fade(loading, 1.0f, OverlayFadeTime)).SetTarget(loading);
        return;
    }
    engine::Handle<engine::CanvasGroup> overlay(loading);
    engine::Tween fade = RealTimeLinear(engine::Tweens::Fade(loading, 0.0f, OverlayFadeTime)).SetTarget(loading);
    auto hide = [overlay] {
        if (overlay) overlay->Owner().SetActive(false);
    };
    // With no live tween there is no completion to wait for, so the overlay is switched off
    // directly.
    if (fade.IsAlive()) fade.OnComplete(hide);
    else hide();
}

std::string OnlineLevelsScreen::StatusText() const {
    const engine::CanvasGroup* loading = _loading.Get();
    const engine::TextLabel* text = _loadingText.Get();
    // The text counts only while the overlay is active, which includes the time it is fading out.
    if (!loading || !text || !loading->Owner().ActiveSelf()) return {};
    return text->Text;
}

void OnlineLevelsScreen::ShowStatus() {
    engine::TextLabel* text = _loadingText.Get();
    if (!text) return;
    std::string status;
    // A missing connection comes before a slow answer, and loading is what remains; the second
    // text needs a wait longer than PageAnswerTime.
    if (_pageUnsent || !NetClient::IsConnected()) status = Sl::GetValue("ServerUnreachable");
    else if (_isWaitingPage && engine::Time::RealTime() - _pageAskedAt > PageAnswerTime)
        status = Sl::GetValue("ServerNotAnswering");
    else status = Sl::GetValue("LOADING");
    // OnFrame comes here every frame during a wait, so the label is written only when its text
    // changes.
    if (text->Text != status) text->SetText(status);
}

void OnlineLevelsScreen::OnFrame() {
    MyScreen::OnFrame();
    // No event marks an answer that is taking too long, so the status is checked each frame while
    // a page is open.
    if (_isWaitingPage || _pageUnsent) ShowStatus();
}

void OnlineLevelsScreen::InitLevelsInfos(const std::vector<std::shared_ptr<LevelInfo>>& levelInfos,
                                         bool isNextPageEmpty) {
    // The handlers pass on only the answer to the latest page request of the
    // connection, so one that arrives is the one to show; an earlier, late or
    // repeated answer never reaches here, and nothing stays waiting for it.
    _isWaitingPage = false;
    // Both flags are cleared before the visibility check below, so an answer that finds the screen
    // hidden still ends the wait.
    _pageUnsent = false;
    if (!Owner().ActiveInHierarchy() || !_onlineLevelPool) return;
    // The answer replaces whatever is listed and never adds to it.
    _onlineLevelPool->PutAll();
    engine::Handle<OnlineLevelsScreen> self(this);
    std::vector<std::int32_t> ids;
    for (const auto& info : levelInfos) {
        if (!info) continue;
        OnlineLevelItem* item = _onlineLevelPool->Get(true);
        if (!item) continue;
        engine::Handle<OnlineLevelItem> entry(item);
        item->Init(*info, [self, entry] {
            if (self && entry && self->_onlineLevelPanel) self->_onlineLevelPanel->Show(*entry.Get());
        });
        // Only listings that got an entry are collected, so the empty text and the level request
        // below match what is on screen.
        ids.push_back(info->Id);
    }
    if (engine::GameObject* empty = _emptyText.Get()) empty->SetActive(ids.empty());
    // The full length of the local list for the own and favourite tabs; it stays 0 for the sorted
    // tabs, where the server's flag decides about a next page.
    std::size_t listed = 0;
    if (const auto record = Store::Cached()) {
        if (_lastTab == Tab::Own) listed = record->GetMyOnlineLevelsIds().size();
        else if (_lastTab == Tab::Favorites) listed = record->GetFavoriteOnlineLevelsIds().size();
    }
    if (ListField* field = _levelsField.Get()) {
        const int page = field->Value();
        const auto shownThrough = static_cast<std::size_t>(page) * App::LEVELS_PER_PAGE + App::LEVELS_PER_PAGE;
        // If a page held 10 levels and 25 were listed, page 0 would reach 10 and open page 1,
        // while page 2 would reach 30 and open nothing more.
        if ((listed == 0 && !isNextPageEmpty) || shownThrough < listed) field->SetMaxValue(page + 1);
    }
    CustomLevelsCache::Get(ids, [self](std::int32_t id, const std::shared_ptr<CustomLevel>& level) {
        if (!self) return;
        // The entries are searched when the level arrives, not when it was asked for, so a level
        // from a page since left finds no match and changes nothing.
        for (OnlineLevelItem* item : self->Entries())
            if (item->Info().Id == id) {
                item->SetCustomLevel(level);
                return;
            }
    });
    ShowOverlay(false);
}

// Returns a separate list of the pool's entries, empty when there is no pool, so callers need no
// check of their own.
std::vector<OnlineLevelItem*> OnlineLevelsScreen::Entries() const {
    std::vector<OnlineLevelItem*> out;
    if (!_onlineLevelPool) return out;
    for (int i = 0; i < _onlineLevelPool->Count(); ++i)
        if (OnlineLevelItem* item = (*_onlineLevelPool)[i]) out.push_back(item);
    return out;
}

void OnlineLevelsScreen::UpdateLevelRate(std::int32_t id, float rate) {
    // A hidden screen skips the new rating; the next opening asks for its page again.
    if (!Owner().ActiveInHierarchy()) return;
    for (OnlineLevelItem* item : Entries())
        if (item->Info().Id == id) {
            item->UpdateRate(rate);
            return;
        }
}

void OnlineLevelsScreen::EditorButtonClick() {
    if (_isEditorOpen) {
        ScreenManager::Show<CustomLevelsScreen>();
        return;
    }
    const auto record = Store::Cached();
    // The coins are checked again at the click, since the lock may have been drawn from an older
    // amount.
    if (!record || record->Coins() < App::EDITOR_PRICE) return;
    engine::Handle<OnlineLevelsScreen> self(this);
    MessageBox::Show(KSUtilites::ToFormat(Sl::GetValue("BuyDialog"), Sl::GetValue("LEVELEDITOR")), true, [self] {
        if (self) self->BuyEditor();
    });
}

bool OnlineLevelsScreen::BuyEditor() {
    // Set by reference inside the save and read after it, so the result relies on Save running its
    // callback before it returns.
    bool bought = false;
    // One save: the coins are read from the record as it is at OK, so coins spent or
    // won since the dialog opened are never overwritten, and too few buy nothing.
    Store::Save([&](PlayerData& data) {
        if (data.GetItemBuyStatus(EditorItem) || data.Coins() < App::EDITOR_PRICE) return;
        data.SetCoins(data.Coins() - App::EDITOR_PRICE);
        data.BuyItem(EditorItem);
        bought = true;
    });
    if (DeviceData* device = App::GetDeviceData()) device->SaveAll();
    // Redrawn whether or not the purchase went through, so the lock, the price colour and the
    // button follow the record as it now stands.
    UpdateEditorLock();
    return bought;
}

void OnlineLevelsScreen::DeleteLevel(OnlineLevelItem* item) {
    if (!item) return;
    // The removal is sent before the pager is set, so it goes out ahead of any page request that
    // follows.
    NetClient::SendAsync(RemoveLevelClient(item->Info().Id, App::PlayerName()));
    ListField* field = _levelsField.Get();
    if (!field) return;
    const int page = field->Value();
    const int shown = _onlineLevelPool ? _onlineLevelPool->Count() : 0;
    // Deleting the only entry of a later page steps back one page, from 3 to 2 for example, since
    // page 3 would be empty; the first page has none before it and stays.
    if (page <= 0) field->SetValue(page);
    else field->SetValue(shown == 1 ? page - 1 : page);
}
