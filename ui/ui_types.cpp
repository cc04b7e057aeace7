/*
 * Enters the UI toolkit's component types into the engine's type registry under text names, with
 * the fields and methods that can be reached by name. Each statement builds one entry: Register
 * opens it, and the chained Base, Field and Method calls add to that same entry. Derived screens
 * link to the entry of their base instead of repeating its fields, and bases are entered first.
 * The work is done on the first call, which has to come before anything looks these names up.
 */
#include "ui/ui_types.h"

#include "engine/core/reflection.h"
#include "ui/demo/audio_demo.h"
#include "ui/widgets/click_sound.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/indicator.h"
#include "ui/widgets/list_field.h"
#include "ui/widgets/my_button.h"
#include "ui/widgets/picker_window.h"
#include "ui/widgets/scroll_element.h"
#include "ui/widgets/swipe_detector.h"
#include "ui/widgets/toggle_tab_group.h"
#include "ui/console/console.h"
#include "ui/demo/toolkit_demo.h"
#include "ui/dialogs/message_box.h"
#include "ui/display/camera_orthographic_sort_mode.h"
#include "ui/display/custom_canvas_scaler_match.h"
#include "ui/display/ortho_camera_scaler.h"
#include "ui/display/screenshoter.h"
#include "ui/dialogs/popup_box.h"
#include "ui/screens/my_screen.h"
#include "ui/screens/screen_manager.h"

