#pragma once
// The message box and popup box templates made live, with clicks by code.

#include <cstdlib>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/game_object.h"
#include "engine/graphics/graphics_types.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "tests/ui/tween/tl_fixture.h"
#include "ui/ui_types.h"
#include "ui/widgets/my_button.h"

namespace dialogtest {

class DialogTest : public tltest::TLTest {
protected:
    void SetUp() override {
        TLTest::SetUp();
        const char* fromEnvironment = std::getenv("FLING_ASSETS");
        engine::Assets::SetRoot(fromEnvironment ? fromEnvironment : std::string(FLING_SOURCE_DIR) + "/assets");
        engine::RegisterGraphicsTypes();
        engine::RegisterUiTypes();
        RegisterFoundationTypes();
        RegisterUiToolkitTypes();
    }

    /// A live copy of a template ("UI/MessageBox").
    static engine::GameObject* Make(const std::string& path) {
        return engine::Instantiate(*engine::Assets::LoadTemplate(path));
    }
    /// The button at `path` below `root`.
    static MyButton* ButtonAt(engine::GameObject* root, const std::string& path) {
        engine::Transform* found = root->GetTransform().Find(path);
        return found ? found->Object().GetComponent<MyButton>() : nullptr;
    }
    static void Click(MyButton* button) {
        engine::PointerEventData click;
        button->OnPointerClick(click);
    }
};

}  // namespace dialogtest
