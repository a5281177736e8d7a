/*
 * Runs the game as a process of its own, waits for it to exit and then reads back the PNG it
 * wrote. One run is headless and the other opens a window on SDL's dummy drivers. More than three
 * colours among the sampled pixels is taken as proof that a frame was drawn.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/HangarProcess.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlSession.h"
#include "support/TestWorld.h"

namespace frontend {
namespace {

// The game launched as a player would, with the screenshot it leaves behind read back.
class LaunchedFrontendTest : public testing::Test {
  protected:
    ::test::TempDir dir;
    std::string data = (dir.path() / "data").string();
    std::string shot = (dir.path() / "shot.png").string();

    // Distinct colours of the picture, which must be the full logical screen.
    size_t ColoursOfShot() {
        // Declared before the surfaces, so it ends after they are freed.
        SdlSession session(0);
        SurfacePtr loaded(IMG_Load(shot.c_str()), SDL_FreeSurface);
        EXPECT_TRUE(loaded) << IMG_GetError();
        if (!loaded) return 0;
        EXPECT_EQ(loaded->w, 1080);
        EXPECT_EQ(loaded->h, 1920);
        // Four bytes per pixel in a fixed order let each pixel be read below as one Uint32.
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        std::set<Uint32> colours;
        // Every seventh pixel both ways gives 155 x 275 samples, plenty for counting colours.
        for (int y = 0; y < rgba->h; y += 7)
            for (int x = 0; x < rgba->w; x += 7)
                colours.insert(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                                y * rgba->pitch + x * 4));
        return colours.size();
    }
};

TEST_F(LaunchedFrontendTest, HeadlessRunLeavesAScreenshotOfTheLastFrame) {
    auto run = ::test::RunHangar(
        {"--headless", "--offline", "--seconds", "2", "--data-dir", data, "--screenshot", shot}, dir.path(),
        60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // No partly written file may stay beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(shot + ".part"));
    EXPECT_GT(ColoursOfShot(), 3u);
}

TEST_F(LaunchedFrontendTest, WindowRunPlaysItsSecondsAndLeavesAScreenshot) {
    // Set just around the run, so that the tests after it do not inherit the dummy drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto run = ::test::RunHangar({"--offline", "--seconds", "0.3", "--data-dir", data, "--screenshot", shot},
                                 dir.path(), 60);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The run must have opened its sound output, not merely carried on silently.
    EXPECT_EQ(run.err.find("without sound"), std::string::npos) << run.err;
    EXPECT_GT(ColoursOfShot(), 3u);
}

}  // namespace
}  // namespace frontend
