#pragma once
// The level selection of the menu: a row of level tiles, cheapest first, and the coin
// counter; a locked level the player can pay for is offered for sale.

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/screens/my_screen.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/scroll_element.h"

/// The tiles of the built-in levels, in the order of App::Levels, followed by a
/// "coming soon" element.
class LevelSelectPanel : public engine::Component, public IClickPerformable {
public:
    /// Builds the tiles from App::Levels and the player's record.
    void Init();
    /// Colours every tile's price by whether the player can pay it now.
    void UpdateElements();
    /// A tile was clicked: raises ElementClick.
    void PerformElementClick(ScrollElement* element) override;
    /// The tiles, in catalogue order.
    const std::vector<engine::Handle<ScrollElement>>& Elements() const { return _elements; }
    /// Raised with the clicked tile.
    engine::Event<ScrollElement*> ElementClick;

    /// The template of one tile.
    engine::Handle<ScrollElement> _elementTemplate;
    /// The scrolled content that holds the tiles.
    engine::Handle<engine::RectTransform> _content;
    /// Placed after the last tile.
    engine::Handle<engine::RectTransform> _comingSoon;

private:
    std::vector<engine::Handle<ScrollElement>> _elements;
};

/// A level tile that draws nothing while it lies off screen.
class LevelScrollElement : public ScrollElement {
public:
    /// Everything the tile draws.
    engine::Handle<engine::GameObject> _content;

protected:
    void OnFrame() override;
};

/// The screen. Purchases read the coins of the player's record at the moment of the
/// purchase and take them and grant the level in one save.
class LevelsScreen : public MyScreen {
public:
    /// The coins the counter shows (its target value).
    int Coins() const;
    /// Counts the counter to `coins` and saves them in the player's record.
    void SetCoins(int coins);
    /// The tile handler: starts a bought level, offers a locked one the player can pay.
    void LevelSelectPanelOnElementClick(ScrollElement* element);
    /// Buys the tile's level if the record's coins still pay for it; true when bought.
    bool BuyLevel(ScrollElement& element);
    /// The tile list.
    LevelSelectPanel* Panel() const { return _levelSelectPanel.Get(); }

    engine::Handle<LevelSelectPanel> _levelSelectPanel;
    engine::Handle<DynamicText> _coinsText;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Subscription _elementClick;
};
