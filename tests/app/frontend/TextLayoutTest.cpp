/*
 * Checks text layout against a made-up font whose measures are plain arithmetic, so each expected
 * break and position can be worked out by hand. A test builds a block of runs, hands it to the
 * layout with a box, a scale and the measuring function, and compares the pieces that come back.
 * No renderer or font file takes part.
 */
#include "app/frontend/TextLayout.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

// Every character is as wide as the font is big; lines are 1.25 sizes, ascent 1 size.
TextExtent FixedWidth(const std::string& text, int size, bool, bool) {
    return {static_cast<float>(text.size() * size), size * 1.25f, static_cast<float>(size)};
}

// The block's own rectangle starts at the origin, while the tests pass the box to lay out in
// separately; the expected positions follow that second box.
TextBlock Block(std::vector<TextRun> runs, HorizontalAlign h, VerticalAlign v, float width = 100) {
    return TextBlock{{0, 0, width, 100}, std::move(runs), h, v};
}

std::vector<std::string> Texts(const std::vector<TextPiece>& pieces) {
    std::vector<std::string> out;
    for (auto& p : pieces) out.push_back(p.text);
    return out;
}

TEST(TextLayout, WrapsAtSpacesAndKeepsLineBreaks) {
    // At 10 a character, "aaa bbb" is 70 wide and fits in 75, but adding " ccc" makes 110, so the
    // line breaks there.
    TextBlock block = Block({{"aaa bbb ccc\ndd", {}, 10}}, HorizontalAlign::Left, VerticalAlign::Top, 75);
    auto pieces = TextLayout::Layout(block, {0, 0, 75, 100}, 1, FixedWidth);
    EXPECT_EQ(Texts(pieces), (std::vector<std::string>{"aaa bbb", "ccc", "dd"}));
    EXPECT_FLOAT_EQ(pieces[1].y, 12.5f);
    EXPECT_FLOAT_EQ(pieces[2].y, 25);

    // Without wrapping, the 110 wide line runs past the box and only the line break splits the
    // text.
    block.wrap = false;
    EXPECT_EQ(Texts(TextLayout::Layout(block, {0, 0, 75, 100}, 1, FixedWidth)),
              (std::vector<std::string>{"aaa bbb ccc", "dd"}));
}

TEST(TextLayout, AlignsLinesInTheBox) {
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float x, y;
    };
    // "abcd" at size 10: 40 wide, 12.5 high, in a 100 x 100 box at (20, 30).
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 20, 30},
        {HorizontalAlign::Center, VerticalAlign::Middle, 50, 73.75f},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 80, 117.5f},
    };
    // Centred, x is 20 + (100 - 40) / 2 = 50 and y is 30 + (100 - 12.5) / 2 = 73.75; right and
    // bottom add the whole spare space instead of half.
    for (const Case& c : cases) {
        auto pieces =
            TextLayout::Layout(Block({{"abcd", {}, 10}}, c.h, c.v), {20, 30, 100, 100}, 1, FixedWidth);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_FLOAT_EQ(pieces[0].x, c.x);
        EXPECT_FLOAT_EQ(pieces[0].y, c.y);
    }
}

TEST(TextLayout, RunsKeepTheirLookAndShareABaseline) {
    engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    TextBlock block = Block({{"Coins: ", red, 10}, {"120", blue, 20, true}}, HorizontalAlign::Left,
                            VerticalAlign::Top, 400);
    // Scale 2 turns logical sizes 10 and 20 into 20 and 40 pixels.
    auto pieces = TextLayout::Layout(block, {0, 0, 400, 100}, 2, FixedWidth);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "Coins: ");
    EXPECT_EQ(pieces[0].sizePixels, 20);
    EXPECT_EQ(pieces[0].color, red);
    EXPECT_EQ(pieces[1].sizePixels, 40);
    EXPECT_TRUE(pieces[1].bold);
    // The second run starts where the first ends: 7 characters, the trailing space included, at 20
    // pixels each.
    EXPECT_FLOAT_EQ(pieces[1].x, 140);
    // Baselines meet at the larger ascent: 40 pixels down.
    EXPECT_FLOAT_EQ(pieces[0].y + 20, 40);
    EXPECT_FLOAT_EQ(pieces[1].y + 40, 40);
}

}  // namespace
}  // namespace frontend
