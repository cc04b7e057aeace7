/*
 * Builds the table through which the shell's components and their fields can be found by name. One
 * chained call per class does the work: Register gives the type name, Base links a parent class
 * where the chain states one, and Field pairs a text name with a member pointer. A static flag
 * lets the chains run once per process. RegisterGameTypes calls this near the end of its own list,
 * after the UI toolkit, doll and vehicle registrations.
 */
#include "app/app_types.h"

#include "app/animated_loading.h"
#include "app/application_version_text.h"
#include "app/customization_screen.h"
#include "app/first_scene.h"
#include "app/free_coins_window.h"
#include "app/levels_screen.h"
#include "app/loading.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "app/qr_code_window.h"
#include "app/replays_screen.h"
#include "app/statistics_screen.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/doll/doll.h"
#include "gameplay/vehicle/vehicle.h"
#include "ui/screens/my_screen.h"
#include "engine/core/reflection.h"

// The string and the member pointer in a Field call are independent. Renaming a member breaks the
// pointer at compile time, but the string still compiles and keeps the old name, so both need a
// look. The members must also be accessible from this free function, so moving a listed field to a
// private section stops the build.
void RegisterAppTypes() {
    static bool done = false;
    if (done) return;
    // Set before the first Register call, so a nested or later call returns at once and nothing is
    // registered twice from here.
    done = true;
    // A pointer to member names a place in the class, not in an object, so no Loading instance is
    // needed and the registration can run before a scene exists.
    engine::Types::Register<Loading>("Loading")
        .Field("_canvasGroup", &Loading::_canvasGroup)
        .Field("_fadeTime", &Loading::_fadeTime)
        .Field("_hideDelayTime", &Loading::_hideDelayTime);
    // Scale and colour have the same set of four entries: a switch, a from value, a to value and a
    // width. The remaining fields stand outside these two groups.
    engine::Types::Register<AnimatedLoading>("AnimatedLoading")
        .Field("_type", &AnimatedLoading::_type)
        .Field("_dotElement", &AnimatedLoading::_dotElement)
        .Field("_useScale", &AnimatedLoading::_useScale)
        .Field("_fromScale", &AnimatedLoading::_fromScale)
        .Field("_toScale", &AnimatedLoading::_toScale)
        .Field("_scaleEffectWidth", &AnimatedLoading::_scaleEffectWidth)
        .Field("_useColor", &AnimatedLoading::_useColor)
        .Field("_fromColor", &AnimatedLoading::_fromColor)
        .Field("_toColor", &AnimatedLoading::_toColor)
        .Field("_colorEffectWidth", &AnimatedLoading::_colorEffectWidth)
        .Field("_size", &AnimatedLoading::_size)
        .Field("_dotsCount", &AnimatedLoading::_dotsCount)
        .Field("_animationTime", &AnimatedLoading::_animationTime)
        .Field("_unscaledTime", &AnimatedLoading::_unscaledTime);
    // The three times have defaults in the class (0.5, 1.0 and 1.0 seconds), which hold for an
    // object whose data sets none of them.
    engine::Types::Register<FirstScene>("FirstScene")
        .Field("_logo", &FirstScene::_logo)
        .Field("_logoShowDelay", &FirstScene::_logoShowDelay)
        .Field("_logoShowTime", &FirstScene::_logoShowTime)
        .Field("_logoStandTime", &FirstScene::_logoStandTime);
    // The four part switches default to true and the separator to a dot, so an untouched label has
    // every part turned on.
    engine::Types::Register<ApplicationVersionText>("ApplicationVersionText")
        .Field("_prefix", &ApplicationVersionText::_prefix)
        .Field("_postfix", &ApplicationVersionText::_postfix)
        .Field("_separator", &ApplicationVersionText::_separator)
        .Field("_major", &ApplicationVersionText::_major)
        .Field("_minor", &ApplicationVersionText::_minor)
        .Field("_patch", &ApplicationVersionText::_patch)
        .Field("_build", &ApplicationVersionText::_build);
    // The _level entry is also read from code: CustomizationScreen::Level falls back to the live
    // menu's _level when its own handle is unset.
    engine::Types::Register<MainMenu>("MainMenu")
        .Field("_level", &MainMenu::_level)
        .Field("_cameraFollow", &MainMenu::_cameraFollow)
        .Field("_doll", &MainMenu::_doll)
        .Field("_vehicle", &MainMenu::_vehicle)
        .Field("_props", &MainMenu::_props)
        .Field("_whiteBack", &MainMenu::_whiteBack)
        .Field("_backButton", &MainMenu::_backButton)
        .Field("_background", &MainMenu::_background)
        .Field("_levelName", &MainMenu::_levelName)
        .Field("_dollName", &MainMenu::_dollName)
        .Field("_vehicleName", &MainMenu::_vehicleName)
        .Field("_propNames", &MainMenu::_propNames)
        .Field("_propPosition", &MainMenu::_propPosition);
    // Base records MyScreen as the parent, so the chain lists what MainScreen itself adds. Sound
    // and slowmo each take a button plus an on and an off image, three entries per toggle.
    engine::Types::Register<MainScreen>("MainScreen")
        .Base<MyScreen>()
        .Field("_cheatValue", &MainScreen::_cheatValue)
        .Field("_moreGamesUrl", &MainScreen::_moreGamesUrl)
        .Field("_fbUrl", &MainScreen::_fbUrl)
        .Field("_vkUrl", &MainScreen::_vkUrl)
        .Field("_onlineLevelsScreen", &MainScreen::_onlineLevelsScreen)
        .Field("_replaysScreen", &MainScreen::_replaysScreen)
        .Field("_titleText", &MainScreen::_titleText)
        .Field("_buttons", &MainScreen::_buttons)
        .Field("_playButton", &MainScreen::_playButton)
        .Field("_levelsButton", &MainScreen::_levelsButton)
        .Field("_replaysButton", &MainScreen::_replaysButton)
        .Field("_exitButton", &MainScreen::_exitButton)
        .Field("_levelsIndicator", &MainScreen::_levelsIndicator)
        .Field("_optionsButton", &MainScreen::_optionsButton)
        .Field("_customizationButton", &MainScreen::_customizationButton)
        .Field("_optionsButtonsTransform", &MainScreen::_optionsButtonsTransform)
        .Field("_soundButton", &MainScreen::_soundButton)
        .Field("_soundOnImage", &MainScreen::_soundOnImage)
        .Field("_soundOffImage", &MainScreen::_soundOffImage)
        .Field("_slowmoButton", &MainScreen::_slowmoButton)
        .Field("_slowmoOnImage", &MainScreen::_slowmoOnImage)
        .Field("_slowmoOffImage", &MainScreen::_slowmoOffImage)
        .Field("_statisticsButton", &MainScreen::_statisticsButton)
        .Field("_moreGamesButton", &MainScreen::_moreGamesButton)
        .Field("_FBButton", &MainScreen::_FBButton)
        .Field("_VKButton", &MainScreen::_VKButton);
    // The replay list.
    engine::Types::Register<ReplayScrollElement>("ReplayScrollElement")
        .Field("_nameText", &ReplayScrollElement::_nameText)
        .Field("_descText", &ReplayScrollElement::_descText)
        .Field("_removeButton", &ReplayScrollElement::_removeButton)
        .Field("_renameButton", &ReplayScrollElement::_renameButton)
        .Field("_content", &ReplayScrollElement::_content);
    engine::Types::Register<ReplaySelectPanel>("ReplaySelectPanel")
        .Field("_elementTemplate", &ReplaySelectPanel::_elementTemplate)
        .Field("_content", &ReplaySelectPanel::_content)
        .Field("_emptyText", &ReplaySelectPanel::_emptyText);
    // The screen names its panel and nothing of the list; the row template, the content root and
    // the empty text are entries of ReplaySelectPanel.
    engine::Types::Register<ReplaysScreen>("ReplaysScreen")
        .Base<MyScreen>()
        .Field("_replaySelectPanel", &ReplaysScreen::_replaySelectPanel);
    engine::Types::Register<LevelSelectPanel>("LevelSelectPanel")
        .Field("_elementTemplate", &LevelSelectPanel::_elementTemplate)
        .Field("_content", &LevelSelectPanel::_content)
        .Field("_comingSoon", &LevelSelectPanel::_comingSoon);
    // ScrollElement is stated as the parent here, so _content is the one entry this row type adds.
    engine::Types::Register<LevelScrollElement>("LevelScrollElement")
        .Base<ScrollElement>()
        .Field("_content", &LevelScrollElement::_content);
    engine::Types::Register<LevelsScreen>("LevelsScreen")
        .Base<MyScreen>()
        .Field("_levelSelectPanel", &LevelsScreen::_levelSelectPanel)
        .Field("_coinsText", &LevelsScreen::_coinsText);
    // The three change subscriptions are left out on purpose of the design: they are runtime state
    // that OnCreate fills. An unset _level is valid, because Level() then asks the menu.
    engine::Types::Register<CustomizationScreen>("CustomizationScreen")
        .Base<MyScreen>()
        .Field("_backGround", &CustomizationScreen::_backGround)
        .Field("_ground", &CustomizationScreen::_ground)
        .Field("_parallax", &CustomizationScreen::_parallax)
        .Field("_backGroundField", &CustomizationScreen::_backGroundField)
        .Field("_groundField", &CustomizationScreen::_groundField)
        .Field("_elementField", &CustomizationScreen::_elementField)
        .Field("_camera", &CustomizationScreen::_camera)
        .Field("_level", &CustomizationScreen::_level);
    engine::Types::Register<StatisticsScreen>("StatisticsScreen")
        .Base<MyScreen>()
        .Field("_statItem", &StatisticsScreen::_statItem);
    // Both easing fields are engine::Ease values, registered the same way as the handles and
    // floats. The visible, waiting and paying flags and the remembered backdrop colour stay out,
    // since Show and OnCreate set them at run time.
    engine::Types::Register<FreeCoinsWindow>("FreeCoinsWindow")
        .Field("_watchButton", &FreeCoinsWindow::_watchButton)
        .Field("_cancelButton", &FreeCoinsWindow::_cancelButton)
        .Field("_coinsText", &FreeCoinsWindow::_coinsText)
        .Field("_black", &FreeCoinsWindow::_black)
        .Field("_showTime", &FreeCoinsWindow::_showTime)
        .Field("_showType", &FreeCoinsWindow::_showType)
        .Field("_hideTime", &FreeCoinsWindow::_hideTime)
        .Field("_hideType", &FreeCoinsWindow::_hideType);
    // Has show and hide times like FreeCoinsWindow, but no easing entries, so the easing of this
    // window cannot be set by name.
    engine::Types::Register<QRCodeWindow>("QRCodeWindow")
        .Field("_address", &QRCodeWindow::_address)
        .Field("_qrImage", &QRCodeWindow::_qrImage)
        .Field("_root", &QRCodeWindow::_root)
        .Field("_window", &QRCodeWindow::_window)
        .Field("_black", &QRCodeWindow::_black)
        .Field("_okButton", &QRCodeWindow::_okButton)
        .Field("_dontShowButton", &QRCodeWindow::_dontShowButton)
        .Field("_showTime", &QRCodeWindow::_showTime)
        .Field("_hideTime", &QRCodeWindow::_hideTime);
}
