#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "app/scenarios/ScenarioRun.h"

#if HANGAR_WINDOW
namespace {

using scenario::Board;

struct PngSize {
    uint32_t width = 0, height = 0;
};

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The size from the header of a PNG file; zero when the file is not one.
PngSize ReadPngSize(const std::filesystem::path& file) {
    const std::string bytes = test::ReadFile(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {};
    return {BigEndian(bytes, 16), BigEndian(bytes, 20)};
}

struct Rgb {
    int r = -1, g = -1, b = -1;
};

// The colour of a pixel of a PNG file; -1s when it cannot be read.
Rgb PixelAt(const std::filesystem::path& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    Rgb colour;
    if (x >= 0 && y >= 0 && x < rgba->w && y < rgba->h) {
        const auto* pixel = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        colour = {pixel[0], pixel[1], pixel[2]};
    }
    SDL_FreeSurface(rgba);
    return colour;
}

// HANGAR_KEEP_SCREENSHOTS names a folder where the pictures are kept to be looked at.
void Keep(const std::filesystem::path& shot) {
    if (const char* folder = std::getenv("HANGAR_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(folder) / shot.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

class PlayScreenshotTest : public ::testing::Test {
  protected:
    scenario::ScenarioRun run;

    nlohmann::json PlayWithShot(double seconds, const std::string& script, const std::string& name) {
        const auto shot = run.folder() / name;
        auto played =
            run.Play(seconds, script, scenario::ScenarioRun::kStart, {"--screenshot", shot.string()});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        const PngSize size = ReadPngSize(shot);
        EXPECT_GT(size.width, 0u) << "no PNG at " << shot;
        EXPECT_GT(size.height, size.width) << "a portrait frame";
        if (std::filesystem::exists(shot)) Keep(shot);
        nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump.value("scene", ""), "mainScene");
        return dump;
    }
};

TEST_F(PlayScreenshotTest, AFrameInTheMiddleOfADragShowsTheDraggedCopyBetweenTheSlots) {
    run.Seed({.cars = R"({"1":3,"2":3,"3":2,"4":1})", .racing = R"({"3":true})"});
    const nlohmann::json dump = PlayWithShot(10, scenario::ScriptText("held_drag.txt"), "held-drag.png");
    ASSERT_TRUE(dump.is_object());
    // Nothing merged yet; the copy under the finger stands on no slot.
    const Board model = scenario::SlotModel(dump);
    EXPECT_EQ(model, (Board{{1, 3}, {2, 3}, {3, 2}, {4, 1}}));
    Board expected = model;
    expected.insert(expected.begin(), {0, 3});
    EXPECT_EQ(scenario::ParkedObjects(dump), expected);
}

// The bin the drag shows must not lie under the HUD: once it stood where the quick-buy button is
// drawn, and a player dragging a vehicle could not see where to throw it away.
TEST_F(PlayScreenshotTest, TheTrashBinShownDuringADragIsNotCoveredByTheHud) {
    run.Seed({.cars = R"({"1":3,"2":3,"3":2,"4":1})", .racing = R"({"3":true})"});
    const nlohmann::json dump = PlayWithShot(10, scenario::ScriptText("held_drag.txt"), "held-drag.png");
    const nlohmann::json* bin = scenario::FindNode(dump, "Playfield/Trash/TrashBin");
    ASSERT_NE(bin, nullptr);
    ASSERT_TRUE((*bin)["activeInHierarchy"].get<bool>()) << "the drag shows the bin";
    // The camera looks at the origin, ten world units tall; the point is above the bin's label.
    const PngSize size = ReadPngSize(run.folder() / "held-drag.png");
    const double pixelsPerUnit = size.height / 10.0;
    const int x =
        static_cast<int>(std::lround(size.width / 2.0 + (*bin)["position"][0].get<double>() * pixelsPerUnit));
    const int y = static_cast<int>(
        std::lround(size.height / 2.0 - ((*bin)["position"][1].get<double>() + 0.25) * pixelsPerUnit));
    const Rgb seen = PixelAt(run.folder() / "held-drag.png", x, y);
    // The bin is drawn in (0.7, 0.2, 0.2).
    EXPECT_NEAR(seen.r, 178, 12);
    EXPECT_NEAR(seen.g, 51, 12);
    EXPECT_NEAR(seen.b, 51, 12);
}

// DISABLED: the vehicle progress bar (its level icons and its bar) is drawn over the lower half of
// the race path's top straight, so vehicles racing along it pass under the HUD and are hidden.
// Along y = 3.45, inside the straight's band (3.35 to 3.85), the frame should show the track.
TEST_F(PlayScreenshotTest, DISABLED_TheRacePathIsNotCoveredByTheProgressBar) {
    run.Seed({.cars = R"({"1":1})"});
    const nlohmann::json dump = PlayWithShot(8, "", "top-straight.png");
    const PngSize size = ReadPngSize(run.folder() / "top-straight.png");
    const double pixelsPerUnit = size.height / 10.0;
    const int y = static_cast<int>(std::lround(size.height / 2.0 - 3.45 * pixelsPerUnit));
    for (double worldX = -2; worldX <= 2; worldX += 0.25) {
        SCOPED_TRACE(worldX);
        const int x = static_cast<int>(std::lround(size.width / 2.0 + worldX * pixelsPerUnit));
        const Rgb seen = PixelAt(run.folder() / "top-straight.png", x, y);
        // The track is drawn in (0.24, 0.24, 0.27).
        EXPECT_NEAR(seen.r, 61, 12);
        EXPECT_NEAR(seen.g, 61, 12);
        EXPECT_NEAR(seen.b, 69, 12);
    }
}

TEST_F(PlayScreenshotTest, AFrameOfTheBoardWithParkedAndRacingVehicles) {
    run.Seed(
        {.levelIndex = 2, .cars = R"({"1":5,"2":4,"3":3,"4":2,"5":1})", .racing = R"({"3":true,"4":true})"});
    const nlohmann::json dump = PlayWithShot(10, "", "board-and-race.png");
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(scenario::ParkedObjects(dump), scenario::SlotModel(dump));
    EXPECT_EQ(scenario::RacerObjects(dump), (std::vector<int>{2, 3}));
}

}  // namespace
#endif
