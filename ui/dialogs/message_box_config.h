#pragma once
// The description of one message box, built with chained setters.

#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/sprite.h"

/// What one message box shows and what its buttons run. The OK button is always
/// shown; Cancel, the additional button and the text input exactly when their flags
/// are set. Read the fields freely; write them through the setters, which return the
/// config so calls chain.
class MessageBoxConfig {
public:
    /// A callback without argument.
    using Action = std::function<void()>;
    /// A callback that takes the input field's text.
    using InputAction = std::function<void(const std::string&)>;

    std::string Header;                      ///< the header line
    std::string Text;                        ///< the message
    std::shared_ptr<engine::Sprite> Image;   ///< an optional picture
    std::string OkName;                      ///< OK's label; empty: the default label
    bool HasCancel = false;                  ///< Cancel is shown
    std::string CancelName;                  ///< Cancel's label; empty: the default label
    Action OnOkAction;                       ///< run by OK
    InputAction OnOkInputAction;             ///< run by OK with the input text
    Action OnCancelAction;                   ///< run by Cancel
    InputAction OnCancelInputAction;         ///< run by Cancel with the input text
    Action OnHideAction;                     ///< run by any button
    InputAction OnHideInputAction;           ///< run by any button with the input text
    bool HasAdditional = false;              ///< the third button is shown
    std::string AdditionalName;              ///< the third button's label (no default)
    Action OnAdditionalAction;               ///< run by the third button
    InputAction OnAdditionalInputAction;     ///< run by the third button with the input text
    bool HasInput = false;                   ///< the text input is shown
    std::string DefaultInputText;            ///< the input's placeholder; empty: the default one

    /// Sets Header.
    MessageBoxConfig& SetHeader(std::string header) { Header = std::move(header); return *this; }
    /// Sets Text.
    MessageBoxConfig& SetText(std::string text) { Text = std::move(text); return *this; }
    /// Sets Image.
    MessageBoxConfig& SetImage(std::shared_ptr<engine::Sprite> image) { Image = std::move(image); return *this; }
    /// Sets OnOkAction.
    MessageBoxConfig& SetOk(Action action) { OnOkAction = std::move(action); return *this; }
    /// Sets OkName and OnOkAction.
    MessageBoxConfig& SetOk(std::string name, Action action) {
        OkName = std::move(name);
        OnOkAction = std::move(action);
        return *this;
    }
    /// Sets OnOkInputAction.
    MessageBoxConfig& SetOk(InputAction action) { OnOkInputAction = std::move(action); return *this; }
    /// Sets OkName and OnOkInputAction.
    MessageBoxConfig& SetOk(std::string name, InputAction action) {
        OkName = std::move(name);
        OnOkInputAction = std::move(action);
        return *this;
    }
    /// Shows Cancel, with an optional callback (none: Cancel only closes).
    MessageBoxConfig& SetCancel(Action action = nullptr) {
        HasCancel = true;
        OnCancelAction = std::move(action);
        return *this;
    }
    /// Shows Cancel with its label and callback.
    MessageBoxConfig& SetCancel(std::string name, Action action) {
        CancelName = std::move(name);
        return SetCancel(std::move(action));
    }
    /// Shows Cancel with an input callback.
    MessageBoxConfig& SetCancel(InputAction action) {
        HasCancel = true;
        OnCancelInputAction = std::move(action);
        return *this;
    }
    /// Shows Cancel with its label and an input callback.
    MessageBoxConfig& SetCancel(std::string name, InputAction action) {
        CancelName = std::move(name);
        return SetCancel(std::move(action));
    }
    /// Shows the third button with its label and callback.
    MessageBoxConfig& SetAdditional(std::string name, Action action) {
        HasAdditional = true;
        AdditionalName = std::move(name);
        OnAdditionalAction = std::move(action);
        return *this;
    }
    /// Shows the third button with its label and an input callback.
    MessageBoxConfig& SetAdditional(std::string name, InputAction action) {
        HasAdditional = true;
        AdditionalName = std::move(name);
        OnAdditionalInputAction = std::move(action);
        return *this;
    }
    /// Shows the text input with its placeholder.
    MessageBoxConfig& SetInput(std::string defaultInputText) {
        HasInput = true;
        DefaultInputText = std::move(defaultInputText);
        return *this;
    }
    /// Sets OnHideAction.
    MessageBoxConfig& SetOnHide(Action action) { OnHideAction = std::move(action); return *this; }
    /// Sets OnHideInputAction.
    MessageBoxConfig& SetOnHide(InputAction action) { OnHideInputAction = std::move(action); return *this; }
};
