/*
 * Collects log messages into a pending list, turns them into on-screen lines once per frame, and
 * runs the settings and debug actions of the one live console. The class-wide operations reach
 * that object through Live(), which the first OnCreate makes possible by claiming the shared
 * handle. The log hook only appends to _tempLogs under a lock; OnFrame then calls TakePending,
 * which builds the widgets, counts the messages and refreshes the corner label. Each setting
 * follows one path: a setter changes the field, and an Apply method updates the widgets, stores
 * the preferences and redraws what depends on them. Most switches are inverted, so a ticked toggle
 * means the option is off.
 */
#include "ui/console/console.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include "engine/base/preferences.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/host.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_image.h"
#include "foundation/localization/sl_language.h"

namespace {

// Written in OnCreate and read in Live(). Nothing here resets it, so go through Live(), which also
// rejects a console that is being destroyed.
engine::Handle<Console> instance;
const std::string BaseGroup = "Base";

// The result ends with a space, and Refresh adds ": " after it, so a line reads "12:34:56 :
// message". The text takes nine characters plus the terminator, which fits the 16-byte buffer.
std::string TimeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S ", &local);
    return text;
}

void Warn(const std::string& text) { engine::Log::Warning("Console: " + text); }

// Only a stored 1 reads as true; any other stored number, such as 2, reads as false. The default
// counts only while the key has no value.
bool ReadFlag(const char* key, bool defaultValue) { return engine::Preferences::GetInt(key, defaultValue ? 1 : 0) == 1; }

// Clamping keeps each channel within 0..255, so it prints as exactly two digits and the six digits
// plus terminator fit the buffer. For example (1, 0.3, 0) becomes FF4D00.
std::string Hex(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Linear mix from a (t = 0) to b (t = 1). Because t is clamped, a frame rate above the scale stays
// at the end colour; the result is always opaque.
engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
}

/// A copy of a hidden template under its own parent, shown.
template <class T>
T* CopyTemplate(T* templ) {
    // The copy is activated explicitly because OnCreate hides the templates. Callers must handle
    // null, which comes back when the copy lacks the component.
    engine::GameObject* copy = engine::Instantiate(templ->Owner(), templ->Owner().Parent());
    copy->SetActive(true);
    T* component = copy->GetComponent<T>();
    if (!component) engine::World::Destroy(copy);  // a template type not registered for copies
    return component;
}

}  // namespace

Console::LogItem::LogItem(engine::TextLabel* text, engine::LogLevel type, std::string message, std::string stackTrace)
    : Text(text), Type(type), Message(std::move(message)), StackTrace(std::move(stackTrace)), _time(TimeOfDay()) {}

// Rewrites the whole label from the stored Message rather than editing the shown text, so it can
// be called again after every settings change. A hidden line returns before the text is built; it
// therefore keeps stale text until the next call that shows it.
void Console::LogItem::Refresh(bool isActive) const {
    engine::TextLabel* label = Text.Get();
    Console* console = Live();
    if (!label) return;
    if (label->Owner().ActiveSelf() != isActive) label->Owner().SetActive(isActive);
    if (!isActive) return;
    std::string text = Message;
    if (console && console->_showTime) text = _time + ": " + text;
    if (console && console->_showStackTrace) {
        // The trace is drawn at three quarters of the font size: 36 gives 27, 30 gives 22.5 and so
        // 22, 42 gives 31.5 and so 32. The number is baked into the markup, which is why ApplyFont
        // has to refresh the lines.
        int size = static_cast<int>(std::nearbyint(0.75 * console->_fontSize));  // halves to even
        text += "\n<size=" + std::to_string(size) + ">" + StackTrace + "</size>";
    }
    const char* color = "white";
    switch (Type) {
        case engine::LogLevel::Error:
        case engine::LogLevel::Exception: color = "red"; break;
        case engine::LogLevel::Assert: color = "orange"; break;
        case engine::LogLevel::Warning: color = "yellow"; break;
        case engine::LogLevel::Info: color = "white"; break;
    }
    label->Text = std::string("<color=") + color + ">" + text + "</color>";
}

