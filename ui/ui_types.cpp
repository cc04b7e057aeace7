#include "ui/ui_types.h"

#include "engine/core/reflection.h"
#include "ui/widgets/my_button.h"
#include "ui/screens/my_screen.h"
#include "ui/screens/screen_manager.h"

void RegisterUiToolkitTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Types::Register<MyButton>("MyButton");
    engine::Types::Register<ScreenManager>("ScreenManager");
    engine::Types::Register<BaseScreen>("BaseScreen")
        .Field("_showScreenButton", &BaseScreen::_showScreenButton)
        .Field("_screenToShow", &BaseScreen::_screenToShow);
    engine::Types::Register<MyScreen>("MyScreen").Base<BaseScreen>().Field("_canvasGroup", &MyScreen::_canvasGroup);
}
