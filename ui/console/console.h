#pragma once
// The in-game debug console: captured log lines from any thread, a corner label with
// the frame rate and counts, persisted settings and registered debug actions.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "ui/widgets/my_button.h"

/// The console overlay. Every log message is captured on the thread that wrote it
/// (only appended to a locked pending list) and turned into a line on the main
/// thread at the next frame, newest on top. At most MaxLines lines are kept; the
/// oldest go. The activation key (engine::Key::Menu, F1 on the desktop) opens and
/// closes the panel. Reached through class-wide operations.
class Console : public engine::Component {
public:
    /// Where the corner label sits.
    enum class Corner : std::int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    /// Most kept lines, so a repeating message cannot grow memory and layout without end.
    static constexpr std::size_t MaxLines = 1000;

    /// One kept message and its line.
    struct LogItem {
        engine::Handle<engine::TextLabel> Text;  ///< its line (none while pending)
        engine::LogLevel Type = engine::LogLevel::Info;  ///< its level
        std::string Message;                     ///< the message
        std::string StackTrace;                  ///< the stack trace without trailing line feeds
        std::string _time;                       ///< local time "HH:mm:ss " when made
        /// Fills every field, the time from the clock now.
        LogItem(engine::TextLabel* text, engine::LogLevel type, std::string message, std::string stackTrace);
        /// Shows or hides the line and, when shown, rewrites it with the console's settings.
        void Refresh(bool isActive) const;
    };

    // Scene settings.
    bool _keepAcrossScenes = true;                     ///< keep the object across scene loads
    engine::Key _activate = engine::Key::Menu;         ///< toggles the panel
    engine::Key _clear = engine::Key::Escape;          ///< clears the log while open
    engine::Handle<MyButton> _label;                   ///< the corner label's button
    engine::Handle<engine::TextLabel> _labelText;      ///< the corner label's text
    engine::Handle<engine::GameObject> _panel;         ///< the panel
    engine::Handle<engine::GameObject> _logsPanel;     ///< the page of log lines
    engine::Handle<engine::TextLabel> _logElement;     ///< template of a log line
    engine::Handle<engine::GameObject> _actionsPanel;  ///< the page of debug actions
    engine::Handle<engine::TextLabel> _actionGroupElement;  ///< template of a group header
    engine::Handle<MyButton> _actionElement;           ///< template of an action button
    engine::Handle<engine::Toggle> _actionToggleElement;    ///< template of an action switch
    engine::Handle<MyButton> _hideButton;              ///< closes the panel
    engine::Handle<MyButton> _clearButton;             ///< clears the log
    engine::Handle<engine::Toggle> _fpsToggle;         ///< ticked: frame rate off
    engine::Handle<MyButton> _decreaseSizeButton;      ///< font size down a step
    engine::Handle<MyButton> _increaseSizeButton;      ///< font size up a step
    engine::Handle<MyButton> _labelCornerButton;       ///< next corner
    engine::Handle<engine::Toggle> _timeToggle;        ///< ticked: no time
    engine::Handle<engine::Toggle> _stackTraceToggle;  ///< ticked: no stack trace
    engine::Handle<engine::Toggle> _errorsToggle;      ///< ticked: errors hidden
    engine::Handle<engine::Toggle> _assertsToggle;     ///< ticked: assertions hidden
    engine::Handle<engine::Toggle> _warningsToggle;    ///< ticked: warnings hidden
    engine::Handle<engine::Toggle> _logsToggle;        ///< ticked: information hidden
    engine::Handle<engine::Toggle> _actionsToggle;     ///< ticked: actions page shown

    /// A live console exists.
    static bool IsExisting();
    /// A live console exists and its panel is shown.
    static bool IsActive();
    /// Shows the panel and hides the label (true), or the reverse.
    static void SetVisible(bool isVisible);
    /// Destroys every kept line and zeroes the counters; pending messages stay.
    static void ClearLogs();

    // Settings (stored under "Console: ..." keys); getters read false/0 without a console.
    static bool IsShowFps();
    static void SetShowFps(bool value);  ///< Sets and applies it.
    static int FontSize();
    static void SetFontSize(int value);  ///< Sets (24..48) and applies it.
    static Corner LabelCorner();
    static void SetLabelCorner(Corner value);  ///< Sets and applies it.
    static bool IsShowTime();
    static void SetShowTime(bool value);  ///< Sets and applies it.
    static bool IsShowStackTrace();
    static void SetShowStackTrace(bool value);  ///< Sets and applies it.
    static bool IsShowErrors();
    static void SetShowErrors(bool value);  ///< Errors and exceptions together.
    static bool IsShowAsserts();
    static void SetShowAsserts(bool value);  ///< Sets and applies it.
    static bool IsShowWarnings();
    static void SetShowWarnings(bool value);  ///< Sets and applies it.
    static bool IsShowLogs();
    static void SetShowLogs(bool value);  ///< Information messages.