// The texts are the contract with stored data. The compiler checks each member pointer but not the
// text beside it, so a member can be renamed along with its pointer while the text stays, whereas
// changing a text cuts off data that uses the old one. The function also needs access to every
// member it points to; a class with private fields has to befriend it, as TLComponent does for
// RegisterTLTypes.
void RegisterUiToolkitTypes() {
    // Kept for the life of the process, so a second call finds it true and adds no duplicate
    // entries.
    static bool done = false;
    if (done) return;
    // Set before the first registration, so a call made from within one of them would return at
    // once instead of starting over.
    done = true;
    // With nothing chained on, an entry makes the type known by name but offers no field or method
    // of its own.
    engine::Types::Register<MyButton>("MyButton");
    engine::Types::Register<ClickSound>("ClickSound").Field("_clip", &ClickSound::_clip).Field("_volume", &ClickSound::_volume);
    // Texts follow the member names exactly, so this entry mixes names with a leading underscore
    // and names without one.
    engine::Types::Register<DynamicText>("DynamicText")
        .Field("_value", &DynamicText::_value)
        .Field("_text", &DynamicText::_text)
        .Field("_prefix", &DynamicText::_prefix)
        .Field("_postfix", &DynamicText::_postfix)
        .Field("ChangeTime", &DynamicText::ChangeTime)
        .Field("EaseType", &DynamicText::EaseType)
        .Field("IsScaleChange", &DynamicText::IsScaleChange)
        .Field("ScaleChangeTime", &DynamicText::ScaleChangeTime)
        .Field("ScaleChangeValue", &DynamicText::ScaleChangeValue);
    engine::Types::Register<Indicator>("Indicator").Field("_value", &Indicator::_value).Field("_text", &Indicator::_text);
    engine::Types::Register<ScreenManager>("ScreenManager");
    engine::Types::Register<AudioDemo>("AudioDemo");
    // Has to list the fields shared by all screens, because the derived entries below add only
    // what is their own.
    engine::Types::Register<BaseScreen>("BaseScreen")
        .Field("_showScreenButton", &BaseScreen::_showScreenButton)
        .Field("_screenToShow", &BaseScreen::_screenToShow);
    // Base ties this entry to the BaseScreen one above, so a MyScreen has three registered fields
    // in all: its own _canvasGroup plus _showScreenButton and _screenToShow.
    engine::Types::Register<MyScreen>("MyScreen").Base<BaseScreen>().Field("_canvasGroup", &MyScreen::_canvasGroup);
    engine::Types::Register<MessageBox>("MessageBox")
        .Field("_root", &MessageBox::_root)
        .Field("_backImage", &MessageBox::_backImage)
        .Field("_panel", &MessageBox::_panel)
        .Field("_headerText", &MessageBox::_headerText)
        .Field("_contentText", &MessageBox::_contentText)
        .Field("_image", &MessageBox::_image)
        .Field("_okButton", &MessageBox::_okButton)
        .Field("_cancelButton", &MessageBox::_cancelButton)
        .Field("_additionalButton", &MessageBox::_additionalButton)
        .Field("_inputField", &MessageBox::_inputField)
        .Field("_showTime", &MessageBox::_showTime)
        .Field("_hideTime", &MessageBox::_hideTime);
    engine::Types::Register<PopupBox>("PopupBox")
        .Field("_root", &PopupBox::_root)
        .Field("_panel", &PopupBox::_panel)
        .Field("_text", &PopupBox::_text)
        .Field("_image", &PopupBox::_image)
        .Field("_okButton", &PopupBox::_okButton)
        .Field("_cancelButton", &PopupBox::_cancelButton)
        .Field("_duration", &PopupBox::_duration)
        .Field("_showTime", &PopupBox::_showTime)
        .Field("_hideTime", &PopupBox::_hideTime);
    // Next and Prev are entered as methods so that they can be called by name, for example from a
    // TLEvent call whose "method" is "Next".
    engine::Types::Register<ListField>("ListField")
        .Field("_prevButton", &ListField::_prevButton)
        .Field("_nextButton", &ListField::_nextButton)
        .Field("_valueText", &ListField::_valueText)
        .Field("_minValue", &ListField::_minValue)
        .Field("_maxValue", &ListField::_maxValue)
        .Field("_loop", &ListField::_loop)
        .Field("_textValues", &ListField::_textValues)
        .Field("_useColors", &ListField::_useColors)
        .Field("_minColor", &ListField::_minColor)
        .Field("_maxColor", &ListField::_maxColor)
        .Method("Next", &ListField::Next)
        .Method("Prev", &ListField::Prev);
    engine::Types::Register<ScrollElement>("ScrollElement")
        .Field("_image", &ScrollElement::_image)
        .Field("_text", &ScrollElement::_text)
        .Field("_lock", &ScrollElement::_lock)
        .Field("_lockImage", &ScrollElement::_lockImage)
        .Field("_buyPrice", &ScrollElement::_buyPrice)
        .Field("_canBuyColor", &ScrollElement::_canBuyColor);
    // Hide is the one method offered by name here; other public operations of the class would each
    // need their own Method line to be callable that way.
    engine::Types::Register<Window>("Window")
        .Field("_elementTemplate", &Window::_elementTemplate)
        .Field("_headerPanel", &Window::_headerPanel)
        .Field("_title", &Window::_title)
        .Field("_closeButton", &Window::_closeButton)
        .Field("_scrollRect", &Window::_scrollRect)
        .Field("_content", &Window::_content)
        .Field("_black", &Window::_black)
        .Field("_showTime", &Window::_showTime)
        .Field("_showType", &Window::_showType)
        .Field("_hideTime", &Window::_hideTime)
        .Field("_hideType", &Window::_hideType)
        .Method("Hide", &Window::Hide);
    engine::Types::Register<SwipeDetector>("SwipeDetector")
        .Field("_minOffset", &SwipeDetector::_minOffset)
        .Field("_swipeTime", &SwipeDetector::_swipeTime);
    engine::Types::Register<ToggleTabGroup>("ToggleTabGroup")
        .Field("_toggles", &ToggleTabGroup::_toggles)
        .Field("_tabs", &ToggleTabGroup::_tabs)
        .Field("_startIndex", &ToggleTabGroup::_startIndex);
    engine::Types::Register<ToolkitDemo>("ToolkitDemo");
    // The three demo screens add no fields. Their chain runs through MyScreen to BaseScreen, so
    // MyScreen has to stay registered with its own Base link for the shared fields to be
    // reachable.
    engine::Types::Register<DemoShopScreen>("DemoShopScreen").Base<MyScreen>();
    engine::Types::Register<DemoLevelsScreen>("DemoLevelsScreen").Base<MyScreen>();
    engine::Types::Register<DemoSettingsScreen>("DemoSettingsScreen").Base<MyScreen>();
    // A new widget reference in the class needs a line here too, or it cannot be filled by name.
    engine::Types::Register<Console>("Console")
        .Field("_keepAcrossScenes", &Console::_keepAcrossScenes)
        .Field("_label", &Console::_label)
        .Field("_labelText", &Console::_labelText)
        .Field("_panel", &Console::_panel)
        .Field("_logsPanel", &Console::_logsPanel)
        .Field("_logElement", &Console::_logElement)
        .Field("_actionsPanel", &Console::_actionsPanel)
        .Field("_actionGroupElement", &Console::_actionGroupElement)
        .Field("_actionElement", &Console::_actionElement)
        .Field("_actionToggleElement", &Console::_actionToggleElement)
        .Field("_hideButton", &Console::_hideButton)
        .Field("_clearButton", &Console::_clearButton)
        .Field("_fpsToggle", &Console::_fpsToggle)
        .Field("_decreaseSizeButton", &Console::_decreaseSizeButton)
        .Field("_increaseSizeButton", &Console::_increaseSizeButton)
        .Field("_labelCornerButton", &Console::_labelCornerButton)
        .Field("_timeToggle", &Console::_timeToggle)
        .Field("_stackTraceToggle", &Console::_stackTraceToggle)
        .Field("_errorsToggle", &Console::_errorsToggle)
        .Field("_assertsToggle", &Console::_assertsToggle)
        .Field("_warningsToggle", &Console::_warningsToggle)
        .Field("_logsToggle", &Console::_logsToggle)
        .Field("_actionsToggle", &Console::_actionsToggle);
    engine::Types::Register<CustomCanvasScalerMatch>("CustomCanvasScalerMatch")
        .Field("_standartWidth", &CustomCanvasScalerMatch::_standartWidth)
        .Field("_standartHeight", &CustomCanvasScalerMatch::_standartHeight)
        .Field("_lessStandartMatch", &CustomCanvasScalerMatch::_lessStandartMatch)
        .Field("_overStandartMatch", &CustomCanvasScalerMatch::_overStandartMatch);
    // Uses the same four field names as the entry before it. They do not clash, because a field
    // name belongs to the type whose chain it is in.
    engine::Types::Register<OrthoCameraScaler>("OrthoCameraScaler")
        .Field("_standartWidth", &OrthoCameraScaler::_standartWidth)
        .Field("_standartHeight", &OrthoCameraScaler::_standartHeight)
        .Field("_lessStandartMatch", &OrthoCameraScaler::_lessStandartMatch)
        .Field("_overStandartMatch", &OrthoCameraScaler::_overStandartMatch);
    engine::Types::Register<CameraOrthographicSortMode>("CameraOrthographicSortMode");
    engine::Types::Register<Screenshoter>("Screenshoter")
        .Field("_path", &Screenshoter::_path)
        .Field("_superSize", &Screenshoter::_superSize)
        .Field("_key", &Screenshoter::_key)
        .Field("_keepAcrossScenes", &Screenshoter::_keepAcrossScenes);
}
