/*
 * Checks that text mixing the interface font with pictures is split, measured and drawn correctly.
 * The first test looks at the runs and widths the FontBook gives; the second renders a line of
 * each quiz language plus the clock line to a PNG, loads it again and counts pixels row by row.
 * White text gives bright but grey pixels, so coloured ones can only come from the picture font.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/FontBook.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlSession.h"
#include "app/frontend/TextCache.h"
#include "minigames/quiz/LocalizationManager.h"
#include "support/TestWorld.h"

// The quiz's texts as the window draws them: accents, Cyrillic and the clock of the retry
// timers, which the user interface font lacks and the picture font draws.
namespace frontend {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The clock stands in the middle, so the line must split into text, picture and text.
constexpr const char* kClockLine = "Remaining Time: \u23F0 03h:59m";

class QuizTextShotTest : public ::testing::Test {
  protected:
    // Runs before any session starts SDL, and keeps a driver that is already set.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }
    test::TestWorld world;
    test::TempDir dir;
};

// Pixels of a row band whose colour is no grey: drawn by the colour picture font.
int ColouredPixels(SDL_Surface* s, int y0, int y1) {
    int coloured = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            // White and its blends with the dark background stay close to grey: the background
            // itself is about 26, 31, 51, a spread of 25 and well below 60.
            const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            coloured += spread > 60;
        }
    return coloured;
}

// Counts by the green byte: white text is near 255 and the background about 31, so 128 parts them.
// The row y1 is not included.
int InkPixels(SDL_Surface* s, int y0, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < s->w; ++x)
            ink += static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 1] > 128;
    return ink;
}

TEST_F(QuizTextShotTest, ACharacterTheFontLacksComesFromThePictureFont) {
    // Declared before the fonts, so it ends after they are closed.
    SdlSession session(0);
    FontBook fonts;
    TTF_Font* font = fonts.Font(32, false);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(fonts.PictureFont(), nullptr) << "fonts-noto-color-emoji is needed";
    const std::vector<FontBook::Run> runs = fonts.Runs(kClockLine, font);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Remaining Time: ");
    EXPECT_TRUE(runs[1].picture);
    EXPECT_EQ(runs[1].text, "\u23F0");
    EXPECT_EQ(runs[2].text, " 03h:59m");
    EXPECT_EQ(fonts.Runs("Café, Кафе, Straße", font).size(), 1u) << "the font has these";
    const float clock = fonts.Measure("\u23F0", 32, false).width;
    // At size 32 the clock must be scaled to fit the text; the bitmaps of the colour font are far
    // wider than 60.
    EXPECT_GT(clock, 20);
    EXPECT_LT(clock, 60);
    // The line is as wide as its three parts, give or take 2 for rounding.
    EXPECT_NEAR(fonts.Measure(kClockLine, 32, false).width,
                fonts.Measure("Remaining Time: ", 32, false).width + clock +
                    fonts.Measure(" 03h:59m", 32, false).width,
                2);
}

TEST_F(QuizTextShotTest, ALineOfEachLanguageAndTheClockShowInTheFrame) {
    auto* texts = world.Object("Texts")->AddComponent<LocalizationManager>();
    std::vector<std::string> lines;
    for (std::string_view language : LocalizationManager::kLanguages) {
        // Each load switches the language, so the text has to be fetched before the next one.
        texts->LoadLanguage(language);
        lines.push_back(std::string(language) + ": " + texts->GetTheString("s0_q8_f0"));
    }
    lines.push_back(kClockLine);
    constexpr int kWidth = 760, kRow = 48;
    // One row of 48 per line, plus a margin of 8 above and below.
    const int height = kRow * static_cast<int>(lines.size()) + 16;
    DrawList list;
    list.background = engine::Color{0.1f, 0.12f, 0.2f, 1};
    for (size_t i = 0; i < lines.size(); ++i) {
        const float y = static_cast<float>(height - 8 - kRow * static_cast<int>(i + 1));
        TextBlock line{engine::Rect{12, y, kWidth - 24, kRow}, {{lines[i], engine::Color::White(), 22}}};
        line.vertical = VerticalAlign::Middle;
        line.wrap = false;
        list.AddText(line);
    }
    // Names a directory in which the picture outlives the test; otherwise it goes into the test's
    // temporary one.
    const char* keep = std::getenv("HANGAR_KEEP_SCREENSHOTS");
    const std::filesystem::path path = (keep ? std::filesystem::path(keep) : dir.path()) / "quiz-texts.png";
    std::string error;
    {
        // The session covers the drawing only and has ended before the file is read back.
        SdlSession session(0);
        ASSERT_TRUE(Screenshot::SaveList(list, kWidth, height, path.string(), &error)) << error;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    Surface shot(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int top = 8 + kRow * static_cast<int>(i);
        EXPECT_GT(InkPixels(shot.get(), top, top + kRow), 200) << lines[i];
        // The last line is the one with the clock, so it alone may hold colour.
        if (i + 1 < lines.size()) {
            EXPECT_EQ(ColouredPixels(shot.get(), top, top + kRow), 0) << lines[i];
        }
    }
    const int clockTop = 8 + kRow * static_cast<int>(lines.size() - 1);
    EXPECT_GT(ColouredPixels(shot.get(), clockTop, clockTop + kRow), 40) << "the clock keeps its colours";
}

}  // namespace
}  // namespace frontend
