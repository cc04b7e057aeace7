/*
 * Checks text with colour and size tags, first the parsing alone, then measuring, drawing and
 * caching. ParseRichText turns a string into runs that each carry their own text, colour and size;
 * MeasureRichText and RenderRichText take those runs with a face and must agree on the result. In
 * the cases here malformed tags raise no error but come out as visible text. Parsing needs neither
 * font nor window, so just the later tests use the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/rich_text.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "tests/engine/render/headless_window.h"

namespace engine {
namespace {

// Unlike any colour named in the tags, so text that fell back to the default can be told apart.
constexpr Color32 Base{10, 20, 30, 255};
constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Gold{0xCC, 0xAA, 0x00, 255};

// Flattens runs into one string so that a mismatch prints readably: {"b", Red, 20} becomes
// [b|255,0,0,255|20].
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& run : runs)
        out += "[" + run.text + "|" + std::to_string(run.color.r) + "," + std::to_string(run.color.g) + "," +
               std::to_string(run.color.b) + "," + std::to_string(run.color.a) + "|" + std::to_string(run.size) + "]";
    return out;
}

struct ParseCase {
    const char* what;
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichTextTest, TagsNestAndMalformedOnesShowAsText) {
    // A closing tag must match the innermost open one. In "<color=red><size=9>a</color></size>",
    // </color> meets an open size and stays text, </size> closes the size, and the colour, left
    // unclosed, is shown as text too. Neighbouring runs of equal colour and size merge, so "x" and
    // "y" in the doubly red case come out as "xy". In eight hex digits the last two are alpha.
    const ParseCase cases[] = {
        {"plain", "no tags at all", {{"no tags at all", Base, 20}}},
        {"named colour", "a <color=red>b</color> c", {{"a ", Base, 20}, {"b", Red, 20}, {" c", Base, 20}}},
        {"names ignore case", "<color=RED>b</color>", {{"b", Red, 20}}},
        {"six hex digits", "Earned <color=#CCAA00>250</color> coins",
         {{"Earned ", Base, 20}, {"250", Gold, 20}, {" coins", Base, 20}}},
        {"eight hex digits", "<color=#FF800080>x</color>", {{"x", Color32{255, 128, 0, 128}, 20}}},
        {"size", "<size=31>big</size>", {{"big", Base, 31}}},
        {"nested", "<color=red>E <size=12>(old)</size>!</color>",
         {{"E ", Red, 20}, {"(old)", Red, 12}, {"!", Red, 20}}},
        {"same colour nested twice", "<color=red><color=#FF0000>x</color>y</color>", {{"xy", Red, 20}}},
        {"unknown tag", "<b>bold</b>", {{"<b>bold</b>", Base, 20}}},
        {"unknown colour name", "<color=bogus>x</color>", {{"<color=bogus>x</color>", Base, 20}}},
        {"bad hex", "<color=#12345G>x</color>", {{"<color=#12345G>x</color>", Base, 20}}},
        {"hex of the wrong length", "<color=#12345>x</color>", {{"<color=#12345>x</color>", Base, 20}}},
        {"size not a number", "<size=big>x</size>", {{"<size=big>x</size>", Base, 20}}},
        {"size zero", "<size=0>x</size>", {{"<size=0>x</size>", Base, 20}}},
        {"never closed", "<color=red>open", {{"<color=red>open", Base, 20}}},
        {"closed but never opened", "x</color>y", {{"x</color>y", Base, 20}}},
        {"closed out of order", "<color=red><size=9>a</color></size>",
         {{"<color=red>", Base, 20}, {"a</color>", Base, 9}}},
        {"no closing bracket", "a <color=red b", {{"a <color=red b", Base, 20}}},
        {"bracket alone", "1 < 2 > 0", {{"1 < 2 > 0", Base, 20}}},
        {"tag inside a tag", "<color=<color=red>>x</color>", {{"<color=", Base, 20}, {">x", Red, 20}}},
        {"empty", "", {}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Describe(ParseRichText(c.text, Base, 20)), Describe(c.runs)) << c.what;
}

TEST(RichTextTest, SizesAreScaledAndClamped) {
    // The scale applies to sizes written in tags: 30 * 0.5 = 15.
    EXPECT_EQ(Describe(ParseRichText("<size=30>x</size>", Base, 20, 0.5f)), Describe({{"x", Base, 15}}));
    EXPECT_EQ(Describe(ParseRichText("<size=9999>x</size>", Base, 20)), Describe({{"x", Base, Font::MaxSize}}));
    // The default size is clamped as well, not just sizes from tags.
    EXPECT_EQ(Describe(ParseRichText("x", Base, 100000)), Describe({{"x", Base, Font::MaxSize}}));
}

TEST(RichTextTest, DeepNestingAndHugeInputStayBounded) {
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<size=10>";
    deep += "x";
    for (int i = 0; i < 200; ++i) deep += "</size>";
    const auto runs = ParseRichText(deep, Base, 20);
    std::string shown;
    for (const TextRun& run : runs) shown += run.text;
    // Tags beyond the depth limit stay as text; the ones within pair up.
    const size_t pairedTags = size_t(MaxRichTextDepth) * (std::string("<size=10>").size() + std::string("</size>").size());
    // An opening tag has 9 bytes and a closing one 7, so each level within the limit takes 16
    // bytes out of the shown text.
    EXPECT_EQ(shown.size(), deep.size() - pairedTags);

    // Every byte could start a tag, which is hard on the parser. Text past MaxTextBytes is cut
    // off, and what remains must all be shown.
    std::string huge(Font::MaxTextBytes * 4, '<');
    std::string total;
    for (const TextRun& run : ParseRichText(huge, Base, 20)) total += run.text;
    EXPECT_EQ(total.size(), Font::MaxTextBytes);
}

class RichTextRenderTest : public test::HeadlessWindowTest {
protected:
    void SetUp() override {
        // The base class makes the window here; the cache test needs its renderer.
        HeadlessWindowTest::SetUp();
        _face = FontFace::Load(test::AssetsFolder() / "fonts" / "DejaVuSans.ttf");
    }
    std::shared_ptr<FontFace> _face;
};

// Counts pixels of one colour with enough coverage to be seen.
int Count(const Image& image, Color32 color, int x0, int x1) {
    // Needs an exact colour match, which works because antialiasing changes alpha and not colour.
    // x1 is exclusive and must not pass the image's right edge.
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = x0; x < x1; ++x) {
            Color32 p = image.GetPixel(x, y);
            if (p.a > 128 && p.r == color.r && p.g == color.g && p.b == color.b) ++count;
        }
    return count;
}

TEST_F(RichTextRenderTest, RunsAreDrawnInTheirColoursAndSizes) {
    const auto runs = ParseRichText("Счёт <color=red>999</color> <size=40>Big</size>", Color32::White(), 20);
    const Image image = RenderRichText(*_face, runs);
    ASSERT_FALSE(image.Empty());
    // Measured with its trailing space, so the red run starts exactly at plainWidth.
    const int plainWidth = _face->AtSize(20).LineWidth("Счёт ");
    const int redWidth = _face->AtSize(20).LineWidth("999");
    EXPECT_EQ(Count(image, Red, 0, plainWidth), 0);
    EXPECT_GT(Count(image, Red, plainWidth, plainWidth + redWidth), 20);
    EXPECT_GT(Count(image, Color32::White(), 0, plainWidth), 20);
    // The line is as high as its biggest size, and everything sits on one baseline.
    EXPECT_EQ(image.Height(), _face->AtSize(40).Height());
    EXPECT_EQ(MeasureRichText(*_face, runs), glm::ivec2(image.Width(), image.Height()));
}

TEST_F(RichTextRenderTest, WrapsAcrossRunsWithinTheWidth) {
    const auto runs = ParseRichText("one <color=red>two three</color> four five six", Color32::White(), 20);
    Font& font = _face->AtSize(20);
    // Room for "one two three" and 2 pixels more, but not for " four", so the break falls where
    // the red run ends.
    const int wrap = font.LineWidth("one two three") + 2;
    const glm::ivec2 size = MeasureRichText(*_face, runs, wrap);
    EXPECT_LE(size.x, wrap);
    EXPECT_EQ(size.y, font.LineSkip() + font.Height());  // two lines
    // A word longer than the width is broken between characters.
    const auto longWord = ParseRichText("Превосходнейший", Color32::White(), 20);
    // 40 pixels cannot hold the word, and it has no space to break at, so more than one line's
    // height proves that it was cut.
    const glm::ivec2 broken = MeasureRichText(*_face, longWord, 40);
    EXPECT_LE(broken.x, 40);
    EXPECT_GT(broken.y, font.Height());
}

TEST_F(RichTextRenderTest, CacheKeepsRichTextApartFromPlainText) {
    TextCache cache(GetRenderer());
    auto plain = cache.Get(_face->AtSize(20), "<color=red>x</color>", Color32::White());
    auto rich = cache.GetRich(*_face, 20, "<color=red>x</color>", Color32::White());
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(rich, nullptr);
    EXPECT_NE(plain, rich);
    // The plain entry draws the tags as letters, the rich one just "x".
    EXPECT_LT(rich->Width(), plain->Width());
    EXPECT_EQ(cache.GetRich(*_face, 20, "<color=red>x</color>", Color32::White()), rich);
    // Differs from the earlier call in scale alone, so scale must be part of the cache key.
    EXPECT_NE(cache.GetRich(*_face, 20, "<color=red>x</color>", Color32::White(), 0, TextAlign::Left, 2.0f), rich);
    // One plain render and two rich ones; the repeated request in between came from the cache.
    EXPECT_EQ(cache.Renders(), 3u);
}

}  // namespace
}  // namespace engine
