/*
 * Checks the small view components of the rescue game: fitting to the screen, the floating score
 * text, and looping tweens and labels. The fitting rules are static functions and are tested as
 * plain arithmetic, with one of them also followed through a live canvas. The rest is attached to
 * objects in the test world and observed as its clock advances. The loops must go back to their
 * start when their object is switched off and on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/WorldText.h"
#include "minigames/rescue/AdaptiveText.h"
#include "minigames/rescue/LoadingText.h"
#include "minigames/rescue/OrthographicCameraSize.h"
#include "minigames/rescue/SetCharacterScale.h"
#include "minigames/rescue/SetMapScale.h"
#include "minigames/rescue/TweenColor.h"
#include "minigames/rescue/TweenPos.h"
#include "minigames/rescue/TweenScale.h"
#include "minigames/rescue/XpEffect.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;

class RescueViewHelpersTest : public ::testing::Test {
  protected:
    test::TestWorld world;
};

TEST_F(RescueViewHelpersTest, ScreenFitsFollowTheRatiosAndWidths) {
    // Only a ratio above 1.77 moves the text to 130. 1920 / 1080 is about 1.78 and does so, while
    // 1770 / 1000 hits the limit exactly and stays at 75.
    EXPECT_EQ(AdaptiveText::PlaceFor(1000, 1770).y, 75) << "exactly 1.77";
    EXPECT_EQ(AdaptiveText::PlaceFor(1080, 1920).y, 130);
    EXPECT_EQ(AdaptiveText::PlaceFor(1536, 2048).y, 75);
    EXPECT_FLOAT_EQ(SetCharacterScale::ScaleFor(1080, 1080), 1);
    // Width over reference width, 1620 / 1080 = 1.5, but never less than 1: a width of 900 still
    // gives 1.
    EXPECT_FLOAT_EQ(SetCharacterScale::ScaleFor(1620, 1080), 1.5f);
    EXPECT_FLOAT_EQ(SetCharacterScale::ScaleFor(900, 1080), 1);
    // The wider screen has a ratio of 1.33 and gets 0.7, which is not the quotient 1.33 / 1.78 =
    // 0.75.
    EXPECT_FLOAT_EQ(SetMapScale::ScaleFor(1536, 2048, 1.7777778f), 0.7f);
    EXPECT_FLOAT_EQ(SetMapScale::ScaleFor(1080, 1920, 1.7777778f), 1);
    // 5 times 1.4 gives 7. Minus infinity must not reach the camera, so the size stays at 5.
    EXPECT_FLOAT_EQ(OrthographicCameraSize::SizeFor(5, 1.4f, 5), 7);
    EXPECT_FLOAT_EQ(OrthographicCameraSize::SizeFor(5, -std::numeric_limits<float>::infinity(), 5), 5)
        << "no markers";
    EXPECT_FLOAT_EQ(OrthographicCameraSize::BoardYFor(7), -3.5f);
    EXPECT_FLOAT_EQ(OrthographicCameraSize::BoardYFor(5), -2.6f);

    GameObject* canvas = world.Object("Canvas");
    auto& rect = engine::RectTransform::Require(*canvas);
    rect.SetSizeDelta({1620, 2880});
    GameObject* captain = world.Object("Captain", canvas);
    auto* fit = canvas->AddComponent<SetCharacterScale>();
    fit->characters.emplace_back(&engine::RectTransform::Require(*captain));
    // The change of size takes effect one frame late, so the first frame still shows the old scale
    // and the second shows 1620 / 1080 = 1.5.
    world.Frames(1);
    EXPECT_FLOAT_EQ(captain->transform().localScale().x, 1) << "the frame after the change";
    world.Frames(1);
    EXPECT_FLOAT_EQ(captain->transform().localScale().x, 1.5f);
}

TEST_F(RescueViewHelpersTest, TheFloatingTextGrowsByItsNumbersDoublingsAndGoes) {
    // 8 is three doublings of 1 and grows to 1.6, which is 0.2 for each doubling; 1 has none and
    // stays at 1.
    for (auto [number, growth] : {std::pair{8, 1.6f}, std::pair{1, 1.f}}) {
        SCOPED_TRACE(number);
        GameObject* object = world.Object("XpEffect");
        auto* effect = object->AddComponent<XpEffect>();
        effect->text = object->AddComponent<engine::WorldText>();
        effect->SetInfo(number);
        EXPECT_EQ(effect->text->text, "+" + std::to_string(number));
        world.Advance(0.5);
        EXPECT_NEAR(object->transform().localScale().x, growth, 1e-4);
        EXPECT_GT(object->transform().position().y, 0);
        // The reference turns false once the object is destroyed. 0.5 s and 1.6 s make 2.1 s, just
        // past its life of 2 s.
        engine::Ref<GameObject> alive(object);
        world.Advance(1.6);
        EXPECT_FALSE(alive) << "gone 2 s after";
    }
    GameObject* object = world.Object("XpEffect");
    auto* effect = object->AddComponent<XpEffect>();
    effect->text = object->AddComponent<engine::WorldText>();
    effect->SetInfo("-5 Sec", {1, 0, 0, 1});
    EXPECT_EQ(effect->text->color, (engine::Color{1, 0, 0, 1}));
    // No time has passed yet, so this is the tiny scale from which the growth begins.
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 0.01f);
}

TEST_F(RescueViewHelpersTest, LoopsRestartFromTheirFirstFrameWhenEnabledAgain) {
    GameObject* pulsed = world.Object("Pulsed");
    pulsed->AddComponent<TweenScale>();
    GameObject* tinted = world.Object("Tinted");
    auto* image = tinted->AddComponent<engine::Image>();
    image->color = engine::Color::White();
    tinted->AddComponent<TweenColor>();
    world.Advance(0.3);
    // Both loops must have moved clearly away from their start, or the checks after the restart
    // would prove nothing.
    ASSERT_GT(pulsed->transform().localScale().x, 1.1f);
    ASSERT_LT(image->color.g, 0.9f);
    pulsed->SetActive(false);
    tinted->SetActive(false);
    world.Advance(1);
    pulsed->SetActive(true);
    tinted->SetActive(true);
    world.Frames(1);
    EXPECT_LT(pulsed->transform().localScale().x, 1.05f) << "from its resting scale again";
    EXPECT_GT(image->color.g, 0.95f) << "from its own colour again";

    GameObject* swung = world.Object("Swung");
    auto& rect = engine::RectTransform::Require(*swung);
    swung->AddComponent<TweenPos>();
    world.Advance(0.5);
    ASSERT_GT(rect.anchoredPosition().x, 30);
    // Off and on again with no time between, so it is the enabling itself that resets the swing,
    // not the time spent switched off.
    swung->SetActive(false);
    swung->SetActive(true);
    world.Frames(1);
    EXPECT_LT(rect.anchoredPosition().x, 5) << "from where it started";

    GameObject* label = world.Object("Loading");
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<LoadingText>();
    world.Frames(1);
    EXPECT_EQ(text->text, "LOADING");
    // Fits one more dot every 0.2 s: three are there after 0.6 s, and at 0.8 s the label is bare
    // again.
    world.Advance(0.65);
    EXPECT_EQ(text->text, "LOADING...");
    world.Advance(0.2);
    EXPECT_EQ(text->text, "LOADING");
}

}  // namespace
