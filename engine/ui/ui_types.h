#pragma once

namespace engine {
/// Registers the interface's components for scene files: Canvas, CanvasScaler,
/// CanvasGroup, RectTransform, RectMask, Image, Text, Button, Toggle, Slider,
/// InputField, ScrollView, VerticalLayoutGroup and HorizontalLayoutGroup.
void RegisterUiTypes();
}  // namespace engine