// A console on its way to destruction counts as absent, so a new one can claim the handle in
// OnCreate even while the old object still exists.
Console* Console::Live() {
    Console* console = instance.Get();
    return console && !console->IsDestroying() ? console : nullptr;
}
Console* Console::Instance() { return Live(); }
bool Console::IsExisting() { return Live() != nullptr; }
bool Console::IsActive() {
    Console* console = Live();
    return console && console->_panel && console->_panel->ActiveSelf();
}

// Panel and label are always switched to opposite states, so the label is the way back in while
// the panel is closed.
void Console::SetVisible(bool isVisible) {
    Console* console = Live();
    if (!console) return Warn("is not existing!");
    if (console->_panel) console->_panel->SetActive(isVisible);
    if (console->_label) console->_label->Owner().SetActive(!isVisible);
}

void Console::ClearLogs() {
    Console* console = Live();
    if (!console) return Warn("is not existing!");
    console->ClearOwnLogs();
}

// Leaves _tempLogs alone. When the clear key triggers this in OnFrame, messages still waiting
// there are turned into lines right afterwards by TakePending.
void Console::ClearOwnLogs() {
    for (LogItem& item : _logs)
        if (item.Text) engine::World::Destroy(&item.Text->Owner());
    _logs.clear();
    _counts.fill(0);
    RefreshLabel();
}

