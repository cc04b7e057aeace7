/*
 * Checks a cache of rendered text labels by counting renders and comparing texture pointers. A
 * repeat request must return the same shared texture without a new render, while a limit on
 * entries and one on bytes push old labels out. Each test builds its own cache on the fixture's
 * renderer, so the counts start from zero.
 */
#include <gtest/gtest.h>

#include "engine/render/text_cache.h"
#include "tests/engine/render/headless_window.h"

namespace engine {
namespace {

class TextCacheTest : public test::HeadlessWindowTest {
protected:
    void SetUp() override {
        HeadlessWindowTest::SetUp();
        _face = FontFace::Load(test::AssetsFolder() / "fonts" / "DejaVuSans.ttf");
    }

    std::shared_ptr<FontFace> _face;
};

TEST_F(TextCacheTest, UnchangedLabelIsNotRenderedAgain) {
    TextCache cache(GetRenderer());
    Font& font = _face->AtSize(18);
    auto first = cache.Get(font, "Счёт: 100", Color32::White());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Size(), font.Measure("Счёт: 100"));
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(cache.Get(font, "Счёт: 100", Color32::White()), first);
    EXPECT_EQ(cache.Renders(), 1u);
}

TEST_F(TextCacheTest, EveryKeyPartMakesItsOwnEntry) {
    TextCache cache(GetRenderer());
    Font& font = _face->AtSize(18);
    auto base = cache.Get(font, "label", Color32::White(), 0, TextAlign::Left);
    const std::shared_ptr<const Texture> variants[] = {
        cache.Get(_face->AtSize(19), "label", Color32::White(), 0, TextAlign::Left),
        cache.Get(font, "label!", Color32::White(), 0, TextAlign::Left),
        cache.Get(font, "label", Color32{255, 255, 255, 254}, 0, TextAlign::Left),
        cache.Get(font, "label", Color32::White(), 300, TextAlign::Left),
        cache.Get(font, "label", Color32::White(), 0, TextAlign::Right),
    };
    // Base and variants are all held here, so no address can be reused and equal pointers would
    // mean one shared entry.
    for (const auto& variant : variants) EXPECT_NE(variant, base);
    EXPECT_EQ(cache.Renders(), 6u);
    EXPECT_EQ(cache.Count(), 6u);
}

TEST_F(TextCacheTest, LeastRecentlyUsedGoesFirstAndHeldTexturesStayValid) {
    TextCache cache(GetRenderer(), 3);
    Font& font = _face->AtSize(18);
    auto held = cache.Get(font, "a", Color32::White());
    cache.Get(font, "b", Color32::White());
    cache.Get(font, "c", Color32::White());
    cache.Get(font, "a", Color32::White());  // "b" is now the oldest
    // The cache holds three entries, so this fourth render pushes out "b".
    cache.Get(font, "d", Color32::White());
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Renders(), 4u);
    // Hits on "a" and "c" show that both survived. The request for "b" has to come last, since
    // rendering it pushes out another entry.
    cache.Get(font, "a", Color32::White());
    cache.Get(font, "c", Color32::White());
    EXPECT_EQ(cache.Renders(), 4u);
    cache.Get(font, "b", Color32::White());
    EXPECT_EQ(cache.Renders(), 5u);

    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    // The shared pointer keeps the texture alive after the cache has let go of it.
    ASSERT_NE(held->Native(), nullptr);
    GetRenderer().DrawTexture(*held, RectF{0, 0, 10, 10});
}

TEST_F(TextCacheTest, ByteBudgetBoundsTheCache) {
    Font& font = _face->AtSize(18);
    // Four bytes per pixel, so the budget below is about three labels' worth of pixels.
    const size_t oneLabel = size_t(font.Measure("wide label 0").x) * size_t(font.Height()) * 4;
    TextCache cache(GetRenderer(), 100, oneLabel * 3);
    for (int i = 0; i < 10; ++i) cache.Get(font, "wide label " + std::to_string(i), Color32::White());
    EXPECT_LE(cache.Bytes(), oneLabel * 3 + oneLabel / 2);
    EXPECT_LE(cache.Count(), 4u);
    EXPECT_GE(cache.Count(), 2u);
}

// Blank text yields null, so a caller has to check before drawing.
TEST_F(TextCacheTest, BlankTextGivesNoTexture) {
    TextCache cache(GetRenderer());
    EXPECT_EQ(cache.Get(_face->AtSize(18), "", Color32::White()), nullptr);
    EXPECT_EQ(cache.Get(_face->AtSize(18), "\n", Color32::White()), nullptr);
}

}  // namespace
}  // namespace engine
