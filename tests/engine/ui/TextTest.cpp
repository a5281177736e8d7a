/*
 * Checks how marked-up text turns into coloured, styled runs and how those runs are laid out in a
 * box. The parsing tests call RichText directly and compare whole run lists. The layout tests put
 * a text element on a canvas, change its fields and ask for a fresh layout after each change, so
 * each expectation follows from the box size and the estimated character width. Both halves rest
 * on the same rule: tags that were understood take no room and show no text, while malformed ones
 * stay as ordinary characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace {

using engine::Color;
using engine::RichText;
using engine::TextAnchor;
using engine::TextRun;

constexpr Color kBase{0.2f, 0.2f, 0.2f, 1};
constexpr Color kRed{1, 0, 0, 1};
// The colour name green means half-strength green, 128 of 255, so a value of 1 here would not
// match the parsed tag.
constexpr Color kGreen{0, 128 / 255.f, 0, 1};
constexpr Color kGold{1, 0xCF / 255.f, 0, 1};

// One source string with both results expected of it: the runs from Parse, and the bare text from
// Strip, which has to agree with the runs joined together.
struct ParseCase {
    const char* source;
    const char* plain;
    std::vector<TextRun> runs;
};

TEST(RichTextParse, TagsBecomeRunsAndMalformedTagsStayText) {
    const ParseCase cases[] = {
        {"plain", "plain", {{"plain", kBase}}},
        {"limit <color=#FFCF00>full after 24 hours</color>, claim",
         "limit full after 24 hours, claim",
         {{"limit ", kBase}, {"full after 24 hours", kGold}, {", claim", kBase}}},
        {"<color=green>Click</color> on green", "Click on green", {{"Click", kGreen}, {" on green", kBase}}},
        {"<color=\"red\">x</color>", "x", {{"x", kRed}}},
        {"<b>bold <i>both</i></b> none",
         "bold both none",
         {{"bold ", kBase, true}, {"both", kBase, true, true}, {" none", kBase}}},
        {"<size=30>big</size>", "big", {{"big", kBase, false, false, 30}}},
        {"<color=red>never closed", "<color=red>never closed", {{"<color=red>never closed", kBase}}},
        {"<u>x</u>", "<u>x</u>", {{"<u>x</u>", kBase}}},
        {"<color=#12>x</color>", "<color=#12>x</color>", {{"<color=#12>x</color>", kBase}}},
        {"a</b>b < c", "a</b>b < c", {{"a</b>b < c", kBase}}},
        {"", "", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.source);
        // Runs are compared exactly, colours included, so the constants above use the same
        // division by 255 that a hex tag needs.
        EXPECT_EQ(RichText::Parse(c.source, kBase), c.runs);
        EXPECT_EQ(RichText::Strip(c.source), c.plain);
    }
}

TEST(RichTextParse, TagAlphaMultipliesTheTextAlpha) {
    auto runs = RichText::Parse("<color=#FF000080>half</color>", kBase.WithAlpha(0.5f));
    ASSERT_EQ(runs.size(), 1u);
    // 0x80 is 128, so the tag's alpha is 128 / 255 = 0.502, and times the text's own 0.5 it gives
    // about 0.251.
    EXPECT_NEAR(runs[0].color.a, 0x80 / 255.f * 0.5f, 1e-6);
    // A bad hex digit or an unknown name gives an empty optional rather than some fallback colour,
    // which lets a caller tell failure from black.
    EXPECT_FALSE(RichText::ParseColor("#GG0000").has_value());
    EXPECT_FALSE(RichText::ParseColor("chartreuse-ish").has_value());
}

class TextLayoutTest : public ::testing::Test {
  protected:
    uitest::UiWorld ui;

    // With the built-in estimate a size-20 character is 11 wide and a line 23 high.
    engine::Text* MakeText(const std::string& content, engine::Vector2 size) {
        auto* rt = uitest::UiWorld::Box("Text", &ui.root->gameObject(), {0, 0, size.x, size.y});
        auto* text = rt->gameObject().AddComponent<engine::Text>();
        text->text = content;
        text->fontSize = 20;
        return text;
    }
    // Joins the runs of each line and drops their styles, so wrapping can be compared as plain
    // strings.
    static std::vector<std::string> Lines(const engine::TextLayout& layout) {
        std::vector<std::string> out;
        for (auto& line : layout.lines) {
            std::string s;
            for (auto& run : line.runs) s += run.text;
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(TextLayoutTest, WrapsAtWordsThenCharactersAndAligns) {
    // Every number below is built on 11 units a character, so the test stops here if the estimate
    // differs.
    ASSERT_FLOAT_EQ(engine::TextMetrics::LineWidth("a", 20), 11);
    engine::Text* text = MakeText("hello world again", {110, 100});
    text->alignment = TextAnchor::MiddleCenter;
    auto layout = text->Layout();
    // The box holds 110 / 11 = 10 characters. "hello world" has 11 and needs 121, so each word
    // gets its own line.
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"hello", "world", "again"}));
    EXPECT_NEAR(layout.size.y, 69, 1e-3);
    // "hello" is 55 wide, leaving (110 - 55) / 2 = 27.5 on the left. Three lines are 69 high,
    // leaving (100 - 69) / 2 = 15.5 before the first, and the third starts 2 x 23 = 46 further on.
    EXPECT_NEAR(layout.lines[0].offset.x, 27.5f, 1e-3);
    EXPECT_NEAR(layout.lines[0].offset.y, 15.5f, 1e-3);
    EXPECT_NEAR(layout.lines[2].offset.y, 15.5f + 46, 1e-3);

    text->text = "abcdefghijklmnop";
    // A word too long for the box is cut where the tenth character ends, leaving six for the next
    // line.
    EXPECT_EQ(Lines(text->Layout()), (std::vector<std::string>{"abcdefghij", "klmnop"}));

    text->text = "one\n<color=red>two three</color> four";
    auto rich = text->Layout();
    // "two three" is 9 x 11 = 99 wide and fits, as the tags count for nothing. Adding " four"
    // would make 154, so the line breaks there and the space at the break is dropped.
    EXPECT_EQ(Lines(rich), (std::vector<std::string>{"one", "two three", "four"}));
    ASSERT_EQ(rich.lines[1].runs.size(), 1u);
    EXPECT_EQ(rich.lines[1].runs[0].color, kRed);
    EXPECT_NEAR(rich.lines[1].width, 99, 1e-3);
    EXPECT_EQ(rich.lines[2].runs[0].color, text->color);
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFit) {
    engine::Text* text = MakeText("hello world again", {110, 50});
    auto truncated = text->Layout();
    // Two lines take 46 of the 50 units and a third would need 69, so the last is left out and the
    // layout says so.
    EXPECT_EQ(Lines(truncated), (std::vector<std::string>{"hello", "world"}));
    EXPECT_TRUE(truncated.truncated);
    text->verticalOverflow = engine::VerticalWrapMode::Overflow;
    EXPECT_EQ(text->Layout().lines.size(), 3u);
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    // Without wrapping the text stays on one line of 17 x 11 = 187, well past the box's 110.
    EXPECT_EQ(Lines(text->Layout()), std::vector<std::string>{"hello world again"});
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        engine::Vector2 box;
        int expected;
    };
    // "hello world" on one line needs 6.05 x size; two lines need 2.3 x size of height.
    const Case cases[] = {{{220, 60}, 36}, {{220, 100}, 40}, {{10, 10}, 10}};
    // At 220 x 60 one line allows 220 / 6.05 = 36.4, so 36, since two lines at 37 would need 85 of
    // height. At 220 x 100 two lines at 40 need 92, so the maximum is reached. Nothing fits 10 x
    // 10, which leaves the minimum.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.box.x << "x" << c.box.y);
        engine::Text* text = MakeText("hello world", c.box);
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 10;
        text->resizeTextMaxSize = 40;
        EXPECT_EQ(text->resolvedFontSize(), c.expected);
        EXPECT_EQ(text->Layout().fontSize, c.expected);
    }
}

TEST_F(TextLayoutTest, PlainTextWithoutRichText) {
    engine::Text* text = MakeText("<b>x</b>", {100, 100});
    EXPECT_EQ(text->plainText(), "x");
    text->supportRichText = false;
    EXPECT_EQ(text->plainText(), "<b>x</b>");
    // With markup off the tags are ordinary characters, so nothing splits the text into more runs.
    EXPECT_EQ(text->Runs().size(), 1u);
}

}  // namespace
