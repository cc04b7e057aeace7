/*
 * Loads a real font file and checks what its sized fonts measure, break into lines and draw. A
 * face hands out one Font per size through AtSize, and the tests hold three views of the same text
 * against each other: the lines from Layout, the size from Measure and the pixels from Render. No
 * stored pictures are compared; ink is counted or located through the alpha channel. The load
 * failures at the end need no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/render/font.h"
#include "tests/engine/render/headless_window.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { _face = FontFace::Load(test::AssetsFolder() / "fonts" / "DejaVuSans.ttf"); }

    // Keeps the face alive while the test bodies use plain Font references taken from it.
    std::shared_ptr<FontFace> _face;
};

// Columns of the image that have any ink, as [first, last]; {-1, -1} when blank.
std::pair<int, int> InkColumns(const Image& image, int top, int bottom) {
    // -1 means no ink yet. Columns are visited left to right, so ink in columns 3, 4 and 9 gives
    // {3, 9} and the gap is not reported.
    int first = -1, last = -1;
    for (int x = 0; x < image.Width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (image.GetPixel(x, y).a > 0) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(FontTest, CyrillicTextRendersInkInItsColour) {
    Font& font = _face->AtSize(24);
    for (char32_t c : std::u32string(U"ПриветЁё")) EXPECT_TRUE(font.HasGlyph(c)) << uint32_t(c);
    // A Chinese character this face lacks; without it, a HasGlyph that said yes to everything
    // would pass.
    EXPECT_FALSE(font.HasGlyph(U'\u4E2D'));

    const Color32 colour{200, 30, 40, 255};
    Image image = font.Render("Привет, мир", colour);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(glm::ivec2(image.Width(), image.Height()), font.Measure("Привет, мир"));
    int inked = 0, solid = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Color32 p = image.GetPixel(x, y);
            // Colour must hold even where alpha is 0, since coverage belongs in alpha alone. Both
            // alphas are forced to 255 here to take them out of the comparison.
            EXPECT_EQ((Color32{p.r, p.g, p.b, 255}), (Color32{colour.r, colour.g, colour.b, 255}));
            inked += p.a > 0;
            solid += p.a == 255;
        }
    EXPECT_GT(inked, 100);
    EXPECT_GT(solid, 20);
}

TEST_F(FontTest, SizesGiveTallerLines) {
    EXPECT_LT(_face->AtSize(12).Height(), _face->AtSize(48).Height());
    // Comparing addresses shows that asking twice for a size gives the same Font object, not an
    // equal copy.
    EXPECT_EQ(&_face->AtSize(12), &_face->AtSize(12));
    EXPECT_NE(_face->AtSize(12).Id(), _face->AtSize(48).Id());
    EXPECT_EQ(_face->AtSize(100000).Size(), Font::MaxSize);
}

TEST_F(FontTest, WrappingKeepsLinesWithinWidthAndLosesNoWords) {
    Font& font = _face->AtSize(20);
    const std::string text = "Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox";
    const int wrap = 160;
    std::vector<TextLine> lines = font.Layout(text, wrap);
    ASSERT_GT(lines.size(), 3u);
    std::string joined;
    for (const TextLine& line : lines) {
        EXPECT_LE(line.width, wrap) << line.text;
        EXPECT_EQ(line.width, font.LineWidth(line.text));
        EXPECT_FALSE(line.text.empty());
        // The space at a break belongs to neither line, so putting one back between lines must
        // rebuild the text.
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, text);
    glm::ivec2 size = font.Measure(text, wrap);
    // Line tops are LineSkip apart and the last line takes its full Height: four lines measure 3 *
    // LineSkip + Height.
    EXPECT_EQ(size.y, int(lines.size() - 1) * font.LineSkip() + font.Height());
}

TEST_F(FontTest, LineBreaksAndOverlongWords) {
    Font& font = _face->AtSize(20);
    struct Case {
        const char* text;
        int wrap;
        std::vector<std::string> lines;
    };
    // A wrap of 0 sets no width limit. "\r\n" is one break and leaves no '\r' behind, and empty
    // text still makes one empty line.
    const Case cases[] = {
        {"one\ntwo\r\n\nthree", 0, {"one", "two", "", "three"}},
        {"", 0, {""}},
        {"short", 1000, {"short"}},
        {"a   b", 1000, {"a   b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const TextLine& line : font.Layout(c.text, c.wrap)) got.push_back(line.text);
        EXPECT_EQ(got, c.lines) << c.text;
    }
    // A word wider than the wrap is cut between characters, never inside one.
    std::vector<TextLine> lines = font.Layout("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", 50);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const TextLine& line : lines) {
        EXPECT_LE(line.width, 50);
        // Joined without a space, because a cut inside a word drops nothing.
        joined += line.text;
    }
    EXPECT_EQ(joined, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
    // Narrower than one character still makes progress, one character a line.
    EXPECT_EQ(font.Layout("ЖЖЖ", 1).size(), 3u);
}

TEST_F(FontTest, AlignmentPlacesShortLine) {
    Font& font = _face->AtSize(20);
    const std::string text = "a much wider first line\nab";
    const int secondTop = font.LineSkip();
    const int secondBottom = secondTop + font.Height();
    struct Case {
        TextAlign align;
        const char* what;
    };
    for (Case c : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "centre"}, Case{TextAlign::Right, "right"}}) {
        Image image = font.Render(text, Color32::White(), 0, c.align);
        // InkColumns does not check its bottom row against the image, so it is clamped here.
        auto [first, last] = InkColumns(image, secondTop + 2, std::min(secondBottom, image.Height()));
        // A blank band gives first = -1, which would pass the "left" check below.
        ASSERT_GE(first, 0) << c.what;
        const int middle = (first + last) / 2;
        switch (c.align) {
            case TextAlign::Left: EXPECT_LT(first, 4) << c.what; break;
            case TextAlign::Center: EXPECT_NEAR(middle, image.Width() / 2, 4) << c.what; break;
            case TextAlign::Right: EXPECT_GT(last, image.Width() - 5) << c.what; break;
        }
    }
}

TEST_F(FontTest, BlankTextRendersEmptyImage) {
    Font& font = _face->AtSize(20);
    EXPECT_TRUE(font.Render("", Color32::White()).Empty());
    EXPECT_TRUE(font.Render("\n\n", Color32::White()).Empty());
    // Empty text has no width but still takes up the height of one line.
    EXPECT_EQ(font.Measure(""), glm::ivec2(0, font.Height()));
}

TEST(FontFaceLoad, MissingOrBrokenFontGivesFontError) {
    EXPECT_THROW(FontFace::Load("/nonexistent/font.ttf"), FontError);
    auto path = std::filesystem::temp_directory_path() /
                ("broken_font_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ttf");
    { std::ofstream(path) << std::string(4096, '\x01'); }
    // The stream closed at the end of its block, so the bytes are on disk and the error must come
    // from their content.
    EXPECT_THROW(FontFace::Load(path), FontError);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
