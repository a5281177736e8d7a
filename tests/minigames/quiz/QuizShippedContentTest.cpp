/*
 * Loads the quiz content the game ships, through the game's own loaders, and checks that a player
 * can get through it and that the screens can show it. The content is read once per test into one
 * structure; the tests then look at question order and rewards, reachable totals, the cast and the
 * demos, and the texts. For the texts, the keys on screen are collected first with the size of
 * their boxes, then looked up and measured in each language. These checks fail on a content edit,
 * even when no code has changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/TextMetrics.h"
#include "minigames/quiz/LocalizationManager.h"
#include "minigames/quiz/QuizContent.h"
#include "support/TestWorld.h"

// The shipped quiz content, read by the game's own loaders, against what the quiz's rules and
// screens need of it.
namespace {

constexpr int kStories = 4;

// A failed load leaves its member empty or the story list short, so tests check sizes before they
// index.
struct Content {
    CharactersSO cast;
    std::vector<StorySO> stories;
    MainBackgroundSO menu;
    LiveDemoContentSO demo;
    DemoContentSO still;
};

// The cast comes first because the stories, the menu and the live demo are read against it;
// without one, the rest is skipped. Failures are reported with EXPECT, since gtest's ASSERT needs
// a function that returns void, and the remaining files are still tried.
Content Load() {
    Content c;
    std::string error;
    auto cast = QuizContent::LoadCast("Quiz/Characters", error);
    EXPECT_TRUE(cast) << error;
    if (!cast) return c;
    c.cast = *cast;
    for (int s = 0; s < kStories; ++s) {
        auto story = QuizContent::LoadStory("Quiz/Story_" + std::to_string(s), c.cast, error);
        EXPECT_TRUE(story) << error;
        if (story) c.stories.push_back(*story);
    }
    // Story 1's friends each have an entry and one of the menu's three anchors after the hero's.
    std::vector<std::string> friends;
    // Guarded because a story that failed to load is not in the list, and index 1 may then not
    // exist.
    if (c.stories.size() > 1)
        for (const StorySO::characterIcon& f : c.stories[1].characters) friends.push_back(f.Title);
    EXPECT_EQ(friends.size(), 3u);
    auto menu = QuizContent::LoadMainBackground("Quiz/MainBackground", c.cast, error, friends, 4);
    EXPECT_TRUE(menu) << error;
    if (menu) c.menu = *menu;
    auto demo = QuizContent::LoadLiveDemo("Quiz/LiveDemo_0", c.cast, error);
    EXPECT_TRUE(demo) << error;
    if (demo) c.demo = *demo;
    auto still = QuizContent::LoadDemo("Quiz/StillDemo_0", error);
    EXPECT_TRUE(still) << error;
    if (still) c.still = *still;
    return c;
}

// A text shown in a box: its key and the box it must fit, wrapped at spaces.
struct Shown {
    std::string key;
    float width;
    int fontSize;
    int lines;
};

// Counts lines the greedy way: a word joins the current line while the result fits the width, and
// otherwise opens a new one. If two words take 300 and a third makes it 480 in a box 460 wide, the
// third starts line two. A newline starts a new paragraph, an empty paragraph still takes a line,
// and an empty text gives 0.
int WrappedLines(const std::string& text, float width, int fontSize) {
    int lines = 0;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        ++lines;
        for (std::string word; words >> word;) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && engine::TextMetrics::LineWidth(longer, fontSize) > width) {
                ++lines;
                line = word;
            } else {
                line = longer;
            }
        }
        if (engine::TextMetrics::LineWidth(line, fontSize) > width) return 99;
    }
    return lines;
}

// Lists keys, not translated texts, so one list serves each language. The numbers are the box's
// width, the font size and the most lines allowed.
std::vector<Shown> TextsShown(const Content& c) {
    std::vector<Shown> shown;
    const auto speech = [&shown](const QuestionSO::CharactersData& figure) {
        // A figure may leave some of its three texts empty; those are skipped, as an empty key has
        // no translation to look up.
        for (const std::string* key :
             {&figure.QuestionAnswerText, &figure.CorrectAnswerText, &figure.WrongAnswerText})
            if (!key->empty()) shown.push_back({*key, 440, 32, 2});
    };
    for (const StorySO& story : c.stories)
        for (const QuestionSO& q : story.questions) {
            shown.push_back({q.Title, 460, 34, 2});
            shown.push_back({q.scenarioText, 960, 40, 4});
            shown.push_back({q.questionText, 960, 40, 2});
            for (const std::string& option : q.options) shown.push_back({option, 820, 40, 2});
            for (const std::string& feedback : q.FeedbackText) shown.push_back({feedback, 900, 38, 3});
            for (const auto& figure : q.Characters) speech(figure);
        }
    for (const auto& slide : c.demo.slides) shown.push_back({slide.text, 900, 40, 3});
    for (const auto& slide : c.still.slides) shown.push_back({slide.text, 900, 40, 3});
    return shown;
}

class QuizShippedContentTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Members are initialised in the order they are declared, so the world already stands when
    // Load() runs. Keep it above this one.
    Content content = Load();
};

TEST_F(QuizShippedContentTest, FourStoriesOfTwelveQuestionsWithRisingPlanes) {
    ASSERT_EQ(content.stories.size(), 4u);
    for (int s = 0; s < kStories; ++s) {
        const StorySO& story = content.stories[s];
        // Fatal on purpose: the loop below indexes questions 0 to 11 without another check.
        ASSERT_EQ(story.questions.size(), 12u) << "gems need 10 questions, the cloud copy keeps 15";
        int plane = 0;
        for (int q = 0; q < 12; ++q) {
            const QuestionSO& question = story.questions[q];
            const std::string at = "story " + std::to_string(s) + " question " + std::to_string(q);
            EXPECT_GE(question.options.size(), 2u) << at;
            EXPECT_LE(question.options.size(), 4u) << at;
            // Compares with the question before, so equal planes pass and only a drop fails. A
            // drop would mean a later question opens before an earlier one.
            EXPECT_GE(question.levelConditions, plane) << at << ": the planes never fall back";
            EXPECT_LE(question.levelConditions, 135) << at;
            plane = question.levelConditions;
            EXPECT_TRUE(std::ranges::any_of(question.requiresRetry, [](bool wrong) { return !wrong; }))
                << at << ": some option must be right";
            EXPECT_EQ(question.HasGemReward, q == 4 || q == 9) << at;
            // The fifth question gives 10 gems and the tenth gives 20; any other must hold 0, so
            // that no amount is left without its flag.
            EXPECT_EQ(question.GemAmount, q == 4 ? 10 : q == 9 ? 20 : 0) << at;
            // Each option of a question leads to the same next one, so a story is a straight line.
            // The -1 of question 11 ends it.
            for (int next : question.nextQuestionIndices) EXPECT_EQ(next, q == 11 ? -1 : q + 1) << at;
        }
    }
    EXPECT_LE(content.stories[0].questions[0].levelConditions, 7)
        << "playable when the quiz opens at plane 7";
}

TEST_F(QuizShippedContentTest, StoryOnesFriendsCanEachReachTheMenu) {
    ASSERT_EQ(content.stories.size(), 4u);
    const StorySO& friends = content.stories[1];
    ASSERT_EQ(friends.characters.size(), 3u);
    for (size_t c = 0; c < 3; ++c) {
        const auto& icon = friends.characters[c];
        EXPECT_TRUE(std::ranges::any_of(content.cast.characters,
                                        [&](const auto& d) { return d.Title == icon.Title; }))
            << icon.Title << " is no cast title";
        // Adds up the most this friend can gain from each question. If the options give 5, 0 and
        // -2, the question adds 5. The result is the highest total any play can reach.
        int best = 0;
        for (const QuestionSO& q : friends.questions) {
            EXPECT_TRUE(q.hasCharacterRewards);
            EXPECT_TRUE(q.rewardAmount.empty()) << "the friends story scores by character values only";
            // Starts below any real value, so that a question whose options all cost points still
            // counts with its smallest loss instead of 0.
            int most = INT32_MIN;
            for (const auto& reward : q.characterRewards) {
                ASSERT_EQ(reward.characterValues.size(), 3u);
                most = std::max(most, reward.characterValues[c]);
            }
            best += most;
        }
        // A new player's total is 0, so a threshold of 0 would already be met before the first
        // answer.
        EXPECT_GT(icon.characterAppearanceThreshold, 0) << icon.Title;
        EXPECT_GE(best, icon.characterAppearanceThreshold) << icon.Title << " can never reach the menu";
    }
}

TEST_F(QuizShippedContentTest, StoryTwosBestPathReachesTheTopTier) {
    ASSERT_EQ(content.stories.size(), 4u);
    int best = 0;
    for (const QuestionSO& q : content.stories[2].questions) {
        int most = INT32_MIN;
        // Options that need a retry are left out, so the sum follows right answers only. at()
        // throws when a question has fewer rewards than options, which gtest reports as a failure.
        for (size_t o = 0; o < q.options.size(); ++o)
            if (!q.requiresRetry[o]) most = std::max(most, q.rewardAmount.at(o));
        best += most;
    }
    EXPECT_GE(best, 161001);
}

TEST_F(QuizShippedContentTest, TheMenuTheCastAndTheDemoHoldWhatTheScreensUse) {
    EXPECT_EQ(content.menu.Backgrounds.size(), 13u) << "one for each progress of story 3, -1 to 11";
    ASSERT_GE(content.menu.Characters.size(), 20u);
    std::set<std::string> tags;
    for (const auto& figure : content.cast.characters) tags.insert(figure.Prefab);
    // The sets must be equal, so a figure with an unknown tag fails just as a missing one does.
    // Figures may share a tag.
    EXPECT_EQ(tags, (std::set<std::string>{"Boy", "Selena", "Anna", "Tina", "Effect"}));
    EXPECT_TRUE(std::ranges::any_of(content.cast.characters, [](const auto& d) {
        return d.Title == "BoyCharacter";
    })) << "the demo keeps this figure on screen between slides";
    EXPECT_EQ(content.demo.slides.size(), 4u);
    for (const auto& slide : content.demo.slides) EXPECT_FALSE(slide.image.empty());
}

TEST_F(QuizShippedContentTest, EveryFileHoldsEveryKeyWithoutAMarkOrSpaceAndEveryTextFits) {
    const std::vector<Shown> shown = TextsShown(content);
    // Keeps the test from passing on a nearly empty list after a failed load.
    ASSERT_GT(shown.size(), 400u);
    auto& texts = *world.Object("Texts")->AddComponent<LocalizationManager>();
    std::set<std::string> englishKeys;
    for (std::string_view language : LocalizationManager::kLanguages) {
        const std::string path = "Localization/" + std::string(language);
        const auto raw = engine::Resources::LoadText(path);
        ASSERT_TRUE(raw) << path;
        // Looks at the raw text, before the language loader has had a chance to change it.
        EXPECT_EQ(raw->find("\xEF\xBB\xBF"), std::string::npos) << path << " holds a byte-order mark";
        texts.LoadLanguage(language);
        // Shows that the loader really took this file, so that the checks below do not run on
        // another language's texts.
        ASSERT_EQ(texts.file, path);
        std::set<std::string> keys;
        for (const auto& [key, value] : texts.dict) {
            keys.insert(key);
            // A key that cleaning would change is stored under a spelling that a cleaned lookup
            // does not produce.
            EXPECT_EQ(LocalizationManager::CleanKey(key), key) << path << ": [" << key << "] is never found";
            EXPECT_FALSE(value.empty()) << path << ": " << key;
        }
        // Later languages are compared with this set. One listed before English would meet an
        // empty set and fail, so English has to come first in kLanguages.
        if (language == "English") englishKeys = keys;
        EXPECT_EQ(keys, englishKeys) << path << " and English differ in their keys";
        for (const Shown& s : shown) {
            ASSERT_TRUE(texts.dict.count(s.key)) << path << " lacks " << s.key;
            const std::string& text = texts.dict.at(s.key);
            EXPECT_LE(WrappedLines(text, s.width, s.fontSize), s.lines)
                << path << " " << s.key << ": \"" << text << "\" outgrows its box";
        }
    }
    // Real translations: no file repeats the English texts wholesale.
    texts.LoadLanguage("English");
    // A copy, not a reference: loading the next language replaces dict, and a reference would then
    // compare each file with itself.
    const auto english = texts.dict;
    for (std::string_view language : {"French", "German", "Italian", "Russian"}) {
        texts.LoadLanguage(language);
        int same = 0;
        // Each equal text counts as 1. at() relies on the equal key sets checked above and throws
        // if a key is missing. Up to 19 matches pass, which leaves room for words that are the
        // same in both languages.
        for (const auto& [key, value] : english) same += texts.dict.at(key) == value;
        EXPECT_LT(same, 20) << language << " repeats " << same << " English texts";
    }
}

}  // namespace
