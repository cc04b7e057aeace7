#include "ui/demo/toolkit_demo.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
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
#include "ui/widgets/picker_window.h"
#include "ui/widgets/toggle_tab_group.h"

namespace {

engine::GameObject* MakeLive(const std::string& path) {
    auto tmpl = engine::Assets::LoadTemplate(path);
    if (!tmpl) {
        engine::Log::Error("toolkit demo: no template " + path);
        return nullptr;
    }
    return engine::Instantiate(*tmpl);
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

/// Presses the live popup's OK button.
void AnswerPopupBox() {
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (root->GetComponent<PopupBox>())
            for (MyButton* button : root->GetComponentsInChildren<MyButton>())
                if (button->Owner().Name() == "Ok") {
                    engine::PointerEventData click;
                    button->OnPointerClick(click);
                    return;
                }
}

}  // namespace

void ToolkitDemo::OnStart() {
    MakeLive("UI/MessageBox");
    MakeLive("UI/PopupBox");
    if (engine::GameObject* console = MakeLive("UI/Console")) {
        // In the demo the panel takes the lower right part, so the rest stays in view.
        if (auto* c = console->GetComponent<Console>(); c && c->_panel)
            if (auto* rect = c->_panel->GetComponent<engine::RectTransform>()) {
                rect->SetAnchors({0.3f, 0.0f}, {1.0f, 0.44f});
                rect->SetSizeDelta({-36, -36});
            }
    }
    if (Window* picker = Window::Create()) {
        // Drawn at two thirds of its size in the upper right corner, over a light shade,
        // so the rest of the demo stays readable while it is open.
        engine::Transform* root = picker->GetTransform().Parent();
        if (auto* scaler = root ? root->Object().GetComponent<engine::CanvasScaler>() : nullptr)
            scaler->ReferenceResolution = {2880.0f, 1620.0f};
        // Placed now rather than on the next frame, so Init records the corner as the
        // window's resting place.
        if (auto* canvas = root ? root->Object().GetComponent<engine::Canvas>() : nullptr) canvas->UpdatePlacement();
        if (auto* rect = picker->Owner().GetComponent<engine::RectTransform>()) {
            rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
            rect->SetPivot({1.0f, 1.0f});
            rect->SetAnchoredPosition({-30, -160});
            rect->SetSizeDelta({1230, 700});
        }
        if (root)
            if (auto* black = root->Find("Black"); black)
                if (auto* image = black->Object().GetComponent<engine::UiImage>()) image->Tint.a = 0.1f;
        picker->Init(8);
        _pickerClick = picker->ElementClick.Add(
            [](WindowType, ScrollElement* tile) { engine::Log::Info("Picker tile tapped: " + tile->Text()); });
        _picker = picker;
    }
    StartRoutine(Play());
}

engine::Routine ToolkitDemo::Play() {
    Console::SetVisible(true);
    engine::Log::Info("Toolkit demo started");
    // One line of each level, so the open console shows every colour; they say what they are.
    engine::Log::Warning("Demo line: a sample warning for the console (nothing is wrong)");
    engine::Log::Assert("Demo line: a sample assertion for the console (nothing is wrong)");
    engine::Log::Error("Demo line: a sample error for the console (nothing is wrong)");
    engine::Log::Exception("Demo line: a sample exception for the console (nothing is wrong)");
    Console::AddAction("Demo", "Add 100 coins", [] { engine::Log::Info("100 coins added"); });

    for (int i = 1; i <= 3; ++i) {
        std::string name = "Question " + std::to_string(i) + " of 3";
        MessageBox::Show(name, "Message boxes wait in a queue and are answered in order.", true,
                         [name] { engine::Log::Info(name + " answered"); });
    }
    PopupBox::Show("A popup slides in; it hides by itself or on OK",
                   [] { engine::Log::Info("Popup answered"); }, nullptr);

    engine::GameObject* screens = nullptr;
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (root->Name() == "Screens") screens = root;
    DynamicText* coins = screens ? FindIn<DynamicText>(*screens, "Coins/Value") : nullptr;
    ListField* level = screens ? FindIn<ListField>(*screens, "Level") : nullptr;
    ToggleTabGroup* tabs = screens ? FindIn<ToggleTabGroup>(*screens, "Tabs") : nullptr;
    if (auto* first = screens ? FindIn<MyScreen>(*screens, "Shop") : nullptr) ScreenManager::Show(*first, {});

    co_await engine::WaitRealSeconds(0.4);
    AnswerMessageBox();
    if (coins) coins->SetValue(1250);
    if (level) level->Next();
    co_await engine::WaitRealSeconds(0.4);
    AnswerMessageBox();
    if (auto* second = screens ? FindIn<MyScreen>(*screens, "Levels") : nullptr) ScreenManager::Show(*second, {});
    // A tap on the second tab: the group shows its page and hides the first.
    if (auto* tab = screens ? FindIn<engine::Toggle>(*screens, "Tabs/Toggles/Graphics Tab") : nullptr)
        tab->SetIsOn(true);
    co_await engine::WaitRealSeconds(0.4);
    AnswerMessageBox();
    AnswerPopupBox();
    if (level) level->Next();
    if (coins) coins->SetValue(4800);
    if (tabs) engine::Log::Info("Tab " + std::to_string(tabs->SelectedIndex() + 1) + " of 3 shown");
    co_await engine::WaitRealSeconds(0.2);
    // The picker opens out of the coins counter, filled from the props catalogue.
    if (_picker) {
        engine::Transform* from = screens ? screens->GetTransform().Find("Coins") : nullptr;
        _picker->Show(WindowType::Props, from ? glm::vec2(from->Position()) : glm::vec2(0.0f));
    }
}
