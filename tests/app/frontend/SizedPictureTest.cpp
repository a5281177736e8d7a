#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/frontend/SdlRenderer.h"
#include "app/frontend/SdlSession.h"
#include "support/SoftwareOutput.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Rect;

constexpr int kWidth = 200, kHeight = 160;

struct Output : test::SoftwareOutput {
    Output() : test::SoftwareOutput(kWidth, kHeight) {}
};

// One frame: a picture over a striped backdrop, so a wrong blend shows.
struct Frame {
    const char* name;
    std::string picture;
    Rect rect;
    Color tint = Color::White();
    std::optional<Rect> clip;
    float turn = 0;
    bool flipX = false;
};

DrawList Draw(const Frame& frame) {
    DrawList list;
    list.background = Color{0.2f, 0.3f, 0.25f, 1};
    list.AddRect({Rect{0, 40, kWidth, 30}, Color{0.9f, 0.8f, 0.1f, 1}}, "Stripe");
    if (frame.clip) list.PushClip(*frame.clip);
    RectShape shape{frame.rect, frame.tint};
    shape.picture = frame.picture;
    shape.rotationDegrees = frame.turn;
    shape.flipX = frame.flipX;
    list.AddRect(shape, "Picture");
    if (frame.clip) list.PopClip();
    return list;
}

// Frames drawn one after another by one renderer, whose copies of the pictures at their drawn
// size are kept between frames, must each show what a renderer scaling every picture as it
// draws it shows: no copy of another size, picture or frame may be handed back.
TEST(SizedPictureTest, ACopyScaledBeforehandDrawsWhatScalingWhileDrawingDraws) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlSession session(0);
    ASSERT_TRUE(session.ok()) << session.error();
    Output kept;
    ASSERT_TRUE(kept.renderer) << SDL_GetError();
    ASSERT_TRUE(kept.painter.pictures().ok());
    const std::string car = "\xF0\x9F\x9A\x97", flag = "\xF0\x9F\x8F\x81";
    const Frame frames[] = {
        {"FirstSize", car, Rect{10.3f, 20.7f, 60, 60}},
        {"Grown", car, Rect{10.3f, 20.7f, 90.5f, 90.5f}},
        {"BackToTheFirstSize", car, Rect{10.3f, 20.7f, 60, 60}},
        {"MovedOffThePixelGrid", car, Rect{41.8f, 5.1f, 60, 60}},
        {"Tinted", car, Rect{10.3f, 20.7f, 60, 60}, Color{1, 0.5f, 0.4f, 0.6f}},
        {"WiderBoxSamePicture", car, Rect{0, 20.7f, 120, 60}},
        {"AnotherPictureSameSize", flag, Rect{10.3f, 20.7f, 60, 60}},
        {"CutByAClip", car, Rect{10.3f, 20.7f, 60, 60}, Color::White(), Rect{30, 30, 100, 100}},
        {"InsideAClip", car, Rect{10.3f, 20.7f, 60, 60}, Color::White(), Rect{5, 5, 150, 150}},
        {"PartlyOutOfTheOutput", car, Rect{-25.4f, 120.2f, 60, 60}},
        {"Shrunk", flag, Rect{150.5f, 10.5f, 13, 13}},
        {"Turned", car, Rect{40.3f, 50.7f, 60, 60}, Color::White(), std::nullopt, 33},
        {"TurnedTintedAndFaded", car, Rect{40.3f, 50.7f, 60, 60}, Color{1, 0.5f, 0.4f, 0.6f}, std::nullopt,
         33},
        {"TurnedOffTheSameWholeSize", car, Rect{40.3f, 50.7f, 60.6f, 60.6f}, Color::White(), std::nullopt,
         33},
        {"TurnedTheOtherWay", car, Rect{40.3f, 50.7f, 60, 60}, Color::White(), std::nullopt, -100},
        {"Mirrored", car, Rect{40.3f, 50.7f, 60, 60}, Color::White(), std::nullopt, 0, true},
        {"MirroredUnderAClip", car, Rect{40.3f, 50.7f, 60, 60}, Color::White(), Rect{60, 60, 100, 100}, 0,
         true},
        {"TurnedAndMirrored", flag, Rect{40.3f, 50.7f, 44, 44}, Color::White(), std::nullopt, 71, true},
        {"TurnedUnderAClip", car, Rect{40.3f, 50.7f, 60, 60}, Color::White(), Rect{60, 60, 100, 100}, 33},
        {"TurnedPartlyOutOfTheOutput", car, Rect{-20.6f, 120.2f, 60, 60}, Color::White(), std::nullopt, 15},
    };
    const ScreenMapping mapping(kWidth, kHeight, kWidth, kHeight);
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        const DrawList list = Draw(frame);
        kept.painter.Draw(list, mapping);
        SDL_RenderPresent(kept.renderer.get());
        Output scaling;
        scaling.painter.pictures().UseSizedCopies(false);
        scaling.painter.Draw(list, mapping);
        SDL_RenderPresent(scaling.renderer.get());
        EXPECT_EQ(scaling.painter.pictures().sizedCount(), 0u);
        EXPECT_EQ(test::LargestDifference(kept.surface.get(), scaling.surface.get()), 0);
    }
    // Distinct sizes and pictures each got a copy, turned ones too, and mirrored ones a mirrored
    // copy; the frames cut by a clip scaled as they drew.
    EXPECT_EQ(kept.painter.pictures().sizedCount(), 8u);
}

