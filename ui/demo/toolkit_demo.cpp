#include "ui/demo/toolkit_demo.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/blueprint.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "ui/console/console.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_box.h"
#include "ui/screens/my_screen.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/list_field.h"
#include "ui/widgets/my_button.h"

namespace {

engine::GameObject* MakeLive(const std::string& path) {
    auto blueprint = engine::Assets::LoadTemplate(path);
    if (!blueprint) {
        engine::Log::Error("toolkit demo: no template " + path);
        return nullptr;
    }
    return engine::Instantiate(*blueprint);
}

template <typename T>
T* FindIn(engine::GameObject& root, const std::string& path) {
    engine::Transform* found = root.GetTransform().Find(path);
    return found ? found->Object().GetComponent<T>() : nullptr;
}

/// Presses the live message box's OK button, as a player would.
void AnswerMessageBox() {
    engine::GameObject* box = nullptr;
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (root->GetComponent<MessageBox>()) box = root;
    if (!box) return;
    MyButton* ok = FindIn<MyButton>(*box, "Root/Panel/Buttons/Ok");
    engine::PointerEventData click;
    if (ok) ok->OnPointerClick(click);
}

}  // namespace

void ToolkitDemo::OnStart() {
    MakeLive("UI/MessageBox");
    MakeLive("UI/PopupBox");
    if (engine::GameObject* console = MakeLive("UI/Console")) {
        // In the demo the panel takes the lower right part, so the rest stays in view.
        if (auto* c = console->GetComponent<Console>(); c && c->_panel)
            if (auto* rect = c->_panel->GetComponent<engine::RectTransform>()) {
                rect->SetAnchors({0.3f, 0.0f}, {1.0f, 0.5f});
                rect->SetSizeDelta({-36, -36});
            }
    }
    StartRoutine(Play());
}

engine::Routine ToolkitDemo::Play() {
    Console::SetVisible(true);
    engine::Log::Info("Toolkit demo started");
    engine::Log::Warning("Coins are running low");
    engine::Log::Assert("Level index checked twice");
    engine::Log::Error("Could not reach the level server");
    engine::Log::Exception("Save file damaged: kept the old one");
    Console::AddAction("Demo", "Add 100 coins", [] { engine::Log::Info("100 coins added"); });

    for (int i = 1; i <= 3; ++i) {
        std::string name = "Question " + std::to_string(i) + " of 3";
        MessageBox::Show(name, "Message boxes wait in a queue and are answered in order.", true,
                         [name] { engine::Log::Info(name + " answered"); });
    }
    PopupBox::Show("A popup slides in and hides by itself", nullptr, nullptr);

    engine::GameObject* screens = nullptr;
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (root->Name() == "Screens") screens = root;
    DynamicText* coins = screens ? FindIn<DynamicText>(*screens, "Coins/Value") : nullptr;
    ListField* level = screens ? FindIn<ListField>(*screens, "Level") : nullptr;
    if (auto* first = screens ? FindIn<MyScreen>(*screens, "Shop") : nullptr) ScreenManager::Show(*first, {});

    co_await engine::WaitRealSeconds(0.6);
    AnswerMessageBox();
    if (coins) coins->SetValue(1250);
    if (level) level->Next();
    co_await engine::WaitRealSeconds(0.6);
    AnswerMessageBox();
    if (auto* second = screens ? FindIn<MyScreen>(*screens, "Levels") : nullptr) ScreenManager::Show(*second, {});
    co_await engine::WaitRealSeconds(0.6);
    if (level) level->Next();
    if (coins) coins->SetValue(4800);
}