// Removes any mix of trailing "\n" and "\r", so "a\r\n\n" becomes "a"; line breaks inside the
// trace stay.
std::string Console::StripTrailingLineFeeds(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void Console::OnCreate() {
    // A second console removes its own object and returns before _claimed is set. OnEnable checks
    // that flag, so the duplicate never installs a log hook.
    if (Live() && Live() != this) {
        engine::World::Destroy(&Owner());
        return;
    }
    _claimed = true;
    // Must come before SetActionsVisible below, which finds this object through Live() and would
    // otherwise only log a warning.
    instance = this;
    if (_keepAcrossScenes) engine::World::KeepAcrossLoads(&Owner());
    if (_label) _label->Owner().SetActive(true);
    if (_panel) _panel->SetActive(false);
    if (_logElement) _logElement->Owner().SetActive(false);
    if (_actionGroupElement) _actionGroupElement->Owner().SetActive(false);
    if (_actionElement) _actionElement->Owner().SetActive(false);
    if (_actionToggleElement) _actionToggleElement->Owner().SetActive(false);
    WireControls();
    SetActionsVisible(false);
    _counts.fill(0);
    // All stored settings are read before the first Apply call. ApplyLogOptions writes six flags
    // back at once, so a flag not yet loaded would be overwritten with its default.
    _showFps = ReadFlag("Console: ShowFps", true);
    _fontSize = engine::Preferences::GetInt("Console: FontSize", 36);
    _labelCorner = static_cast<Corner>(engine::Preferences::GetInt("Console: LabelCorner", 0));
    _showTime = ReadFlag("Console: ShowTime", false);
    _showStackTrace = ReadFlag("Console: ShowStackTrace", false);
    _showErrors = ReadFlag("Console: ShowErrors", true);
    _showAsserts = ReadFlag("Console: ShowAsserts", true);
    _showWarnings = ReadFlag("Console: ShowWarnings", true);
    _showLogs = ReadFlag("Console: ShowLogs", true);
    ApplyFps();
    ApplyFont();
    ApplyCorner();
    ApplyLogOptions();
}

// Resumes what a deactivation stopped: the frame rate routine and the log hook. _hooked keeps
// repeated calls from adding a second hook, which would record each message twice.
void Console::OnEnable() {
    if (!_claimed) return;
    if (_showFps && !engine::RoutineScheduler::Get().IsRunning(_fpsRoutine)) ApplyFps();
    if (_hooked) return;
    _hooked = true;
    // May run on any thread that logs, so it touches nothing but the locked list. Widgets,
    // counters and _logs belong to the main thread and are changed later in TakePending.
    _hook = engine::Log::AddHook([this](const std::string& text, const std::string& trace, engine::LogLevel level) {
        std::lock_guard lock(_tempLogsLock);
        _tempLogs.push_back({level, text, StripTrailingLineFeeds(trace)});
    });
}

void Console::OnDisable() {
    if (!_hooked) return;
    engine::Log::RemoveHook(_hook);
    _hooked = false;
}

// Runs the same teardown because the hook captures this and must not outlive the object. After an
// earlier OnDisable, _hooked is already false and the call does nothing.
void Console::OnDestroy() { OnDisable(); }

void Console::WireControls() {
    // The listeners hold a handle instead of a raw pointer and check it on each click, so a click
    // arriving after the console is gone does nothing.
    engine::Handle<Console> self = this;
    auto click = [](engine::Handle<MyButton>& button, std::function<void()> action) {
        if (button) button->AddOnClickListener(std::move(action));
    };
    click(_label, [] { SetVisible(true); });
    click(_hideButton, [] { SetVisible(false); });
    click(_clearButton, [] { ClearLogs(); });
    click(_decreaseSizeButton, [self] {
        if (Console* c = self.Get()) {
            c->_fontSize -= c->_sizeStep;
            c->ApplyFont();
        }
    });
    click(_increaseSizeButton, [self] {
        if (Console* c = self.Get()) {
            c->_fontSize += c->_sizeStep;
            c->ApplyFont();
        }
    });
    click(_labelCornerButton, [self] {
        if (Console* c = self.Get()) {
            int next = static_cast<int>(c->_labelCorner) + 1;
            // Steps UL, UR, LL, LR and back to UL. The range test also recovers from a stored
            // number outside the enum: 7 becomes 8, then 0; -5 becomes -4, then 0.
            c->_labelCorner = static_cast<Corner>(next >= 4 || next < 0 ? 0 : next);
            c->ApplyCorner();
        }
    });
    // Passes the opposite of the tick to the setter. The Apply methods set the toggle to the
    // opposite of the field, so a change reported back from there carries the value already
    // stored, and the setter stops at its equality test.
    auto inverted = [this](engine::Handle<engine::Toggle>& toggle, void (*setter)(bool)) {
        if (!toggle) return;
        _subscriptions.push_back(toggle->OnValueChanged.Add([setter](bool ticked) { setter(!ticked); }));
    };
    inverted(_fpsToggle, &SetShowFps);
    inverted(_timeToggle, &SetShowTime);
    inverted(_stackTraceToggle, &SetShowStackTrace);
    inverted(_errorsToggle, &SetShowErrors);
    inverted(_assertsToggle, &SetShowAsserts);
    inverted(_warningsToggle, &SetShowWarnings);
    inverted(_logsToggle, &SetShowLogs);
    if (_actionsToggle) {
        _subscriptions.push_back(_actionsToggle->OnValueChanged.Add([self](bool ticked) {
            if (Console* c = self.Get()) {
                if (c->_logsPanel) c->_logsPanel->SetActive(!ticked);
                if (c->_actionsPanel) c->_actionsPanel->SetActive(ticked);
            }
        }));
    }
}

void Console::OnFrame() {
    if (engine::Host::Current()) {
        const engine::Input& input = engine::Host::CurrentInput();
        if (input.KeyPressed(_activate)) SetVisible(!IsActive());
        // Both keys in one frame: the panel opens and is cleared.
        if (IsActive() && input.KeyPressed(_clear)) ClearOwnLogs();
    }
    // Runs after the key handling, so a clear in this frame removes the older lines but not the
    // messages that were still pending.
    TakePending();
    // Scenes change and panels slide: look again a few times a second.
    if (++_framesSinceAvoid >= 10) {
        _framesSinceAvoid = 0;
        AvoidControls();
    }
}

// Error and Exception share the default branch, matching LabelText, which adds their two counters
// into one figure.
bool Console::ShownByFilter(engine::LogLevel level) const {
    switch (level) {
        case engine::LogLevel::Assert: return _showAsserts;
        case engine::LogLevel::Warning: return _showWarnings;
        case engine::LogLevel::Info: return _showLogs;
        default: return _showErrors;
    }
}

void Console::TakePending() {
    std::vector<Pending> taken;
    {
        std::lock_guard lock(_tempLogsLock);
        // Swapping empties the shared list in one short step, and the lock is released before any
        // widget is built. A message logged by this thread during the loop below would otherwise
        // try to take the same non-recursive mutex again.
        taken.swap(_tempLogs);
    }
    if (taken.empty()) return;
    for (Pending& pending : taken) {
        engine::TextLabel* line = nullptr;
        if (_logElement) {
            line = CopyTemplate(_logElement.Get());
            if (line) {
                line->FontSize = _fontSize;
                // Each new line goes to the top of the page while its entry goes to the end of
                // _logs, so screen order is the reverse of list order.
                line->GetTransform().SetSiblingIndex(0);
            }
        }
        // The entry reads the clock here, so its time is when the main thread took the message,
        // not when it was logged. With no template, line is null and the entry is kept without a
        // widget.
        LogItem item(line, pending.level, std::move(pending.message), std::move(pending.stackTrace));
        item.Refresh(ShownByFilter(item.Type));
        _logs.push_back(std::move(item));
        // Counts before any trimming, and trimming does not subtract. The label thus shows
        // messages received since the last clear, which can exceed MaxLines.
        ++_counts[static_cast<int>(pending.level)];
    }
    // The oldest entries are at the front: with 1003 entries the first three lose their widgets
    // and are then erased together. The widgets must go first, because the erased entries hold the
    // handles to them.
    if (_logs.size() > MaxLines) {
        std::size_t excess = _logs.size() - MaxLines;
        for (std::size_t i = 0; i < excess; ++i)
            if (_logs[i].Text) engine::World::Destroy(&_logs[i].Text->Owner());
        _logs.erase(_logs.begin(), _logs.begin() + static_cast<std::ptrdiff_t>(excess));
    }
    RefreshLabel();
}

std::string Console::LabelText() const {
    std::string text;
    if (_showFps) {
        // Two scales that meet in orange at 30 frames per second: 15 is halfway from red to orange
        // (FF4D00), 45 halfway from orange to green (80CC00), and 60 or more is full green.
        engine::Color c = _fps <= 30 ? Blend(_colorRed, _colorOrange, _fps / 30.0f)
                                     : Blend(_colorOrange, _colorGreen, (_fps - 30) / 30.0f);
        text = "<color=#" + Hex(c) + ">" + std::to_string(_fps) + "</color> ";
    }
    using L = engine::LogLevel;
    if (_showLogs) text += " <color=white>L:" + std::to_string(Count(L::Info)) + "</color>";
    if (_showWarnings && Count(L::Warning) > 0)
        text += " <color=yellow>W:" + std::to_string(Count(L::Warning)) + "</color>";
    if (_showAsserts && Count(L::Assert) > 0)
        text += " <color=orange>A:" + std::to_string(Count(L::Assert)) + "</color>";
    int errors = Count(L::Error) + Count(L::Exception);
    if (_showErrors && errors > 0) text += " <color=red>E:" + std::to_string(errors) + "</color>";
    // Every count begins with a space, so without the frame rate the text would start with one. If
    // nothing is left, a few blanks are returned instead of an empty string.
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    return text.empty() ? "     " : text;
}

void Console::RefreshLabel() {
    if (_labelText) _labelText->Text = LabelText();
}

void Console::RefreshLines() {
    for (const LogItem& item : _logs) item.Refresh(ShownByFilter(item.Type));
}

// Compares real time and frame count across each wait, dividing by the measured time because the
// wait can end late. 15 frames in 0.25 s give 60; in 0.26 s they give 57.69, cut to 57. When no
// time has passed, the previous figure stays.
engine::Routine Console::MeasureFps() {
    for (;;) {
        _fpsTime = engine::Time::RealTime();
        _fpsFrames = static_cast<int>(engine::Time::FrameCount());
        co_await engine::WaitRealSeconds(0.25);
        double elapsed = engine::Time::RealTime() - _fpsTime;
        if (elapsed > 0) _fps = static_cast<int>((engine::Time::FrameCount() - _fpsFrames) / elapsed);
        RefreshLabel();
    }
}

// Can be called repeatedly: a routine starts only if none is running, so two never measure at
// once. On an inactive object the setting is still stored, and OnEnable starts the routine later.
void Console::ApplyFps() {
    if (_fpsToggle) _fpsToggle->SetIsOn(!_showFps);
    // A deactivation of the object stops the routine; OnEnable comes back here.
    const bool running = engine::RoutineScheduler::Get().IsRunning(_fpsRoutine);
    if (_showFps && !running && Owner().ActiveInHierarchy()) {
        _fpsRoutine = StartRoutine(MeasureFps());
    } else if (!_showFps && running) {
        StopRoutine(_fpsRoutine);
        _fpsRoutine = {};
    }
    RefreshLabel();
    engine::Preferences::SetInt("Console: ShowFps", _showFps ? 1 : 0);
    engine::Preferences::Save();
}

void Console::ApplyFont() {
    // With a step of 6 the range is 24 to 48. Clamping here, before saving, covers the buttons,
    // SetFontSize and a stored preference alike: 48 plus a step gives 54 and falls back to 48.
    _fontSize = std::clamp(_fontSize, 4 * _sizeStep, 8 * _sizeStep);
    engine::Preferences::SetInt("Console: FontSize", _fontSize);
    engine::Preferences::Save();
    for (engine::TextLabel* label : Owner().GetComponentsInChildren<engine::TextLabel>(true)) label->FontSize = _fontSize;
    RefreshLines();
}

void Console::ApplyCorner() {
    engine::Preferences::SetInt("Console: LabelCorner", static_cast<int>(_labelCorner));
    engine::Preferences::Save();
    engine::RectTransform* rect = _label ? _label->Owner().GetComponent<engine::RectTransform>() : nullptr;
    static const char* captions[] = {"UL", "UR", "LL", "LR"};
    // Indexed by the Corner value, with y pointing up, so upper left is (0, 1). Using one point
    // for both anchors and pivot makes position (0, 0) sit flush in that corner.
    static const glm::vec2 points[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    int corner = static_cast<int>(_labelCorner);
    // The corner may come from a stored number outside the enum, so it is checked before it
    // indexes the two tables; the anchors then stay as they were.
    if (corner >= 0 && corner < 4) {
        if (_labelCornerButton) _labelCornerButton->SetText(captions[corner]);
        if (rect) {
            rect->SetAnchors(points[corner], points[corner]);
            rect->SetPivot(points[corner]);
        }
    }
    if (rect) rect->SetAnchoredPosition({0, 0});
    AvoidControls();
}

namespace {

/// The element's rectangle in window pixels (y up), whatever its rotation or scale.
engine::RectF PixelRect(const engine::RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const glm::vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap, and the
// label may sit directly against a control.
bool Overlap(const engine::RectF& a, const engine::RectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Walks up the parents starting with the object itself, so an object counts as below itself.
bool IsBelow(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::GameObject* o = &object; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

void Console::AvoidControls() {
    engine::GameObject* label = _label ? &_label->Owner() : nullptr;
    engine::RectTransform* rect = label ? label->GetComponent<engine::RectTransform>() : nullptr;
    // While the panel is open the label is hidden and nothing is moved. After closing, the regular
    // check in OnFrame places it within ten frames.
    if (!rect || !label->ActiveInHierarchy()) return;
    std::vector<engine::RectF> controls;
    for (engine::GameObject* root : engine::World::Get().Roots()) {
        // Skips the whole tree when the console itself is a root. If it is nested under another
        // root, the test on each control below excludes its own buttons and toggles.
        if (IsBelow(*root, Owner())) continue;
        for (engine::Selectable* control : root->GetComponentsInChildren<engine::Selectable>())
            if (control->IsActiveAndEnabled() && !IsBelow(control->Owner(), Owner()))
                if (auto* at = control->Owner().GetComponent<engine::RectTransform>()) controls.push_back(PixelRect(*at));
    }
    const float width = rect->Size().x;
    const float room = rect->ParentRect().width - width;
    const bool fromLeft = _labelCorner == Corner::UpperLeft || _labelCorner == Corner::LowerLeft;
    // The label goes back to its corner before it is measured; otherwise the shift from the
    // previous check would be taken as the starting point.
    rect->SetAnchoredPosition({0, 0});
    const engine::RectF home = PixelRect(*rect);
    // Written as a negated comparison so that NaN is refused along with zero and negative widths.
    // The label then stays in its corner, and the division below has a positive divisor.
    if (!(width > 0.0f) || !(home.width > 0.0f)) return;
    // Shifts are in canvas units but overlaps are tested in pixels. A label 200 units wide that
    // covers 400 pixels gives 2, so a step of 8 units moves the tested rectangle by 16 pixels.
    const float pixelsPerUnit = home.width / width;
    constexpr float step = 8.0f;  // canvas units
    // Starts at zero, so the chosen corner wins whenever it is free. With a parent 1000 units wide
    // and a label of 200, the last shift tried is 800, which keeps the label inside its parent.
    for (float shift = 0.0f; shift <= room; shift += step) {
        engine::RectF at = home;
        at.x += (fromLeft ? shift : -shift) * pixelsPerUnit;
        if (std::none_of(controls.begin(), controls.end(), [&](const engine::RectF& c) { return Overlap(at, c); })) {
            rect->SetAnchoredPosition({fromLeft ? shift : -shift, 0.0f});
            return;
        }
    }
    // No free place along the whole edge: the corner, as chosen.
}

// Handles the six line options together, since a change to one of them can alter the text or
// visibility of every kept line as well as the counts in the label.
void Console::ApplyLogOptions() {
    auto tick = [](engine::Handle<engine::Toggle>& toggle, bool setting) {
        if (toggle) toggle->SetIsOn(!setting);
    };
    tick(_timeToggle, _showTime);
    tick(_stackTraceToggle, _showStackTrace);
    tick(_errorsToggle, _showErrors);
    tick(_assertsToggle, _showAsserts);
    tick(_warningsToggle, _showWarnings);
    tick(_logsToggle, _showLogs);
    engine::Preferences::SetInt("Console: ShowTime", _showTime);
    engine::Preferences::SetInt("Console: ShowStackTrace", _showStackTrace);
    engine::Preferences::SetInt("Console: ShowErrors", _showErrors);
    engine::Preferences::SetInt("Console: ShowAsserts", _showAsserts);
    engine::Preferences::SetInt("Console: ShowWarnings", _showWarnings);
    engine::Preferences::SetInt("Console: ShowLogs", _showLogs);
    engine::Preferences::Save();
    RefreshLines();
    RefreshLabel();
}

// Generates a getter and setter pair per flag. The equality test avoids needless saves and also
// ends the loop from setter to Apply method to toggle and back to setter.
#define CONSOLE_FLAG(Getter, Setter, field, apply)       \
    bool Console::Getter() { return Live() && Live()->field; } \
    void Console::Setter(bool value) {                    \
        Console* c = Live();                              \
        if (!c || c->field == value) return;              \
        c->field = value;                                 \
        c->apply();                                       \
    }
CONSOLE_FLAG(IsShowFps, SetShowFps, _showFps, ApplyFps)
CONSOLE_FLAG(IsShowTime, SetShowTime, _showTime, ApplyLogOptions)
CONSOLE_FLAG(IsShowStackTrace, SetShowStackTrace, _showStackTrace, ApplyLogOptions)
CONSOLE_FLAG(IsShowErrors, SetShowErrors, _showErrors, ApplyLogOptions)
CONSOLE_FLAG(IsShowAsserts, SetShowAsserts, _showAsserts, ApplyLogOptions)
CONSOLE_FLAG(IsShowWarnings, SetShowWarnings, _showWarnings, ApplyLogOptions)
CONSOLE_FLAG(IsShowLogs, SetShowLogs, _showLogs, ApplyLogOptions)
#undef CONSOLE_FLAG

int Console::FontSize() { return Live() ? Live()->_fontSize : 0; }
void Console::SetFontSize(int value) {
    Console* c = Live();
    if (!c || c->_fontSize == value) return;
    c->_fontSize = value;
    c->ApplyFont();
}
Console::Corner Console::LabelCorner() { return Live() ? Live()->_labelCorner : Corner::UpperLeft; }
void Console::SetLabelCorner(Corner value) {
    Console* c = Live();
    if (!c || c->_labelCorner == value) return;
    c->_labelCorner = value;
    c->ApplyCorner();
}

// Debug actions.

Console::ActionGroup* Console::FindGroup(const std::string& name) {
    for (auto& [groupName, group] : _actions)
        if (groupName == name) return &group;
    return nullptr;
}

Console::ActionGroup& Console::MakeGroup(const std::string& name) {
    // The generator is seeded from the name, so within one run a name always gets the same tint.
    // Each channel is 0.7 plus 0 to 5 steps of 0.04, giving 0.7 to 0.9: a draw of 3 gives 0.82.
    ActionGroup group;
    // The tint is drawn from a generator of its own, so the game's shared one is untouched.
    std::mt19937 generator(static_cast<std::uint32_t>(std::hash<std::string>{}(name)));
    std::uniform_int_distribution<int> draw(0, 5);
    int r = draw(generator), g = draw(generator), b = draw(generator);
    group.Color = engine::Color(0.7f + 0.04f * r, 0.7f + 0.04f * g, 0.7f + 0.04f * b, 1.0f);
    if (_actionGroupElement) {
        group.Text = CopyTemplate(_actionGroupElement.Get());
        if (group.Text) group.Text->Text = SlLanguage::ProcessTextCase(name, SLTextCase::UpperCase);
    }
    _actions.emplace_back(name, std::move(group));
    return _actions.back().second;
}

void Console::AddActionWidget(const std::string& groupName, const std::string& name, std::function<void()> button,
                              std::function<void(bool)> toggle) {
    // Making "Base" before any other group puts it first in _actions, and Layout follows that
    // order. It also has to precede the lookup below, because adding a group can move the existing
    // ones and leave a pointer dangling.
    if (!FindGroup(BaseGroup)) MakeGroup(BaseGroup);
    const std::string& wanted = groupName.empty() ? BaseGroup : groupName;
    ActionGroup* group = FindGroup(wanted);
    if (!group) group = &MakeGroup(wanted);
    // Names are unique within a group, across buttons and switches; the same name may exist in
    // another group. The first registration wins.
    for (auto& [itemName, item] : group->Items)
        if (itemName == name) return Warn("action " + name + " is already added!");
    if (!button && !toggle) return;
    ActionItem item;
    if (button && _actionElement) {
        MyButton* copy = CopyTemplate(_actionElement.Get());
        if (!copy) return;
        if (auto* image = copy->Owner().GetComponent<engine::UiImage>()) image->Tint = group->Color;
        copy->SetText(name);
        copy->AddOnClickListener(std::move(button));
        item.Widget = &copy->Owner();
    } else if (toggle && _actionToggleElement) {
        engine::GameObject* object = engine::Instantiate(_actionToggleElement->Owner(), _actionToggleElement->Owner().Parent());
        auto* copy = object->GetComponent<engine::Toggle>();
        if (!copy) {
            engine::World::Destroy(object);
            return;
        }
        // Ticked means off, so a new switch starts off. The state is set before the subscription
        // below is added, so the action's callback does not run during creation.
        copy->SetIsOn(true, false);
        object->SetActive(true);
        if (auto* image = object->GetComponent<engine::UiImage>()) image->Tint = group->Color;
        if (auto* caption = object->GetComponentInChildren<engine::TextLabel>(true)) caption->Text = name;
        _subscriptions.push_back(copy->OnValueChanged.Add([toggle](bool ticked) { toggle(!ticked); }));
        item.Widget = object;
        item._toggle = copy;
    } else {
        return;
    }
    group->Items.emplace_back(name, item);
    Layout();
}

// Numbers the widgets through one running index, so each header is followed by its items. "Base"
// with two items takes 0 to 2, and the next group's header gets 3. An empty group keeps its place,
// but its header is hidden.
void Console::Layout() {
    int index = 0;
    for (auto& [name, group] : _actions) {
        bool shown = !group.Items.empty();
        if (group.Text) {
            group.Text->GetTransform().SetSiblingIndex(index++);
            group.Text->Owner().SetActive(shown);
        }
        if (!shown) continue;
        for (auto& [itemName, item] : group.Items)
            if (item.Widget) item.Widget->GetTransform().SetSiblingIndex(index++);
    }
}

// The callable's signature selects the overload: one without parameters makes a button, one taking
// a bool makes a switch.
void Console::AddAction(const std::string& name, std::function<void()> action) { AddAction(BaseGroup, name, std::move(action)); }
void Console::AddAction(const std::string& groupName, const std::string& name, std::function<void()> action) {
    Console* c = Live();
    if (!c) return Warn("is not existing!");
    c->AddActionWidget(groupName, name, std::move(action), nullptr);
}
void Console::AddAction(const std::string& name, std::function<void(bool)> action) {
    AddAction(BaseGroup, name, std::move(action));
}
void Console::AddAction(const std::string& groupName, const std::string& name, std::function<void(bool)> action) {
    Console* c = Live();
    if (!c) return Warn("is not existing!");
    c->AddActionWidget(groupName, name, nullptr, std::move(action));
}

void Console::RemoveAction(const std::string& name) { RemoveAction(BaseGroup, name); }
void Console::RemoveAction(const std::string& groupName, const std::string& name) {
    Console* c = Live();
    if (!c) return;
    ActionGroup* group = c->FindGroup(groupName.empty() ? BaseGroup : groupName);
    if (!group) return;
    auto found = std::find_if(group->Items.begin(), group->Items.end(), [&](auto& entry) { return entry.first == name; });
    if (found == group->Items.end()) return;
    if (found->second.Widget) engine::World::Destroy(found->second.Widget.Get());
    group->Items.erase(found);
    // The header disappears with the last item, but the group keeps its tint and position for
    // later additions. No Layout is needed, since removing a widget leaves the order of the others
    // intact.
    if (group->Text) group->Text->Owner().SetActive(!group->Items.empty());
}
void Console::RemoveAllActions(const std::string& groupName) {
    Console* c = Live();
    if (!c) return;
    ActionGroup* group = c->FindGroup(groupName.empty() ? BaseGroup : groupName);
    if (!group) return;
    for (auto& [name, item] : group->Items)
        if (item.Widget) engine::World::Destroy(item.Widget.Get());
    group->Items.clear();
    if (group->Text) group->Text->Owner().SetActive(false);
}

// Callers must have checked Live() first, as c is used without a test. The pointer refers into the
// group's item vector, so use it at once and do not keep it across adding or removing actions.
Console::ActionItem* Console::FindAction(const std::string& groupName, const std::string& name) {
    Console* c = Live();
    const std::string& wanted = groupName.empty() ? BaseGroup : groupName;
    ActionGroup* group = c->FindGroup(wanted);
    if (!group) {
        Warn("group " + wanted + " is not added!");
        return nullptr;
    }
    for (auto& [itemName, item] : group->Items)
        if (itemName == name) return &item;
    Warn("action " + name + " is not added!");
    return nullptr;
}

bool Console::IsActionOn(const std::string& name) { return IsActionOn(BaseGroup, name); }
bool Console::IsActionOn(const std::string& groupName, const std::string& name) {
    if (!Live()) {
        Warn("is not existing!");
        return false;
    }
    ActionItem* item = FindAction(groupName, name);
    return item && item->IsOn();
}
void Console::SetActionOn(const std::string& name, bool isOn) { SetActionOn(BaseGroup, name, isOn); }
void Console::SetActionOn(const std::string& groupName, const std::string& name, bool isOn) {
    if (!Live()) return Warn("is not existing!");
    // SetOn(true) unticks the toggle, and its listener inverts the tick again, so the callback
    // receives true. A button has no toggle and is left as it is.
    if (ActionItem* item = FindAction(groupName, name)) item->SetOn(isOn);
}

// Switches the pages directly instead of relying on the toggle's listener, so it also works in a
// scene without that toggle.
void Console::SetActionsVisible(bool isVisible) {
    Console* c = Live();
    if (!c) return Warn("is not existing!");
    if (c->_actionsToggle) c->_actionsToggle->SetIsOn(isVisible, false);
    if (c->_logsPanel) c->_logsPanel->SetActive(!isVisible);
    if (c->_actionsPanel) c->_actionsPanel->SetActive(isVisible);
}
