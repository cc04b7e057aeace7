/*
 * Binds the names used in scene files to the C++ types and data members of the interface's
 * components. Each Register call opens a builder, and the chained calls add fields, methods or a
 * base type to it. Fields shared by several types come from the two templates below or, for the
 * interactive widgets, from Base<Selectable>. The strings are the contract with scene files: a
 * member can be renamed freely, but a changed string no longer matches the scenes that use it.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/reflection.h"
#include "engine/graphics/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"

namespace engine {

namespace {

// Adds the Graphic members to the builder of a derived type, which works because a pointer to a
// base member also applies to the derived class. The builder is returned so that the caller can go
// on chaining its own fields. Note that the scene's "Color" is the member Tint.
template <class T>
TypeBuilder<T>& GraphicFields(TypeBuilder<T>& type) {
    return type.Field("Color", &Graphic::Tint).Field("RaycastTarget", &Graphic::RaycastTarget);
}

// Does the same for the members of LayoutGroup, so the vertical and horizontal groups cannot drift
// apart in what a scene can set. A new shared layout setting needs adding only here.
template <class T>
TypeBuilder<T>& LayoutFields(TypeBuilder<T>& type) {
    return type.Field("Padding", &LayoutGroup::Padding)
        .Field("Spacing", &LayoutGroup::Spacing)
        .Field("ChildAlignment", &LayoutGroup::ChildAlignment)
        .Field("ControlChildWidth", &LayoutGroup::ControlChildWidth)
        .Field("ControlChildHeight", &LayoutGroup::ControlChildHeight)
        .Field("FitToContent", &LayoutGroup::FitToContent);
}

}  // namespace

void RegisterUiTypes() {
    Types::Register<Canvas>("Canvas")
        .Field("RenderMode", &Canvas::RenderMode)
        .Field("WorldCamera", &Canvas::WorldCamera)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("ScaleFactor", &Canvas::ScaleFactor);
    Types::Register<CanvasScaler>("CanvasScaler")
        .Field("ScaleMode", &CanvasScaler::ScaleMode)
        .Field("ReferenceResolution", &CanvasScaler::ReferenceResolution)
        .Field("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight)
        .Field("ScaleFactor", &CanvasScaler::ScaleFactor);
    Types::Register<CanvasGroup>("CanvasGroup")
        .Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
    // These names are bound to the stored members themselves, so a value set through them passes
    // no setter of RectTransform.
    Types::Register<RectTransform>("RectTransform")
        .Field("AnchorMin", &RectTransform::_anchorMin)
        .Field("AnchorMax", &RectTransform::_anchorMax)
        .Field("Pivot", &RectTransform::_pivot)
        .Field("AnchoredPosition", &RectTransform::_anchoredPosition)
        .Field("SizeDelta", &RectTransform::_sizeDelta);
    // Registered without fields: a scene can name the type but has no setting to give it here.
    Types::Register<RectMask>("RectMask");

    // The builder is held in a variable so that GraphicFields can take it by reference and hand it
    // back for the image's own fields. Several scene names differ from the C++ ones: "Image" is
    // UiImage, "Sprite" is SpriteImage and "FillMethod" is Fill.
    auto image = Types::Register<UiImage>("Image");
    GraphicFields(image)
        .Field("Sprite", &UiImage::SpriteImage)
        .Field("Type", &UiImage::Type)
        .Field("FillMethod", &UiImage::Fill)
        .Field("FillOrigin", &UiImage::FillOrigin)
        .Field("FillAmount", &UiImage::FillAmount)
        .Field("PreserveAspect", &UiImage::PreserveAspect)
        .Field("CornerRadius", &UiImage::CornerRadius)
        .Field("Shade", &UiImage::Shade)
        .Field("OutlineColor", &UiImage::OutlineColor)
        .Field("OutlineWidth", &UiImage::OutlineWidth);
    // "Text" names both this type and its field for the string, while "Font" is bound to FontPath.
    auto text = Types::Register<TextLabel>("Text");
    GraphicFields(text)
        .Field("Text", &TextLabel::Text)
        .Field("Font", &TextLabel::FontPath)
        .Field("FontSize", &TextLabel::FontSize)
        .Field("Alignment", &TextLabel::Alignment)
        .Field("RichText", &TextLabel::RichText)
        .Field("Wrap", &TextLabel::Wrap);

    // Registered ahead of Button, Toggle, Slider and InputField, which name it as their base and
    // so do not repeat its fields. A field added here is meant for all four.
    Types::Register<Selectable>("Selectable")
        .Field("Interactable", &Selectable::Interactable)
        .Field("Transition", &Selectable::Transition)
        .Field("TargetGraphic", &Selectable::TargetGraphic)
        .Field("NormalColor", &Selectable::NormalColor)
        .Field("HighlightedColor", &Selectable::HighlightedColor)
        .Field("PressedColor", &Selectable::PressedColor)
        .Field("DisabledColor", &Selectable::DisabledColor)
        .Field("FadeDuration", &Selectable::FadeDuration)
        .Field("HighlightedSprite", &Selectable::HighlightedSprite)
        .Field("PressedSprite", &Selectable::PressedSprite)
        .Field("DisabledSprite", &Selectable::DisabledSprite);
    // Adds no field of its own, only the method Press, reachable by name.
    Types::Register<Button>("Button").Base<Selectable>().Method("Press", &Button::Press);
    Types::Register<Toggle>("Toggle").Base<Selectable>().Field("IsOn", &Toggle::_isOn).Field("Checkmark", &Toggle::Checkmark);
    // "Value" is bound to the stored number, and nothing here holds it within MinValue and
    // MaxValue or rounds it for WholeNumbers.
    Types::Register<Slider>("Slider")
        .Base<Selectable>()
        .Field("FillRect", &Slider::FillRect)
        .Field("HandleRect", &Slider::HandleRect)
        .Field("Direction", &Slider::Direction)
        .Field("MinValue", &Slider::MinValue)
        .Field("MaxValue", &Slider::MaxValue)
        .Field("WholeNumbers", &Slider::WholeNumbers)
        .Field("Value", &Slider::_value);
    // "Text" is likewise the stored string, bound with no check against CharacterLimit.
    Types::Register<InputField>("InputField")
        .Base<Selectable>()
        .Field("TextComponent", &InputField::TextComponent)
        .Field("Placeholder", &InputField::Placeholder)
        .Field("CharacterLimit", &InputField::CharacterLimit)
        .Field("CaretColor", &InputField::CaretColor)
        .Field("CaretWidth", &InputField::CaretWidth)
        .Field("CaretBlinkRate", &InputField::CaretBlinkRate)
        .Field("Text", &InputField::_text);
    // Has no Base<Selectable>, so the colour and transition fields are not offered on a scroll
    // view.
    Types::Register<ScrollView>("ScrollView")
        .Field("Content", &ScrollView::Content)
        .Field("Viewport", &ScrollView::Viewport)
        .Field("Horizontal", &ScrollView::Horizontal)
        .Field("Vertical", &ScrollView::Vertical)
        .Field("MovementType", &ScrollView::MovementType)
        .Field("Elasticity", &ScrollView::Elasticity)
        .Field("Inertia", &ScrollView::Inertia)
        .Field("DecelerationRate", &ScrollView::DecelerationRate)
        .Field("ScrollSensitivity", &ScrollView::ScrollSensitivity);
    auto vertical = Types::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    // The returned builder is dropped, as neither layout group has fields beyond the shared ones.
    LayoutFields(vertical);
    auto horizontal = Types::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    LayoutFields(horizontal);
}

}  // namespace engine
