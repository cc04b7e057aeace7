#pragma once
// The badge that shows one mark name's count.

#include <string>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

/// Shows a badge object while its name's mark count is above 0, with the count on an
/// optional text label; follows MarksManager::MarkChanged and catches up when enabled.
class Mark : public engine::Component {
public:
    /// The name whose count it shows. (Not Name(): that is the object's name.)
    const std::string& MarkName() const { return _name; }
    /// Stores the name, then Check().
    void SetMarkName(std::string name);
    /// Re-reads the name's count; when it differs from CheckedCount, stores it and calls Changed.
    void Check();
    /// Clears the name's mark in the registry when this badge has shown a count.
    void Clear();
    /// The count last shown.
    int CheckedCount() const { return _checkedCount; }
    /// CheckedCount above 0.
    bool IsChecked() const { return _checkedCount > 0; }

    /// Sets the badge object (scene data sets it as "_mark").
    void SetBadge(engine::GameObject* badge) { _mark = badge; }
    /// Sets the count label, a component implementing ITextLabel (scene data: "_markCount").
    void SetCountLabel(engine::Component* label) { _markCount = label; }

protected:
    /// Subscribes to MarkChanged and hides the badge.
    void OnCreate() override;
    /// Check().
    void OnEnable() override;
    /// Unsubscribes.
    void OnDestroy() override;
    /// Shows the badge for a count above 0, hides it otherwise, and writes the count label.
    virtual void Changed(int count);

private:
    friend void RegisterFoundationTypes();

    std::string _name;
    engine::Handle<engine::GameObject> _mark;
    engine::Handle<engine::Component> _markCount;
    int _checkedCount = 0;
    engine::Subscription _subscription;
};
