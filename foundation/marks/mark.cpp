/*
 * Keeps a badge in step with one name's mark count. Renaming, enabling and matching change events
 * lead to Check, which compares the registry's count with the last one shown and calls Changed
 * only on a difference.
 */
#include "foundation/marks/mark.h"

#include "foundation/i_text_label.h"
#include "foundation/marks/marks_manager.h"

void Mark::SetMarkName(std::string name) {
    _name = std::move(name);
    Check();
}

void Mark::Check() {
    int count = MarksManager::GetMarkCount(_name);
    if (count == _checkedCount) return;
    _checkedCount = count;
    Changed(count);
}

void Mark::Clear() {
    if (_checkedCount > 0) MarksManager::ClearMark(_name);
}

void Mark::OnCreate() {
    engine::Handle<Mark> self(this);
    _subscription = MarksManager::MarkChanged().Add([self](const std::string& name, int) {
        if (Mark* mark = self.Get(); mark && name == mark->_name) mark->Check();
    });
    // Check skips Changed while the count is still the initial 0, so the badge has to be hidden
    // here.
    if (auto* badge = _mark.Get()) badge->SetActive(false);
}

void Mark::OnEnable() { Check(); }

void Mark::OnDestroy() { _subscription.Remove(); }

void Mark::Changed(int count) {
    if (auto* badge = _mark.Get()) badge->SetActive(count > 0);
    if (auto* label = dynamic_cast<ITextLabel*>(_markCount.Get())) label->SetText(std::to_string(count));
}
