/*
 * Answers which interface parts a component plays as a bit mask, casting only the first time a
 * concrete type is met and reading a table after that. The table is shared by all callers and has
 * no lock, so calls belong on one thread.
 */
#include "engine/ui/ui_roles.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

uint32_t UiRolesOf(const Component& component) {
    // Keyed by the type's identity: every type lives in the one program, so its
    // type_info has one address.
    static std::unordered_map<const std::type_info*, uint32_t> known;
    const std::type_info* type = &typeid(component);
    if (auto found = known.find(type); found != known.end()) return found->second;
    uint32_t roles = 0;
    // The tests are independent and their bits add up: a UiImage gets UiRoleGraphic and
    // UiRoleDrawer, 2 | 4 = 6.
    if (dynamic_cast<const RectTransform*>(&component)) roles |= UiRoleRect;
    if (dynamic_cast<const Graphic*>(&component)) roles |= UiRoleGraphic;
    if (dynamic_cast<const UiDrawer*>(&component)) roles |= UiRoleDrawer;
    if (dynamic_cast<const CanvasGroup*>(&component)) roles |= UiRoleGroup;
    if (dynamic_cast<const RectMask*>(&component)) roles |= UiRoleMask;
    if (dynamic_cast<const LayoutGroup*>(&component)) roles |= UiRoleLayout;
    known.emplace(type, roles);
    return roles;
}

}  // namespace engine
