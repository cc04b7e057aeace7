#pragma once
// A row of check-box toggles working as tabs over a set of pages.

#include <functional>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/toggle.h"

/// Exactly one toggle below `_toggles` is on at a time and the page of `_tabs` at the
/// same position is shown; switching the selected toggle off switches it on again.
/// On a change of tab the old page is told before the new one. Set up on creation from
/// its scene fields; with fewer pages than toggles it logs an error and wires nothing.
class ToggleTabGroup : public engine::Component {
public:
    /// Told that a page was selected (true) or deselected (false).
    using TabChanged = std::function<void(engine::GameObject* page, bool selected)>;

    /// The selected toggle; -1 until the first selection.
    int SelectedIndex() const { return _selectedIndex; }
    /// The page callback; the default shows the page when selected and hides it when not.
    const TabChanged& OnTabChanged() const { return _onTabChanged; }
    /// Replaces the page callback (an empty one is ignored at calls).
    void SetOnTabChanged(TabChanged callback) { _onTabChanged = std::move(callback); }
    /// The pages in toggle order, as wired on creation.
    const std::vector<engine::Handle<engine::GameObject>>& Tabs() const { return _listTabs; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend void RegisterUiToolkitTypes();
    void HandleChange(int index, bool isOn);
    void Notify(int index, bool selected);

    engine::Handle<engine::GameObject> _toggles;
    engine::Handle<engine::GameObject> _tabs;
    int _startIndex = 0;
    int _selectedIndex = -1;
    TabChanged _onTabChanged = [](engine::GameObject* page, bool selected) {
        if (page) page->SetActive(selected);
    };
    std::vector<engine::Handle<engine::GameObject>> _listTabs;
    std::vector<engine::Handle<engine::Toggle>> _toggleList;
    std::vector<engine::Subscription> _subscriptions;
};
