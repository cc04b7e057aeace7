#include "ui/widgets/toggle_tab_group.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/transform.h"

void ToggleTabGroup::OnCreate() {
    if (!_toggles) return;
    std::vector<engine::Toggle*> toggles = _toggles->GetComponentsInChildren<engine::Toggle>(true);
    if (toggles.empty()) return;
    const int count = static_cast<int>(toggles.size());
    const int pages = _tabs ? _tabs->GetTransform().ChildCount() : 0;
    if (pages < count) {
        engine::Log::Error("ToggleTabGroup: tabs count less than toggles count", this);
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Switched off without a notice: no handler is wired yet and nothing is selected.
        toggles[static_cast<size_t>(i)]->SetIsOn(false, false);
        engine::GameObject* page = &_tabs->GetTransform().GetChild(i)->Object();
        page->SetActive(false);
        _listTabs.emplace_back(page);
        _toggleList.emplace_back(toggles[static_cast<size_t>(i)]);
        _subscriptions.push_back(
            toggles[static_cast<size_t>(i)]->OnValueChanged.Add([this, i](bool isOn) { HandleChange(i, isOn); }));
    }
    // A scene may hold an index from before a toggle was removed; keep it in range.
    const int start = std::clamp(_startIndex, 0, count - 1);
    toggles[static_cast<size_t>(start)]->SetIsOn(true);
}

void ToggleTabGroup::OnDestroy() {
    for (auto& subscription : _subscriptions) subscription.Remove();
    _subscriptions.clear();
}

void ToggleTabGroup::HandleChange(int index, bool isOn) {
    if (index != _selectedIndex) {
        if (isOn) {
            const int previous = _selectedIndex;
            _selectedIndex = index;
            if (previous >= 0 && _toggleList[static_cast<size_t>(previous)]) {
                _toggleList[static_cast<size_t>(previous)]->SetIsOn(false);
            }
        }
        Notify(index, isOn);
    } else if (!isOn && _toggleList[static_cast<size_t>(index)]) {
        // The selected tab cannot be switched off.
        _toggleList[static_cast<size_t>(index)]->SetIsOn(true);
    }
}

void ToggleTabGroup::Notify(int index, bool selected) {
    if (!_onTabChanged) return;
    // A copy, so a callback that replaces the callback finishes safely.
    const TabChanged callback = _onTabChanged;
    callback(_listTabs[static_cast<size_t>(index)].Get(), selected);
}
