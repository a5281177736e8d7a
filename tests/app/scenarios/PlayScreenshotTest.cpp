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

// A PNG file decoded once; pixels read as RGB, -1s outside or when the file cannot be read.
class Frame {
  public:
    // `cameraSize` is the main camera's orthographic size in that frame: half its height in units.
    Frame(const std::filesystem::path& file, double cameraSize) : cameraSize_(cameraSize) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            rgba_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Frame() { SDL_FreeSurface(rgba_); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    int width() const { return rgba_ ? rgba_->w : 0; }
    int height() const { return rgba_ ? rgba_->h : 0; }
    // The pixel under a world point; the camera looks at the origin.
    Rgb AtWorld(double x, double y) const {
        const double pixelsPerUnit = height() / (2 * cameraSize_);
        return At(static_cast<int>(std::lround(width() / 2.0 + x * pixelsPerUnit)),
                  static_cast<int>(std::lround(height() / 2.0 - y * pixelsPerUnit)));
    }
    Rgb At(int x, int y) const {
        if (!rgba_ || x < 0 || y < 0 || x >= rgba_->w || y >= rgba_->h) return {};
        const auto* pixel = static_cast<const uint8_t*>(rgba_->pixels) + y * rgba_->pitch + x * 4;
        return {pixel[0], pixel[1], pixel[2]};
    }

  private:
    SDL_Surface* rgba_ = nullptr;
    double cameraSize_;
};

// The camera's size the screen fitting chose in that run.
double CameraSize(const nlohmann::json& dump) {
    return dump["state"]["OptimizationResolution"]["orthographicSize"].get<double>();
}

void ExpectColour(const Rgb& seen, const Rgb& expected) {
    EXPECT_NEAR(seen.r, expected.r, 12);
    EXPECT_NEAR(seen.g, expected.g, 12);
    EXPECT_NEAR(seen.b, expected.b, 12);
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
    // The bin is drawn as the steel-blue wastebasket picture, 0.7 units square: over its middle
    // most points show it, where the quick-buy button (orange) or a panel (dark) would show
    // none.
    const Frame frame(run.folder() / "held-drag.png", CameraSize(dump));
    const double x = (*bin)["position"][0].get<double>(), y = (*bin)["position"][1].get<double>();
    int shown = 0, points = 0;
    for (double dx = -0.2; dx <= 0.2; dx += 0.05)
        for (double dy = -0.2; dy <= 0.2; dy += 0.05) {
            const Rgb seen = frame.AtWorld(x + dx, y + dy);
            ++points;
            if (seen.r > 70 && seen.g > seen.r + 25 && seen.b > seen.r + 30) ++shown;
        }
    EXPECT_GT(shown, points / 4) << shown << " of " << points << " points show the bin";
}

// Vehicles racing along the top and bottom straights must not pass under the HUD: once the
// vehicle progress bar covered the top one. Inside each straight's band (0.5 wide, centred on
// y = 3.6 and y = -3.3) the frame shows the track.
TEST_F(PlayScreenshotTest, TheRaceStraightsAreNotCoveredByTheHud) {
    run.Seed({.cars = R"({"1":1})"});
    const nlohmann::json dump = PlayWithShot(8, "", "straights.png");
    const Frame frame(run.folder() / "straights.png", CameraSize(dump));
    for (double y : {3.45, 3.75, -3.15, -3.45}) {
        for (double x = -2; x <= 2; x += 0.25) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            // The track is drawn in (0.24, 0.24, 0.27).
            ExpectColour(frame.AtWorld(x, y), {61, 61, 69});
        }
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
