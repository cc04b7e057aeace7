#pragma once
// The picker the run scene opens to choose a prop, a vehicle or a doll.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "ui/widgets/scroll_element.h"

/// The catalogue a picker shows.
enum class WindowType : int {
    Props = 0,
    Vehicles = 1,
    Doll = 2,
};

/// A panel with a coloured header, a title, a scrolled list of tiles and a close button
/// in front of a dark backdrop. It flies and grows out of the tapped point on Show and
/// back into it on Hide, on game time. A tapped tile is reported through ElementClick
/// with the catalogue shown; the window buys and selects nothing itself.
///
/// A Show while the window is still closing cancels the closing: its tweens are
/// stopped without their completion, so the window opens and stays usable.
class Window : public engine::Component, public IClickPerformable {
public:
    /// The resource path of the picker's template (its tile is "UI/Tile").
    static constexpr const char* TemplatePath = "UI/PickerWindow";
    /// A live copy of the picker's template under `parent` (its own canvas when null),
    /// not yet set up: the caller runs Init. Null when the template is missing.
    static Window* Create(engine::GameObject* parent = nullptr);

    /// Raised for a tapped tile with the catalogue of the Show that filled the tiles.
    engine::Event<WindowType, ScrollElement*> ElementClick;

    /// One-time set-up: records the resting position and the backdrop's colour, wires
    /// the close button, makes `maxElementsCount` tiles and deactivates the window.
    void Init(int maxElementsCount);
    /// Fills the tiles from the catalogue (cheapest first, locked and affordable from
    /// the player's record) and opens from `initPosition` (world space). Ignored while
    /// visible.
    void Show(WindowType type, glm::vec2 initPosition);
    /// Closes towards the last origin point; refused while not visible or while the
    /// opening still runs.
    void Hide();
    /// From an accepted Show until an accepted Hide.
    bool IsVisible() const { return _isVisible; }
    /// The catalogue shown last.
    WindowType Type() const { return _type; }
    /// The tiles made by Init.
    const std::vector<engine::Handle<ScrollElement>>& Elements() const { return _elements; }

    void PerformElementClick(ScrollElement* element) override;

protected:
    void OnDestroy() override;

private:
    friend void RegisterUiToolkitTypes();
    /// Deactivates window and backdrop at the end of the closing it belongs to.
    void FinishHide(unsigned closing);

    glm::vec3 _startPosition{0.0f};
    glm::vec2 _initPosition{0.0f};
    engine::Color _blackColor{0, 0, 0, 0.7f};
    std::vector<engine::Handle<ScrollElement>> _elements;
    WindowType _type = WindowType::Props;
    engine::Handle<ScrollElement> _elementTemplate;
    engine::Handle<engine::UiImage> _headerPanel;
    engine::Handle<engine::TextLabel> _title;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::ScrollView> _scrollRect;
    engine::Handle<engine::RectTransform> _content;
    engine::Handle<engine::UiImage> _black;
    float _showTime = 0.25f;
    engine::Ease _showType = engine::Ease::OutBack;
    float _hideTime = 0.25f;
    engine::Ease _hideType = engine::Ease::OutExpo;
    bool _isVisible = false;
    unsigned _closing = 0;  // counts closings, so a stale completion changes nothing
    engine::Subscription _closeClick;
};
