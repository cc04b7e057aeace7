/*
 * Writes three templates into a temporary asset folder, builds a shop catalogue from it and checks
 * names, prices and order. The point is that an item is recognised through the registered base of
 * its component type, so a Sled counts as a shop element although its template never says
 * BaseShopElement. The fixture therefore registers the types before a template is read. It also
 * swaps the asset root and clears the asset cache on the way in and out, since both are shared by
 * the whole process.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/core/assets.h"
#include "engine/core/reflection.h"
#include "gameplay/shop/base_shop_element.h"
#include "gameplay/shop/shop_types.h"
#include "tests/foundation/log_capture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Stands for the real items (dolls, vehicles, levels, props): each is its own type
// derived from BaseShopElement, and none is named BaseShopElement in its template.
struct Sled : BaseShopElement {
    // A field of the derived type's own, so that one template can set it next to the inherited
    // _price.
    float Grip = 1.0f;
};

class ShopCatalogueTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterShopTypes();
        // Base links Sled to BaseShopElement in the reflection data, and the catalogue search
        // depends on that link. The registration follows RegisterShopTypes, which brings in the
        // shop's own types.
        engine::Types::Register<Sled>("Sled").Base<BaseShopElement>().Field("Grip", &Sled::Grip);
        _root = engine::Assets::Root();
        engine::Assets::SetRoot(_assets.Str());
        // Changing the root does not by itself rule out templates cached earlier under the same
        // path, so the cache is emptied after each change of root.
        engine::Assets::ClearCache();
    }
    void TearDown() override {
        engine::Assets::SetRoot(_root);
        engine::Assets::ClearCache();
        EngineTest::TearDown();
    }
    enginetest::TempFolder _assets;
    std::string _root;
};

TEST_F(ShopCatalogueTest, FindsItemsOfTypesDerivedFromTheShopElement) {
    foundationtest::LogCapture log;
    // The three items differ in how they get a price: Red Sled sets the inherited field, Old Sled
    // has no fields at all, and Crate uses the base type directly.
    _assets.Write("Shop/Red Sled.template.json",
                  R"({"object":{"name":"Red Sled","components":[{"type":"Sled","fields":{"_price":250,"Grip":2}}]}})");
    _assets.Write("Shop/Old Sled.template.json", R"({"object":{"name":"Old Sled","components":[{"type":"Sled"}]}})");
    _assets.Write("Shop/Crate.template.json",
                  R"({"object":{"name":"Crate","components":[{"type":"BaseShopElement","fields":{"_price":40}}]}})");
    ShopCatalogue catalogue;
    App::BuildCatalogue("Shop/", catalogue);
    ASSERT_EQ(catalogue.Count(), 3);
    // The entries come in order of price: 40, 250, 1000. By name, Old Sled would stand before Red
    // Sled.
    EXPECT_EQ(catalogue.Items()[0], (ShopCatalogue::Entry{"Crate", 40}));
    EXPECT_EQ(catalogue.Items()[1], (ShopCatalogue::Entry{"Red Sled", 250}));
    EXPECT_EQ(catalogue.Items()[2], (ShopCatalogue::Entry{"Old Sled", 1000}));  // the inherited default
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no BaseShopElement"), 0);
}

}  // namespace
