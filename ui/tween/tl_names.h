#pragma once
// Names of the presets that code plays; each text equals its own name.

/// Preset names played by the screens, dialogs and menus.
struct TLNames {
    static constexpr const char* ShowBackWindow = "ShowBackWindow";
    static constexpr const char* ShowPanelWindow = "ShowPanelWindow";
    static constexpr const char* HideBackWindow = "HideBackWindow";
    static constexpr const char* HidePanelWindow = "HidePanelWindow";
    static constexpr const char* ScreenShow = "ScreenShow";
    static constexpr const char* ScreenHide = "ScreenHide";
    static constexpr const char* ShowWhiteBack = "ShowWhiteBack";
    static constexpr const char* HideWhiteBack = "HideWhiteBack";
    static constexpr const char* ShowBackButton = "ShowBackButton";
    static constexpr const char* HideBackButton = "HideBackButton";
};
