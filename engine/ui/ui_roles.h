#pragma once
// What the interface's walks need to know of a component, found once per type: the
// walks visit every component of every element several times a frame, and asking
// each one with dynamic_cast costs more than the drawing of small widgets.

#include <cstdint>

namespace engine {

class Component;

/// The parts a component plays in the interface, as bits.
enum UiRole : uint32_t {
    UiRoleRect = 1u << 0,    ///< a RectTransform
    UiRoleGraphic = 1u << 1, ///< a Graphic (and so a UiDrawer)
    UiRoleDrawer = 1u << 2,  ///< a UiDrawer of any kind
    UiRoleGroup = 1u << 3,   ///< a CanvasGroup
    UiRoleMask = 1u << 4,    ///< a RectMask
    UiRoleLayout = 1u << 5,  ///< a LayoutGroup
};

/// The roles of the component's type.
uint32_t UiRolesOf(const Component& component);

}  // namespace engine
