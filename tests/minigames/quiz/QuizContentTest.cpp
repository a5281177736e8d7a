/*
 * Checks that QuizContent turns JSON into quiz records and refuses data the rules could not use,
 * with an error naming the resource and the fault. The tests start from a small valid cast and
 * story, change one thing at a time and look for a fragment of the message. Figures refer to the
 * cast by index, so a cast is parsed first and passed to the parsers of stories, menu backgrounds
 * and demos.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "minigames/quiz/QuizContent.h"

namespace {

using nlohmann::json;

// Parsed once and shared by the tests. Its indices matter to them: 0 is the boy, 1 is Selena, 2 is
// the effect, and 3 is the first index outside the cast.
const CharactersSO& Cast() {
    static const CharactersSO cast = [] {
        std::string error;
        auto c = QuizContent::ParseCast(
            R"({"characters": [{"Title": "BoyCharacter", "Prefab": "Boy"}, {"Title": "Selena", "Prefab": "Selena"},
                               {"Title": "Effect", "Prefab": "Effect"}]})",
            "Cast", error);
        return c.value_or(CharactersSO{});
    }();
    return cast;
}

// The arrays from options to rewardAmount hold one entry per option, which the refusal cases break
// one by one. In nlohmann's brace syntax a list made up only of pairs that begin with a string
// becomes an object, so the extra braces around the figure make Characters an array of one object.
json GoodQuestion() {
    return {{"Title", "s0_q1_title"},
            {"options", {"a", "b", "c"}},
            {"FeedbackText", {"fa", "fb", "fc"}},
            {"requiresRetry", {false, true, true}},
            {"nextQuestionIndices", {2, 2, 2}},
            {"rewardAmount", {10, -5, -5}},
            {"Characters", {{{"characterIndex", 1}, {"Scale", {{"x", 0}, {"y", 1}}}}}}};
}

json GoodStory() {
    return {{"storyTitle", "story"}, {"questions", {GoodQuestion(), GoodQuestion()}}};
}

// Also checks the refusal itself. The expectation does not stop the test, so the message is
// returned even if the story was accepted by mistake.
std::string Refusal(const json& story) {
    std::string error;
    const auto loaded = QuizContent::ParseStory(story.dump(), "Quiz/Story_9", Cast(), error);
    EXPECT_FALSE(loaded) << story.dump();
    return error;
}

TEST(QuizContentTest, AGoodStoryReadsItsFieldsAsTheRulesUseThem) {
    std::string error;
    const auto story = QuizContent::ParseStory(GoodStory().dump(), "Quiz/Story_9", Cast(), error);
    ASSERT_TRUE(story) << error;
    const QuestionSO& q = story->questions[1];
    EXPECT_TRUE(q.IsRight(0));
    EXPECT_FALSE(q.IsRight(1));
    EXPECT_FALSE(q.IsRight(2));
    EXPECT_FALSE(q.IsRight(3)) << "an option the question lacks is never right";
    // The next index is 2, which is not negative, so the option leads on rather than ending the
    // story.
    EXPECT_FALSE(q.EndsStory(0));
    EXPECT_EQ(q.rewardAmount, (std::vector<int>{10, -5, -5}));
    EXPECT_EQ(q.Characters.at(0).characterIndex, 1);
    // The stored scale is (0, 1); its zero part makes both parts fall back to 0.95.
    EXPECT_FLOAT_EQ(q.Characters.at(0).DrawScale().x, 0.95f);
    EXPECT_FLOAT_EQ(q.Characters.at(0).DrawScale().y, 0.95f);
}

// One zero part replaces the whole scale, so {1, 0} does not keep its 1. Only zero counts as
// unset: the negative part in {-1, 1} is drawn as given.
TEST(QuizContentTest, AFigureIsDrawnAtItsScaleUnlessEitherPartIsZero) {
    const struct {
        engine::Vector2 scale, drawn;
    } cases[] = {{{0, 1}, {0.95f, 0.95f}},
                 {{1, 0}, {0.95f, 0.95f}},
                 {{0, 0}, {0.95f, 0.95f}},
                 {{1.2f, 0.8f}, {1.2f, 0.8f}},
                 {{-1, 1}, {-1, 1}}};
    for (const auto& c : cases) {
        QuestionSO::CharactersData figure;
        figure.Scale = c.scale;
        EXPECT_FLOAT_EQ(figure.DrawScale().x, c.drawn.x) << c.scale.x << "," << c.scale.y;
        EXPECT_FLOAT_EQ(figure.DrawScale().y, c.drawn.y) << c.scale.x << "," << c.scale.y;
    }
}

TEST(QuizContentTest, ARecordTheRulesCannotUseIsRefusedByName) {
    const struct {
        const char* fault;
        json change;
        const char* named;
    } cases[] = {
        {"requiresRetry short",
         {{"requiresRetry", {false, true}}},
         "question 1 (s0_q1_title): requiresRetry holds 2"},
        {"nextQuestionIndices long", {{"nextQuestionIndices", {1, 1, 1, 1}}}, "nextQuestionIndices holds 4"},
        {"FeedbackText short", {{"FeedbackText", {"fa"}}}, "FeedbackText holds 1"},
        {"rewardAmount short", {{"rewardAmount", {1, 2}}}, "rewardAmount holds 2"},
        {"characterRewards missing", {{"hasCharacterRewards", true}}, "characterRewards holds 0"},
        {"no options", {{"options", json::array()}}, "a question without options"},
        {"figure outside the cast",
         {{"Characters", {{{"characterIndex", 3}}}}},
         "characterIndex 3 lies outside"},
        {"negative figure", {{"Characters", {{{"characterIndex", -1}}}}}, "characterIndex -1 lies outside"},
        {"unknown tag",
         {{"Characters", {{{"characterIndex", 0}, {"QuestionAnimation", {{"prefab", "Dog"}}}}}}},
         "the figure tag \"Dog\""},
        {"wrong type", {{"levelConditions", "seven"}}, "Quiz/Story_9"},
    };
    for (const auto& c : cases) {
        json story = GoodStory();
        // update replaces the named keys and keeps the rest. The change goes into the second
        // question, which the messages call question 1 because they count from 0.
        story["questions"][1].update(c.change);
        const std::string error = Refusal(story);
        EXPECT_NE(error.find(c.named), std::string::npos) << c.fault << ": " << error;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the resource name.
        EXPECT_EQ(error.rfind("Quiz/Story_9", 0), 0u) << c.fault << ": " << error;
    }
    json empty = GoodStory();
    empty["questions"] = json::array();
    EXPECT_NE(Refusal(empty).find("a story without questions"), std::string::npos);
    EXPECT_NE(Refusal(json::array()).find("not a JSON object"), std::string::npos);
    // An empty rewardAmount is allowed, unlike one with 2 entries for 3 options: the rewards are
    // either left out or given for every option.
    json rewardless = GoodStory();
    rewardless["questions"][0]["rewardAmount"] = json::array();
    std::string error;
    EXPECT_TRUE(QuizContent::ParseStory(rewardless.dump(), "Quiz/Story_9", Cast(), error))
        << "no reward line";
}

// Hero looks are the leading entries with cast index 0. 19 is a minimum, as 25 pass too, and 18
// are refused with the count found. In the row {19, 0} the closing entry is one more boy, so there
// are looks enough but no effect at the end.
TEST(QuizContentTest, TheMainMenuNeedsNineteenLooksAndTheEffectLast) {
    const auto look = [](int heroLooks, int lastIndex) {
        json figures = json::array();
        for (int i = 0; i < heroLooks; ++i) figures.push_back({{"characterIndex", 0}});
        figures.push_back({{"characterIndex", lastIndex}});
        return json{{"Backgrounds", {"b0", "b1"}}, {"Characters", figures}}.dump();
    };
    const struct {
        int looks, last;
        const char* refusal;
    } cases[] = {{19, 2, nullptr},
                 {25, 2, nullptr},
                 {18, 2, "18 hero looks before the other figures, 19 needed"},
                 {19, 0, "the last entry is no effect figure"},
                 {19, 1, "the last entry is no effect figure"},
                 {0, 2, "0 hero looks"}};
    for (const auto& c : cases) {
        std::string error;
        const auto loaded =
            QuizContent::ParseMainBackground(look(c.looks, c.last), "Quiz/MainBackground", Cast(), error);
        if (!c.refusal) {
            EXPECT_TRUE(loaded) << error;
            continue;
        }
        EXPECT_FALSE(loaded) << c.looks;
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_EQ(error.rfind("Quiz/MainBackground", 0), 0u) << error;
    }
}

// The menu stands story 1's characters, in entry order, at anchors 1, 2, ... after the hero's.
TEST(QuizContentTest, TheMainMenuRefusesASideCharacterWithoutAnEntryOrAnAnchor) {
    std::string error;
    // Selena appears twice, as index 1 and as "Selena-right" at index 4, both with the prefab
    // "Selena". The menus below use index 4, so accepting them shows that an entry need not carry
    // the title "Selena" to stand for her.
    const auto cast = QuizContent::ParseCast(
        R"({"characters": [{"Title": "BoyCharacter", "Prefab": "Boy"}, {"Title": "Selena", "Prefab": "Selena"},
                           {"Title": "Anna", "Prefab": "Anna"}, {"Title": "Tina", "Prefab": "Tina"},
                           {"Title": "Selena-right", "Prefab": "Selena"}, {"Title": "Effect", "Prefab": "Effect"}]})",
        "Cast", error);
    ASSERT_TRUE(cast) << error;
    const auto look = [](std::vector<int> sides) {
        json figures = json::array();
        for (int i = 0; i < 19; ++i) figures.push_back({{"characterIndex", 0}});
        for (int side : sides) figures.push_back({{"characterIndex", side}});
        figures.push_back({{"characterIndex", 5}});
        return json{{"Backgrounds", {"b0"}}, {"Characters", figures}}.dump();
    };
    const std::vector<std::string> friends = {"Selena", "Anna", "Tina"};
    const struct {
        std::vector<int> sides;
        int anchors;
        const char* refusal;
    } cases[] = {{{4, 2, 3}, 4, nullptr},
                 {{4, 2, 3}, 0, nullptr},
                 {{4, 2}, 4, "the side character \"Tina\" has no main menu entry"},
                 {{4, 2, 3}, 3, "the side character \"Tina\" has no main menu anchor (place 3 of 2)"},
                 {{3, 2, 4}, 3, "the side character \"Selena\" has no main menu anchor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchors);
        const auto loaded = QuizContent::ParseMainBackground(look(c.sides), "Quiz/MainBackground", *cast,
                                                             error, friends, c.anchors);
        if (!c.refusal) {
            EXPECT_TRUE(loaded) << error;
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
}

// Goes through the remaining parsers with one fault each: a prefab that is no known figure tag, a
// title used twice, a demo slide pointing at index 5 of a three-entry cast, and a story resource
// that does not exist. The messages give the place within the resource as well, such as "slide 0
// Characters[0]".
TEST(QuizContentTest, CastAndDemoFaultsAreRefusedToo) {
    std::string error;
    EXPECT_FALSE(QuizContent::ParseCast(R"({"characters": [{"Title": "A", "Prefab": "Cat"}]})",
                                        "Quiz/Characters", error));
    EXPECT_NE(error.find("Quiz/Characters characters[0]: the figure tag \"Cat\""), std::string::npos)
        << error;
    EXPECT_FALSE(QuizContent::ParseCast(
        R"({"characters": [{"Title": "A", "Prefab": "Boy"}, {"Title": "A", "Prefab": "Anna"}]})",
        "Quiz/Characters", error));
    EXPECT_NE(error.find("the title \"A\" is taken"), std::string::npos) << error;
    EXPECT_FALSE(QuizContent::ParseLiveDemo(R"({"slides": [{"Characters": [{"characterIndex": 5}]}]})",
                                            "Quiz/LiveDemo_0", Cast(), error));
    EXPECT_NE(error.find("Quiz/LiveDemo_0 slide 0 Characters[0]: characterIndex 5"), std::string::npos)
        << error;
    EXPECT_FALSE(QuizContent::LoadStory("Quiz/NoSuchStory", Cast(), error));
    EXPECT_NE(error.find("Quiz/NoSuchStory: no such resource"), std::string::npos) << error;
}

}  // namespace
