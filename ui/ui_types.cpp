#include "ui/ui_types.h"

#include "engine/core/reflection.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/indicator.h"
#include "ui/widgets/list_field.h"
#include "ui/widgets/my_button.h"
#include "ui/screens/my_screen.h"
#include "ui/screens/screen_manager.h"

void RegisterUiToolkitTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Types::Register<MyButton>("MyButton");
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
    engine::Types::Register<BaseScreen>("BaseScreen")
        .Field("_showScreenButton", &BaseScreen::_showScreenButton)
        .Field("_screenToShow", &BaseScreen::_screenToShow);
    engine::Types::Register<MyScreen>("MyScreen").Base<BaseScreen>().Field("_canvasGroup", &MyScreen::_canvasGroup);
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
}
