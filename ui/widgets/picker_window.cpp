/*
 * Opens, fills and closes a catalogue picker built from a template. Create only instantiates it,
 * so Init must run before the first Show to record the resting place and make the tiles that later
 * openings reuse. Show maps the catalogue to a look, refills the tiles, then tweens the window out
 * of the tapped point; a tile's click comes back through PerformElementClick and leaves as
 * ElementClick. _isVisible gates Show and Hide, while _closing ties a delayed FinishHide to the
 * closing that started it.
 */
#include "ui/widgets/picker_window.h"

#include <filesystem>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/player/shop_catalogue.h"
#include "ui/tween/tl.h"

namespace {

// What one catalogue looks like in the window. The catalogues are the ones App reaches
// as App::Properties, App::Vehicles and App::Dolls.
struct CatalogueLook {
    engine::Color header;
    const char* titleKey;
    const ShopCatalogue* catalogue;
    const char* iconFolder;
};

// A value outside the three cases returns false with look untouched; Show then skips the refill
// but still opens, with the tiles as they were.
bool LookOf(WindowType type, CatalogueLook& look) {
    switch (type) {
        case WindowType::Doll:
            look = {{0.2f, 0.4f, 0.4f, 1}, "CHARACTER SELECT", &ShopCatalogues::Dolls(), "DollIcons/"};
            return true;
        case WindowType::Vehicles:
            look = {{0.2f, 0.4f, 0.2f, 1}, "VEHICLE SELECT", &ShopCatalogues::Vehicles(), "VehicleIcons/"};
            return true;
        case WindowType::Props:
            look = {{0.4f, 0.4f, 0.2f, 1}, "PROPS SELECT", &ShopCatalogues::Properties(), "PropIcons/"};
            return true;
    }
    return false;
}

// An icon is optional: a missing one leaves the tile without a picture, unlogged.
std::shared_ptr<engine::Sprite> LoadIcon(const std::string& path) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so that too
    // ends as a tile without a picture.
    if (!std::filesystem::exists(std::filesystem::path(engine::Assets::Root()) / (path + ".png"), error)) return nullptr;
    return engine::Sprite::Load(path);
}

}  // namespace

Window* Window::Create(engine::GameObject* parent) {
    std::shared_ptr<const engine::Template> tmpl = engine::Assets::LoadTemplate(TemplatePath);
    if (!tmpl) return nullptr;
    engine::GameObject* root = engine::Instantiate(*tmpl, parent);
    return root ? root->GetComponentInChildren<Window>(true) : nullptr;
}

void Window::Init(int maxElementsCount) {
    // A window made this frame is not laid out yet; place it first, so the resting
    // place recorded here is where the canvas puts it.
    if (auto* canvas = Owner().GetComponentInParent<engine::Canvas>(true)) canvas->UpdatePlacement();
    _startPosition = GetTransform().Position();
    if (_black) _blackColor = _black->Tint;
    if (_closeButton) _closeClick = _closeButton->OnClick.Add([this] { Hide(); });
    _elements.clear();
    if (_elementTemplate) {
        engine::GameObject* parent = _content ? &_content->Owner() : &Owner();
        for (int i = 0; i < maxElementsCount; ++i) {
            engine::GameObject* copy = engine::Instantiate(_elementTemplate->Owner(), parent);
            copy->SetActive(true);
            copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
            _elements.emplace_back(copy->GetComponent<ScrollElement>());
        }
    }
    Owner().SetActive(false);
}

void Window::Show(WindowType type, glm::vec2 initPosition) {
    if (_isVisible) return;
    CatalogueLook look;
    if (LookOf(type, look)) {
        if (_headerPanel) _headerPanel->Tint = look.header;
        if (_title) _title->Text = Sl::GetValue(look.titleKey, SLTextCase::Original);
        std::shared_ptr<const PlayerData> player = BaseGameData<PlayerData>::Cached();
        const auto& items = look.catalogue->Items();
        // Tiles are matched to items by index. With 10 tiles and 7 items, tiles 7 to 9 are hidden;
        // with 12 items the last two get no tile, so the count given to Init must cover the
        // largest catalogue.
        for (size_t i = 0; i < _elements.size(); ++i) {
            ScrollElement* element = _elements[i].Get();
            if (!element) continue;
            if (i >= items.size()) {
                element->Owner().SetActive(false);
                continue;
            }
            element->Owner().SetActive(true);
            const auto& [name, price] = items[i];
            // Without a cached player record both flags are false, which the tile's Init turns
            // into locked and unaffordable. Coins equal to the price are enough.
            const bool bought = player && player->GetItemBuyStatus(name);
            const bool enough = player && player->Coins() >= price;
            element->Init(this, LoadIcon(look.iconFolder + name), name, price, bought, enough);
        }
    }
    _type = type;
    _initPosition = initPosition;
    _isVisible = true;

    // A closing still running is cancelled without its completion, so it cannot
    // deactivate the window this opening shows.
    ++_closing;
    engine::Tweens::Kill(&Owner());
    if (_black) engine::Tweens::Kill(_black.Get());

    Owner().SetActive(true);
    // A cancelled closing may have left the window partway, so the resting pose is restored before
    // the From tweens, which start at the given value and end at the current one.
    GetTransform().SetPosition(_startPosition);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::Move(&Owner(), glm::vec3(initPosition, 0.0f), _showTime).SetEase(_showType).From();
    // While the window grows, each update stops leftover scrolling and holds the list at
    // normalized position 1, so a reopened picker does not keep its old scroll offset.
    engine::Tweens::Scale(&Owner(), 0.0f, _showTime)
        .SetEase(_showType)
        .OnUpdate([scroll = _scrollRect] {
            if (!scroll) return;
            scroll->StopMovement();
            scroll->SetVerticalNormalizedPosition(1.0f);
        })
        .From();
    if (_black) {
        _black->Owner().SetActive(true);
        _black->Tint = TL::SetAlpha(_blackColor, 0.0f);
        engine::Tweens::Fade(_black.Get(), _blackColor.a, _showTime).SetEase(engine::Ease::Linear);
    }
}

void Window::Hide() {
    // An opening still running refuses the close, so with the default _showTime a tap on the close
    // button in the first 0.25 seconds does nothing.
    if (!_isVisible || engine::Tweens::IsTweening(&Owner())) return;
    _isVisible = false;
    // If this closing is number 1 and a Show follows, _closing becomes 2 and a completion carrying
    // 1 is dropped by FinishHide.
    const unsigned closing = ++_closing;
    engine::Tweens::Move(&Owner(), glm::vec3(_initPosition, 0.0f), _hideTime).SetEase(_hideType);
    engine::Tween scale = engine::Tweens::Scale(&Owner(), 0.0f, _hideTime).SetEase(_hideType);
    if (_black) engine::Tweens::Fade(_black.Get(), 0.0f, _hideTime).SetEase(engine::Ease::Linear);
    // No tween to wait for means the closing is over now.
    if (scale.IsAlive()) {
        TL::OnComplete(scale, [self = engine::Handle<Window>(this), closing] {
            if (self) self->FinishHide(closing);
        });
    } else {
        FinishHide(closing);
    }
}

void Window::PerformElementClick(ScrollElement* element) { ElementClick.Invoke(_type, element); }

// The click handler captures this, so it must not outlive the window.
void Window::OnDestroy() { _closeClick.Remove(); }

void Window::FinishHide(unsigned closing) {
    if (closing != _closing || _isVisible) return;
    Owner().SetActive(false);
    if (_black) _black->Owner().SetActive(false);
}
