/*
 * Checks the quiz's main menu, whose look is derived from saved progress: story 3 picks the
 * background, the reward of story 2 the hero's body, and the character rewards of story 1 the
 * friends who appear. The fixture loads the stories from assets and builds the menu while it is
 * inactive; Open then activates it. Tests change SaveSystem, call UpdateMainBackground or rebuild
 * with MakeUi, advance time, and read DumpState or the skins worn. The last two run
 * AnimationManager's coroutine on figures of the open menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/QuizFigureLook.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UIManager.h"
#include "support/TestWorld.h"

namespace {

// A figure as the scene builds one: a skeleton with the heads, the hero's tiers or a friend's
// look, and the view that draws its skin.
engine::Prefab Figure(std::string tag) {
    return [tag](engine::GameObject& go) {
        go.AddComponent<engine::RectTransform>()->SetSizeDelta({300, 450});
        auto* skeleton = go.AddComponent<engine::SkeletonAnimation>();
        for (const char* animation : {"idle", "happy", "sad", "idle head_think"})
            skeleton->skeletonData.AddAnimation(animation, 1);
        // Makes a skin that fills one slot with an attachment of the same name, so a worn skin can
        // be recognised by name.
        auto skin = [skeleton](const std::string& name, const std::string& slot) {
            skeleton->skeletonData.AddSkin({name, {{slot, name}}, {}});
        };
        // Heads use a slot of their own while tiers and friends' looks share the body slot. That
        // lets a tier and a head be worn together, as in "tier_0+head_1".
        for (int h = 1; h <= 3; ++h) skin("head_" + std::to_string(h), "head");
        for (int t = 0; t < 19; ++t) skin("tier_" + std::to_string(t), "body");
        for (const char* look : {"selena", "anna", "tina", "effect"}) skin(look, "body");
        auto* view = go.AddComponent<QuizFigureLook>();
        view->skeleton = skeleton;
    };
}

class QuizMenuTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    QuestManager* rules = nullptr;
    UIManager* ui = nullptr;
    RewardManager* rewards = nullptr;
    engine::GameObject* quiz = nullptr;

    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        engine::GameObject* holder = world.Object("QuestManager");
        // Held inactive until the asset names are set, because the stories are loaded on
        // activation: the count is checked right after SetActive(true), with no frame between.
        holder->SetActive(false);
        rules = holder->AddComponent<QuestManager>();
        rules->castAsset = "Quiz/Characters";
        for (int s = 0; s < 4; ++s) rules->storyAssets.push_back("Quiz/Story_" + std::to_string(s));
        holder->SetActive(true);
        // A failed load ends SetUp here with the loader's own message, and the test body does not
        // run.
        ASSERT_EQ(rules->stories.size(), 4u) << rules->contentError;
        rewards = world.Object("Rewards")->AddComponent<RewardManager>();
        world.Object("Animation")->AddComponent<AnimationManager>();
        MakeUi();
    }
    // A fresh main menu, opened by Open.
    void MakeUi() {
        // Removes the old menu immediately instead of at a later frame, so that the new one is not
        // built beside it.
        if (quiz) engine::GameObject::DestroyImmediate(quiz);
        quiz = world.Object("Quiz");
        // Stays inactive while the fields are filled in; UIManager must not start with half of
        // them null. The caller may still change the save before Open.
        quiz->SetActive(false);
        quiz->AddComponent<engine::RectTransform>();
        ui = quiz->AddComponent<UIManager>();
        engine::GameObject* menu = world.Object("Menu", quiz);
        menu->AddComponent<engine::RectTransform>();
        ui->mainMenuPanel = menu->AddComponent<engine::CanvasGroup>();
        // Walks over the addresses of the two image fields, so both pictures are made alike and
        // assigned through the pointer.
        for (auto* field :
             {&ui->mainBackgroundPanelBackgroundImage, &ui->slideMainBackgroundPanelBackgroundImage}) {
            engine::GameObject* picture = world.Object("Picture", menu);
            picture->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
            *field = picture->AddComponent<engine::Image>();
        }
        // Hidden at the start, since the tests take this picture being active as the sign of a
        // slide in progress.
        ui->slideMainBackgroundPanelBackgroundImage->gameObject().SetActive(false);
        // The friends are expected in places 1 to 3 of these four, counted from zero.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* anchor = world.Object("Place" + std::to_string(i), menu);
            ui->mainBackgroundCharacterPlaceHolder.emplace_back(
                anchor->AddComponent<engine::RectTransform>());
        }
        for (const char* tag : {"Boy", "Selena", "Anna", "Tina", "Effect"})
            ui->figurePrefabs[tag] = Figure(tag);
        ui->mainBackgroundAsset = "Quiz/MainBackground";
    }
    void Open() {
        quiz->SetActive(true);
        world.Frames(1);
    }
    nlohmann::json Menu() const { return ui->DumpState()["menu"]; }
    // Gives an empty string if the figure does not exist, so a missing figure fails the comparison
    // instead of crashing the test.
    std::string Wears(const std::string& title) const {
        const engine::GameObject* figure = ui->Figure(title);
        return figure ? figure->GetComponent<QuizFigureLook>()->Worn() : "";
    }
};

TEST_F(QuizMenuTest, TheBackgroundFollowsStoryThreeAndSlidesOnlyBelowTwelve) {
    struct Case {
        int before, after;
        bool slides;
        int shown;
    };
    // The picture number is progress + 1, capped at 12. Going from 3 to 4 slides from picture 4 to
    // 5. From 10 to 11 the picture changes from 11 to 12 but without a slide, and beyond that it
    // stays at 12.
    for (const Case& c :
         std::vector<Case>{{3, 4, true, 5}, {10, 11, false, 12}, {11, 12, false, 12}, {25, 30, false, 12}}) {
        SCOPED_TRACE(c.before);
        SaveSystem::SaveProgress(3, c.before);
        // Each row needs a new menu, because the first picture is chosen when the menu opens.
        MakeUi();
        Open();
        EXPECT_EQ(Menu()["background"], std::min(c.before + 1, 12)) << "the start shows without a slide";
        EXPECT_FALSE(ui->slideMainBackgroundPanelBackgroundImage->gameObject().activeSelf());
        SaveSystem::SaveProgress(3, c.after);
        ui->UpdateMainBackground(true, false);
        // Read before time moves: the slide picture is switched on within the call. A second later
        // it is hidden again and the main picture carries the new sprite.
        EXPECT_EQ(ui->slideMainBackgroundPanelBackgroundImage->gameObject().activeSelf(), c.slides);
        world.Advance(1);
        EXPECT_FALSE(ui->slideMainBackgroundPanelBackgroundImage->gameObject().activeSelf());
        EXPECT_EQ(ui->mainBackgroundPanelBackgroundImage->sprite->name,
                  "quiz_town_" + std::to_string(c.shown));
    }
}

TEST_F(QuizMenuTest, ANewWealthTierArrivesInTheOldLookChangesAndPlaysTheEffectOnce) {
    // 4000 still leaves the hero at tier_0, and the further 1000 below takes him to tier_4, so one
    // change can skip tiers. The first opening plays no effect.
    SaveSystem::AddReward(2, 4000);
    Open();
    world.Advance(2);
    EXPECT_EQ(Menu()["heroSkin"], "tier_0");
    EXPECT_EQ(Menu()["effectsPlayed"], 0);
    SaveSystem::AddReward(2, 1000);
    // A rebuild while the menu is hidden moves nothing forward.
    ui->Set(ui->mainMenuPanel.get(), false);
    ui->UpdateMainBackground(true, true);
    EXPECT_EQ(Menu()["effectsPlayed"], 0);
    ui->Set(ui->mainMenuPanel.get(), true);
    ui->UpdateMainBackground(true, true);
    // After a single frame the effect is already showing over the old body; the new skin follows
    // within the next second. The head stays the same throughout.
    world.Frames(1);
    EXPECT_EQ(Menu()["heroSkin"], "tier_0") << "the hero arrives in the old look";
    EXPECT_EQ(Wears("BoyCharacter"), "tier_0+head_1");
    EXPECT_TRUE(Menu()["effectShown"].get<bool>());
    world.Advance(1);
    EXPECT_EQ(Menu()["heroSkin"], "tier_4");
    EXPECT_EQ(Wears("BoyCharacter"), "tier_4+head_1");
    world.Advance(2);
    EXPECT_FALSE(Menu()["effectShown"].get<bool>()) << "the effect hides after its time";
    // Another rebuild with the same reward must not repeat the effect, so the count remains 1.
    ui->UpdateMainBackground(true, true);
    world.Advance(2);
    EXPECT_EQ(Menu()["effectsPlayed"], 1);
}

TEST_F(QuizMenuTest, FriendsAtTheirThresholdsStandInTheirPlaces) {
    struct Case {
        std::vector<int> values;
        std::vector<std::string> shown;
    };
    // The threshold lies between 5 and 6. In the second row Anna is absent and Tina moves up to
    // place 2, so places follow the order of those shown and are not tied to a friend.
    for (const Case& c : std::vector<Case>{{{5, 5, 5}, {}},
                                           {{6, 0, 9}, {"Selena-right", "Tina"}},
                                           {{6, 6, 6}, {"Selena-right", "Anna", "Tina"}}}) {
        // Rewards are added, not set, and carry over between rows. Adding the difference to the
        // present value reaches the wanted one: from 5 to 0 it adds -5.
        for (int i = 0; i < 3; ++i)
            SaveSystem::AddCharacterReward(1, i, c.values[i] - SaveSystem::GetCharacterRewards(1, i));
        MakeUi();
        Open();
        world.Advance(1);
        const nlohmann::json girls = Menu()["sideCharacters"];
        ASSERT_EQ(girls.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(girls[i]["title"], c.shown[i]);
            EXPECT_EQ(girls[i]["place"], static_cast<int>(i) + 1);
            // After the second given above, the entrance must be over and the figure at the rest
            // point the menu reports.
            const engine::Vector2 at =
                engine::RectTransform::Require(*ui->Figure(c.shown[i])).anchoredPosition();
            EXPECT_FLOAT_EQ(at.x, girls[i]["rest"][0].get<float>());
        }
        // The fixed positions belong to the full line-up, and index 2 exists in no other row.
        if (c.shown.size() == 3) {
            EXPECT_EQ(girls[2]["rest"], nlohmann::json({-1165, 379}));
            EXPECT_EQ(girls[1]["rest"], nlohmann::json({706, 103}));
        }
    }
}

TEST_F(QuizMenuTest, FiguresEnterFromTheirSideAndDrawAtTheirScale) {
    QuestionSO::CharactersData d;
    EXPECT_FLOAT_EQ(d.DrawScale().x, 0.95f);
    // The arguments are the figure's number from 1, the number of figures and the screen width.
    // The last figure enters from the right and those before it from the left: number 2 comes from
    // the right out of two, but from the left out of three.
    EXPECT_FLOAT_EQ(AnimationManager::EntryX(1, 2, 1080), -1080);
    EXPECT_FLOAT_EQ(AnimationManager::EntryX(2, 2, 1080), 1080);
    EXPECT_FLOAT_EQ(AnimationManager::EntryX(2, 3, 1080), -1080);
    EXPECT_FLOAT_EQ(AnimationManager::EntryX(3, 3, 1080), 1080);
}

TEST_F(QuizMenuTest, PleasingSelenaGivesTheHeroTheSecondHeadThenTheThird) {
    Open();
    ui->SelectedThread = ui->CurrentRewardStoryIndex = 2;
    // A reference into the menu's own data, also handed to BoyCharacter below, so that data must
    // not be rebuilt while the coroutine runs.
    const QuestionSO::CharactersData& hero = ui->mainBackgroundData.Characters[0];
    ASSERT_TRUE(hero.MultipleHeadSkin);
    ui->BoyCharacter = &hero;
    // Stands for an answer that pleased her; the coroutine reads it to choose the heads.
    rewards->SelenaMood = 2;
    engine::GameObject* figure = ui->Figure("BoyCharacter");
    ui->StartCoroutine(AnimationManager::instance->PlayAndSetupCharacters(hero, figure, "Correct"));
    world.Frames(1);
    EXPECT_EQ(Wears("BoyCharacter"), "tier_0+head_2");
    // The second head is a passing stage: 1.6 seconds later the third has replaced it, on an
    // unchanged body.
    world.Advance(1.6);
    EXPECT_EQ(Wears("BoyCharacter"), "tier_0+head_3");
    // The moods are used up by the reaction and go back to -1, so they cannot colour the next one.
    EXPECT_EQ(rewards->SelenaMood, -1);
    EXPECT_EQ(rewards->AnnaMood, -1);
    EXPECT_EQ(rewards->TinaMood, -1);
}

TEST_F(QuizMenuTest, StoryOneMoodsShowInTheirBubblesAndASadFriendPlaysSad) {
    Open();
    // Wires a bubble for each box with one icon per emotion, under joined names such as
    // secondCorrectScenarioLoveIcon. The icons start hidden, so an active one was switched on by
    // the coroutine.
    for (int box = 0; box < 3; ++box) {
        engine::GameObject* bubble = world.Object(UIManager::kCorrectBoxes[box], quiz);
        world.Object("Text", bubble);
        ui->correctScenarios[box] = bubble;
        for (const char* emotion : UIManager::kEmotions) {
            const std::string name = std::string(UIManager::kCorrectBoxes[box]) + emotion + "Icon";
            ui->emotionIcons[name] = world.Object(name, bubble);
            ui->emotionIcons[name]->SetActive(false);
        }
    }
    ui->CurrentRewardStoryIndex = ui->SelectedThread = 1;
    // The last answer pleased Anna and annoyed Tina.
    rules->CharactersRewards = QuestionSO::CharacterReward{{0, 2, -1}};
    const QuestionSO& q = rules->stories[1].questions[0];
    // Takes the figures from the loaded story's first question and plays the two whose mood is not
    // zero. The coroutines get references into rules->stories, which stays unchanged while they
    // run.
    for (const QuestionSO::CharactersData& d : q.Characters) {
        const std::string& tag = d.CorrectAnimation.prefab;
        if (tag != "Anna" && tag != "Tina") continue;
        ui->StartCoroutine(
            AnimationManager::instance->PlayAndSetupCharacters(d, ui->Figure(ui->CastTitle(d)), "Correct"));
    }
    world.Frames(1);
    // The reward's position picks the bubble and its value the icon: 2 at index 1 gives love in
    // the second, -1 at index 2 gives anger in the third.
    EXPECT_TRUE(ui->emotionIcons["secondCorrectScenarioLoveIcon"]->activeSelf());
    EXPECT_FALSE(ui->emotionIcons["secondCorrectScenarioAngryIcon"]->activeSelf());
    EXPECT_TRUE(ui->emotionIcons["thirdCorrectScenarioAngryIcon"]->activeSelf());
    auto track = ui->Figure("Tina")->GetComponent<engine::SkeletonAnimation>()->state().GetCurrent(0);
    // Must hold before the next line reads through the track; with no animation playing there
    // would be nothing to read.
    ASSERT_TRUE(track);
    EXPECT_EQ(track->animation, "sad");
}

}  // namespace
