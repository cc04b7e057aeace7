#pragma once
// What the tween trigger component needs of an interactive widget.

/// An interactive widget (button, toggle, ...). The interface's widgets implement it
/// next to engine::Component, so components find it with GetComponent<ISelectable>().
class ISelectable {
public:
    virtual ~ISelectable() = default;
    /// Whether the widget accepts input now, by the widget system's own test.
    virtual bool IsInteractable() const = 0;
};
