/*
 * Describes the network client and the online level browser's components to the engine's type
 * registry, pairing a text name with a member pointer for each field. One function does all the
 * work, and a static flag turns later calls into no-ops. The toolkit's types, the client, the list
 * item, the panel and the screen follow in that order.
 */
#include "net/net_types.h"

#include "engine/core/reflection.h"
#include "net/browser/online_level_item.h"
#include "net/browser/online_level_panel.h"
#include "net/browser/online_levels_screen.h"
#include "net/client/net_client.h"
#include "ui/screens/my_screen.h"
#include "ui/ui_types.h"

void RegisterNetTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call returns at once, and a call that ends in an
    // exception is not repeated by the next one. The flag is a plain bool, so calls must not
    // overlap on different threads.
    done = true;
    // The browser's screens inherit the toolkit's fields: those are registered first.
    RegisterUiToolkitTypes();
    // The compiler checks the member pointers but not the strings. Renaming a member breaks the
    // build here, while a changed string still compiles and registers the field under another
    // name. The spelling "_adress" matches the member and has to be kept in both places.
    engine::Types::Register<NetClient>("NetClient")
        .Field("_adress", &NetClient::_adress)
        .Field("_port", &NetClient::_port)
        .Field("_reconnectDelay", &NetClient::_reconnectDelay)
        .Field("_emulateNetworkDelay", &NetClient::_emulateNetworkDelay)
        .Field("_networkDelay", &NetClient::_networkDelay);
    // The item and the panel share field names such as _levelName, so an entry moved between the
    // two chains needs the class in its member pointer changed as well.
    engine::Types::Register<OnlineLevelItem>("OnlineLevelItem")
        .Field("_levelName", &OnlineLevelItem::_levelName)
        .Field("_playerName", &OnlineLevelItem::_playerName)
        .Field("_ratingText", &OnlineLevelItem::_ratingText)
        .Field("_playedTimesText", &OnlineLevelItem::_playedTimesText)
        .Field("_image", &OnlineLevelItem::_image)
        .Field("_loadingImage", &OnlineLevelItem::_loadingImage)
        .Field("_loadingImageSpeed", &OnlineLevelItem::_loadingImageSpeed);
    engine::Types::Register<OnlineLevelPanel>("OnlineLevelPanel")
        .Field("_content", &OnlineLevelPanel::_content)
        .Field("_back", &OnlineLevelPanel::_back)
        .Field("_image", &OnlineLevelPanel::_image)
        .Field("_levelName", &OnlineLevelPanel::_levelName)
        .Field("_playerName", &OnlineLevelPanel::_playerName)
        .Field("_ratingText", &OnlineLevelPanel::_ratingText)
        .Field("_playedTimesText", &OnlineLevelPanel::_playedTimesText)
        .Field("_playButton", &OnlineLevelPanel::_playButton)
        .Field("_addToFavoriteToggle", &OnlineLevelPanel::_addToFavoriteToggle)
        .Field("_deleteButton", &OnlineLevelPanel::_deleteButton)
        .Field("_ratingSlider", &OnlineLevelPanel::_ratingSlider)
        .Field("_closeButton", &OnlineLevelPanel::_closeButton);
    // Only the screen's own fields are listed, with MyScreen named as the base for the rest. C++
    // does not list members by itself, so a new field needs its own entry in this chain to be
    // registered.
    engine::Types::Register<OnlineLevelsScreen>("OnlineLevelsScreen")
        .Base<MyScreen>()
        .Field("_newLevelsToggle", &OnlineLevelsScreen::_newLevelsToggle)
        .Field("_topPlayedToggle", &OnlineLevelsScreen::_topPlayedToggle)
        .Field("_topRatedToggle", &OnlineLevelsScreen::_topRatedToggle)
        .Field("_favoriteToggle", &OnlineLevelsScreen::_favoriteToggle)
        .Field("_myLevelsToggle", &OnlineLevelsScreen::_myLevelsToggle)
        .Field("_editorButton", &OnlineLevelsScreen::_editorButton)
        .Field("_editorLock", &OnlineLevelsScreen::_editorLock)
        .Field("_editorLockCoinsText", &OnlineLevelsScreen::_editorLockCoinsText)
        .Field("_editorLockImage", &OnlineLevelsScreen::_editorLockImage)
        .Field("_canBuyColor", &OnlineLevelsScreen::_canBuyColor)
        .Field("_levelElement", &OnlineLevelsScreen::_levelElement)
        .Field("_onlineLevelPanel", &OnlineLevelsScreen::_onlineLevelPanel)
        .Field("_levelsField", &OnlineLevelsScreen::_levelsField)
        .Field("_loading", &OnlineLevelsScreen::_loading)
        .Field("_loadingText", &OnlineLevelsScreen::_loadingText)
        .Field("_emptyText", &OnlineLevelsScreen::_emptyText);
}
