// A shop folder with damaged templates: each damaged item is left out alone, with
// a warning naming it, and every sound item is still sold at its own price.

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "engine/core/assets.h"
#include "gameplay/shop/shop_types.h"
#include "tests/foundation/log_capture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Points the asset root at a temporary folder for the length of a test, so that BuildCatalogue
// finds just the templates the test has written.
class ShopCatalogueDamageTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterShopTypes();
        // Has to be read before SetRoot, because afterwards Root would give the temporary folder
        // and TearDown could not restore the real one.
        _root = engine::Assets::Root();
        engine::Assets::SetRoot(_assets.Str());
    }
    void TearDown() override {
        engine::Assets::SetRoot(_root);
        EngineTest::TearDown();
    }

    // The price is pasted into the JSON as raw text, without quotes. "40" thus becomes the number
    // 40, and a caller can equally pass a number too large for the field or a run of brackets.
    void WriteItem(const std::string& name, const std::string& price) {
        _assets.Write("Shop/" + name + ".template.json",
                      R"({"object":{"name":")" + name +
                          R"(","components":[{"type":"BaseShopElement","fields":{"_price":)" + price + "}}]}}");
    }

    enginetest::TempFolder _assets;
    std::string _root;
};

TEST_F(ShopCatalogueDamageTest, EachDamagedItemIsLeftOutAlone) {
    WriteItem("Box", "40");
    WriteItem("Crate", "250");
    const std::string whole = R"({"object":{"name":"Cut","components":[{"type":"BaseShopElement"}]}})";
    _assets.Write("Shop/Cut.template.json", whole.substr(0, whole.size() / 2));  // truncated
    // The value is 2^32 - 800, so cutting it down to a signed 32-bit integer would give -800. It
    // must be refused by range before such a conversion.
    WriteItem("Wrapped", "4294966496");                                          // was sold at -800
    // The brackets balance, so the text is well-formed JSON and depth is the one thing wrong with
    // it.
    std::string deep(100'000, '[');
    deep += std::string(100'000, ']');
    WriteItem("Deep", deep);                                                     // crashed every start

    foundationtest::LogCapture log;
    ShopCatalogue catalogue;
    App::BuildCatalogue("Shop/", catalogue);
    ASSERT_EQ(catalogue.Count(), 2);
    EXPECT_EQ(catalogue.Items()[0], (ShopCatalogue::Entry{"Box", 40}));
    EXPECT_EQ(catalogue.Items()[1], (ShopCatalogue::Entry{"Crate", 250}));
    for (const char* name : {"Cut", "Wrapped", "Deep"}) {
        const std::string named = std::string("template 'Shop/") + name + "'";
        // The two levels are added because the damage is reported at different ones: a number out
        // of range as a warning, nesting too deep as an error. The sum of 1 also rules out
        // reporting an item twice.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, named) + log.Count(engine::LogLevel::Error, named), 1) << name;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the number 4294966496 is outside"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "field '_price' is nested more than 32 deep"), 1);
}

}  // namespace