// A picture turned the same way again is drawn from its turned copy: each frame, drawn twice by
// one renderer, must show the second time what a renderer turning it as it draws shows.
TEST(SizedPictureTest, ATurnedCopyDrawsWhatTurningWhileDrawingDraws) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlSession session(0);
    ASSERT_TRUE(session.ok()) << session.error();
    Output kept;
    ASSERT_TRUE(kept.painter.pictures().ok());
    const std::string car = "\xF0\x9F\x9A\x97", plane = "\xE2\x9C\x88";
    std::vector<Frame> frames = {
        {"Turned", car, Rect{40.3f, 50.7f, 60, 60}, Color::White(), std::nullopt, 33},
        {"TurnedAndTinted", car, Rect{40.3f, 50.7f, 60, 60}, Color{1, 0.5f, 0.4f, 0.6f}, std::nullopt, 33},
        {"MovedWithinAPixel", car, Rect{40.9f, 50.2f, 60, 60}, Color::White(), std::nullopt, 33},
        {"SameWholeSizeOtherCentre", car, Rect{40.3f, 50.7f, 60.6f, 60.6f}, Color::White(), std::nullopt, 33},
        {"TurnedAlmostRight", plane, Rect{70.5f, 30.5f, 51, 37}, Color::White(), std::nullopt, 89.5f},
        {"TurnedRight", plane, Rect{70.5f, 30.5f, 51, 37}, Color::White(), std::nullopt, -90},
        {"TurnedAndMirrored", plane, Rect{70.5f, 30.5f, 51, 37}, Color::White(), std::nullopt, 161, true},
        {"UnderAClip", car, Rect{40.3f, 50.7f, 60, 60}, Color::White(), Rect{60, 60, 100, 100}, 33},
        {"PastTheTopLeft", car, Rect{-20.6f, -15.2f, 60, 60}, Color::White(), std::nullopt, 15},
        {"PastTheBottomRight", plane, Rect{170.2f, 140.8f, 44, 44}, Color::White(), std::nullopt, -47},
        {"Tiny", car, Rect{100.4f, 100.4f, 7.5f, 7.5f}, Color::White(), std::nullopt, 21},
    };
    std::mt19937 random(3);
    auto between = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (int i = 0; i < 20; ++i)
        frames.push_back({"Random", i % 2 ? car : plane,
                          Rect{between(-30, 180), between(-30, 140), between(5, 90), between(5, 90)},
                          Color{1, 1, 1, between(0.2f, 1)}, std::nullopt, between(-180, 180), i % 3 == 0});
    const ScreenMapping mapping(kWidth, kHeight, kWidth, kHeight);
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(testing::Message() << frames[i].name << " " << i);
        const DrawList list = Draw(frames[i]);
        Output turning;
        turning.painter.pictures().UseSizedCopies(false);
        turning.painter.Draw(list, mapping);
        SDL_RenderPresent(turning.renderer.get());
        for (int time = 0; time < 2; ++time) {
            kept.painter.Draw(list, mapping);
            SDL_RenderPresent(kept.renderer.get());
            EXPECT_EQ(test::LargestDifference(kept.surface.get(), turning.surface.get()), 0)
                << "drawn " << time;
        }
    }
    // Each turn got a copy, but those turned as one before them (tinted, moved within a pixel,
    // under a clip).
    EXPECT_EQ(kept.painter.pictures().turnedCount(), frames.size() - 3);
}

}  // namespace
}  // namespace frontend
