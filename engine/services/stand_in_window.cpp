/*
 * Builds a plain full-screen panel with text from the engine's own UI objects, for services that
 * need to show a window. The caller gets the root and the background, and can attach its own tap
 * handling to the latter.
 */
#include "engine/services/stand_in_window.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"

namespace engine {

StandInWindow MakeStandInWindow(const std::string& name, const std::string& text, int fontSize, float textMargin) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SortingOrder = 30000;  // over every interface of the game
    root->AddComponent<RectTransform>();
    GameObject* back = GameObject::Create("Back", root);
    auto* backRect = back->AddComponent<RectTransform>();
    backRect->SetAnchors({0, 0}, {1, 1});
    backRect->SetSizeDelta({0, 0});
    back->AddComponent<UiImage>()->Tint = Color::FromBytes(16, 18, 24);  // takes every tap
    GameObject* label = GameObject::Create("Text", back);
    auto* labelRect = label->AddComponent<RectTransform>();
    // The margin is a fraction of each side: 0.1 puts the text between 0.1 and 0.9 of the panel.
    labelRect->SetAnchors({textMargin, textMargin}, {1 - textMargin, 1 - textMargin});
    labelRect->SetSizeDelta({0, 0});
    auto* textLabel = label->AddComponent<TextLabel>();
    textLabel->Text = text;
    textLabel->FontSize = fontSize;
    textLabel->Tint = Color::FromBytes(235, 235, 240);
    // The window outlives scene loads, so whoever opened it must destroy it.
    World::KeepAcrossLoads(root);
    return {root, back};
}

}  // namespace engine
