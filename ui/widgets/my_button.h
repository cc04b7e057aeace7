#pragma once
// A button that tells separate listener lists about clicks, presses, releases and the
// pointer coming onto and leaving it, while it is interactable.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text_label.h"

/// Sits next to an engine::Button and keeps five listener lists, one per pointer
/// notification; a list is called, in the order its listeners were added, only while
/// the button is interactable. The button's own look and OnClick event stay as they are.
///
/// A listener may add or remove listeners of any list, its own included, while it runs:
/// a listener added then waits for the next notification, one removed then is not
/// called afterwards. A listener that throws ends that dispatch; the exception goes on
/// to the event system, which logs it.
class MyButton : public engine::Component,
                 public engine::PointerClickHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerDownHandler,
                 public engine::PointerEnterHandler,
                 public engine::PointerExitHandler {
public:
    /// A parameterless listener.
    using Action = std::function<void()>;
    /// Names one added entry, for removal; an action added twice has two ids.
    using ListenerId = std::uint64_t;

    /// The label's text (empty without a label).
    std::string Text() const;
    /// Sets the label's text (nothing without a label).
    void SetText(const std::string& text);
    /// The button widget's own interactable switch (false without a widget).
    bool IsEnabled() const;
    /// Sets that switch; calls no listener.
    void SetIsEnabled(bool enabled);

    /// Appends a listener of a click (press and release on the button).
    ListenerId AddOnClickListener(Action action);
    /// Appends a listener of the release of a press that began on the button.
    ListenerId AddOnUpListener(Action action);
    /// Appends a listener of a press on the button.
    ListenerId AddOnDownListener(Action action);
    /// Appends a listener of the pointer moving onto the button.
    ListenerId AddOnEnterListener(Action action);
    /// Appends a listener of the pointer leaving the button.
    ListenerId AddOnExitListener(Action action);

    /// Removes that entry of the click list; an id not in it changes nothing.
    void RemoveOnClickListeners(ListenerId id);
    /// Removes that entry of the release list.
    void RemoveOnUpListeners(ListenerId id);
    /// Removes that entry of the press list.
    void RemoveOnDownListeners(ListenerId id);
    /// Removes that entry of the enter list.
    void RemoveOnEnterListeners(ListenerId id);
    /// Removes that entry of the exit list.
    void RemoveOnExitListeners(ListenerId id);

    /// Empties the click list.
    void RemoveOnClickAllListeners();
    /// Empties the release list.
    void RemoveOnUpAllListeners();
    /// Empties the press list.
    void RemoveOnDownAllListeners();
    /// Empties the enter list.
    void RemoveOnEnterAllListeners();
    /// Empties the exit list.
    void RemoveOnExitAllListeners();
    /// Empties all five lists.
    void RemoveAllListeners();

    /// Number of listeners in each list (click, up, down, enter, exit).
    int ClickListenerCount() const { return static_cast<int>(_onClickListeners.size()); }
    int UpListenerCount() const { return static_cast<int>(_onUpListeners.size()); }        ///< release list size
    int DownListenerCount() const { return static_cast<int>(_onDownListeners.size()); }    ///< press list size
    int EnterListenerCount() const { return static_cast<int>(_onEnterListeners.size()); }  ///< enter list size
    int ExitListenerCount() const { return static_cast<int>(_onExitListeners.size()); }    ///< exit list size

    /// The button widget it drives (null when there is none).
    engine::Button* GetButton() const;

    void OnPointerClick(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerEnter(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& event) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Action> action;
    };
    using List = std::vector<Entry>;

    ListenerId Add(List& list, Action action);
    static void Remove(List& list, ListenerId id);
    void Dispatch(List MyButton::*list);
    engine::TextLabel* Label() const;

    mutable engine::Handle<engine::Button> _button;
    mutable engine::Handle<engine::TextLabel> _text;
    List _onClickListeners;
    List _onUpListeners;
    List _onDownListeners;
    List _onEnterListeners;
    List _onExitListeners;
    ListenerId _nextId = 1;
};
