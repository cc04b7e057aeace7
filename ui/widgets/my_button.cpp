/*
 * Forwards pointer notifications to listener lists held by the component. The pointer handlers all
 * go through Dispatch, which checks the widget's interactable flag and then calls the listeners
 * from a copy of the list. Adding and removing go through two shared helpers, and the widget and
 * label are cached in handles that are filled on demand.
 */
#include "ui/widgets/my_button.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"

std::string MyButton::Text() const {
    engine::TextLabel* label = Label();
    return label ? label->Text : std::string();
}

void MyButton::SetText(const std::string& text) {
    if (engine::TextLabel* label = Label()) label->Text = text;
}

bool MyButton::IsEnabled() const {
    engine::Button* button = GetButton();
    return button && button->Interactable;
}

void MyButton::SetIsEnabled(bool enabled) {
    if (engine::Button* button = GetButton()) button->Interactable = enabled;
}

MyButton::ListenerId MyButton::AddOnClickListener(Action action) { return Add(_onClickListeners, std::move(action)); }
MyButton::ListenerId MyButton::AddOnUpListener(Action action) { return Add(_onUpListeners, std::move(action)); }
MyButton::ListenerId MyButton::AddOnDownListener(Action action) { return Add(_onDownListeners, std::move(action)); }
MyButton::ListenerId MyButton::AddOnEnterListener(Action action) { return Add(_onEnterListeners, std::move(action)); }
MyButton::ListenerId MyButton::AddOnExitListener(Action action) { return Add(_onExitListeners, std::move(action)); }

void MyButton::RemoveOnClickListeners(ListenerId id) { Remove(_onClickListeners, id); }
void MyButton::RemoveOnUpListeners(ListenerId id) { Remove(_onUpListeners, id); }
void MyButton::RemoveOnDownListeners(ListenerId id) { Remove(_onDownListeners, id); }
void MyButton::RemoveOnEnterListeners(ListenerId id) { Remove(_onEnterListeners, id); }
void MyButton::RemoveOnExitListeners(ListenerId id) { Remove(_onExitListeners, id); }

void MyButton::RemoveOnClickAllListeners() { _onClickListeners.clear(); }
void MyButton::RemoveOnUpAllListeners() { _onUpListeners.clear(); }
void MyButton::RemoveOnDownAllListeners() { _onDownListeners.clear(); }
void MyButton::RemoveOnEnterAllListeners() { _onEnterListeners.clear(); }
void MyButton::RemoveOnExitAllListeners() { _onExitListeners.clear(); }

void MyButton::RemoveAllListeners() {
    RemoveOnClickAllListeners();
    RemoveOnUpAllListeners();
    RemoveOnDownAllListeners();
    RemoveOnEnterAllListeners();
    RemoveOnExitAllListeners();
}

engine::Button* MyButton::GetButton() const {
    // An empty handle is looked up again on each call, so this also works before OnCreate has run.
    if (!_button) _button = Owner().GetComponent<engine::Button>();
    return _button.Get();
}

void MyButton::OnPointerClick(engine::PointerEventData&) { Dispatch(&MyButton::_onClickListeners); }
void MyButton::OnPointerUp(engine::PointerEventData&) { Dispatch(&MyButton::_onUpListeners); }
void MyButton::OnPointerDown(engine::PointerEventData&) { Dispatch(&MyButton::_onDownListeners); }
void MyButton::OnPointerEnter(engine::PointerEventData&) { Dispatch(&MyButton::_onEnterListeners); }
void MyButton::OnPointerExit(engine::PointerEventData&) { Dispatch(&MyButton::_onExitListeners); }

void MyButton::OnCreate() {
    _button = Owner().GetComponent<engine::Button>();
    _text = Owner().GetComponentInChildren<engine::TextLabel>(true);
}

void MyButton::OnDestroy() { RemoveAllListeners(); }

// One counter serves all five lists and ids are not handed out again, so an id from one list
// matches nothing in another.
MyButton::ListenerId MyButton::Add(List& list, Action action) {
    ListenerId id = _nextId++;
    // Shared ownership lets a dispatch copy the list without copying the actions, and keeps a
    // running action alive after its entry is erased.
    list.push_back({id, std::make_shared<Action>(std::move(action))});
    return id;
}

void MyButton::Remove(List& list, ListenerId id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Entry& entry) { return entry.id == id; });
    if (it != list.end()) list.erase(it);
}

void MyButton::Dispatch(List MyButton::*list) {
    // Checked once per notification: a listener that disables the button does not stop the
    // remaining ones in this round.
    if (!IsEnabled()) return;
    // The listeners run from a copy, so they may change any list (or destroy the
    // button); each is called only while its entry is still listed.
    const List snapshot = this->*list;
    // Becomes empty if a listener destroys the button, and is tested before each pass touches the
    // member list again.
    engine::Handle<MyButton> self(this);
    for (const Entry& entry : snapshot) {
        if (!self) return;
        const List& now = this->*list;
        // With entries 1, 2 and 3, if 1 removes 2 and adds 4, then 2 fails this test, 3 still
        // runs, and 4 is not in the copy.
        bool listed = std::any_of(now.begin(), now.end(), [&](const Entry& e) { return e.id == entry.id; });
        // Calling an empty std::function would throw and end the round, so empty actions are
        // skipped.
        if (!listed || !*entry.action) continue;
        (*entry.action)();
    }
}

engine::TextLabel* MyButton::Label() const {
    if (!_text) _text = Owner().GetComponentInChildren<engine::TextLabel>(true);
    return _text.Get();
}