    /// A button action in group "Base".
    static void AddAction(const std::string& name, std::function<void()> action);
    /// A button action in a group (empty name: "Base").
    static void AddAction(const std::string& groupName, const std::string& name, std::function<void()> action);
    /// A switch action in group "Base"; the callback gets the new on state.
    static void AddAction(const std::string& name, std::function<void(bool)> action);
    /// A switch action in a group.
    static void AddAction(const std::string& groupName, const std::string& name, std::function<void(bool)> action);
    /// Removes an action of group "Base" (silently nothing when missing).
    static void RemoveAction(const std::string& name);
    /// Removes an action of a group.
    static void RemoveAction(const std::string& groupName, const std::string& name);
    /// Removes every action of a group; the group stays.
    static void RemoveAllActions(const std::string& groupName);
    /// The on state of a switch action of "Base" (false for a button).
    static bool IsActionOn(const std::string& name);
    /// The on state of a switch action of a group.
    static bool IsActionOn(const std::string& groupName, const std::string& name);
    /// Sets a switch action of "Base"; its callback runs when the state changes.
    static void SetActionOn(const std::string& name, bool isOn);
    /// Sets a switch action of a group.
    static void SetActionOn(const std::string& groupName, const std::string& name, bool isOn);
    /// Shows the actions page (true) or the log page (false).
    static void SetActionsVisible(bool isVisible);

    /// The kept entries, oldest first.
    const std::vector<LogItem>& Logs() const { return _logs; }
    /// Messages counted per level (counted whatever the filters say).
    int Count(engine::LogLevel level) const { return _counts[static_cast<int>(level)]; }
    /// The corner label's text as it is now.
    std::string LabelText() const;
    /// The live console, or null.
    static Console* Instance();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    struct ActionItem {
        engine::Handle<engine::GameObject> Widget;
        engine::Handle<engine::Toggle> _toggle;
        bool IsOn() const { return _toggle && !_toggle->IsOn(); }
        void SetOn(bool isOn) const {
            if (_toggle) _toggle->SetIsOn(!isOn);
        }
    };
    struct ActionGroup {
        engine::Handle<engine::TextLabel> Text;
        std::vector<std::pair<std::string, ActionItem>> Items;
        engine::Color Color;
    };
    struct Pending {
        engine::LogLevel level;
        std::string message;
        std::string stackTrace;
    };

    static Console* Live();
    static std::string StripTrailingLineFeeds(std::string text);
    bool ShownByFilter(engine::LogLevel level) const;
    void TakePending();
    void ClearOwnLogs();
    void RefreshLabel();
    void ApplyFps();
    void ApplyFont();
    void ApplyCorner();
    /// Keeps the corner label off the controls of the scene under the console: from its
    /// corner it slides along the screen's edge to the first place where it covers no
    /// button, toggle, slider or text field (the run's pause button sits in the corner).
    void AvoidControls();
    void ApplyLogOptions();
    void RefreshLines();
    void WireControls();
    engine::Routine MeasureFps();
    ActionGroup& MakeGroup(const std::string& name);
    ActionGroup* FindGroup(const std::string& name);
    void AddActionWidget(const std::string& groupName, const std::string& name, std::function<void()> button,
                         std::function<void(bool)> toggle);
    void Layout();
    static ActionItem* FindAction(const std::string& groupName, const std::string& name);

    bool _showFps = true;
    int _fontSize = 36;
    Corner _labelCorner = Corner::UpperLeft;
    bool _showTime = false;
    bool _showStackTrace = false;
    bool _showErrors = true;
    bool _showAsserts = true;
    bool _showWarnings = true;
    bool _showLogs = true;
    std::vector<LogItem> _logs;
    std::vector<Pending> _tempLogs;
    std::mutex _tempLogsLock;
    std::array<int, 5> _counts{};
    std::vector<std::pair<std::string, ActionGroup>> _actions;
    int _sizeStep = 6;
    int _framesSinceAvoid = 0;
    int _fps = 0;
    int _fpsFrames = 0;
    double _fpsTime = 0;
    engine::RoutineId _fpsRoutine{};
    engine::Color _colorRed{1, 0, 0, 1};
    engine::Color _colorOrange{1, 0.6f, 0, 1};
    engine::Color _colorGreen{0, 1, 0, 1};
    std::vector<engine::Subscription> _subscriptions;
    int _hook = 0;
    bool _hooked = false;
    bool _claimed = false;
};
