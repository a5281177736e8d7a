/*
 * Checks the quiz's static events and the sound event that carries a clip name. Tests add
 * listeners that write into a shared call log, raise the event and compare the log, so both the
 * number and the order of calls are covered. A listener is identified by its owner together with a
 * method or a name, and removal needs the same pair. The static events live on between tests, so
 * the fixture resets them on both sides of each one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Statics.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/SoundEvent.h"

namespace {

// Has two methods so that tests can tell whether removal looks at the method as well as the
// object. The log is a pointer because several listeners write to the same one.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void Heard() { calls->push_back(name); }
    void Other() { calls->push_back(name + ".other"); }
};

class QuizEventsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Statics::ResetAll(); }
    // Listeners are local to a test, so events that kept them would point at dead objects
    // afterwards.
    void TearDown() override { engine::Statics::ResetAll(); }
    std::vector<std::string> calls;
};

TEST_F(QuizEventsTest, FourteenEventsOfTheirOwn) {
    // A set of addresses drops repeats, so two names that shared one event would bring the size
    // below 14.
    std::set<const QuizEvent*> distinct;
    for (const auto& [name, event] : GameEvents::All()) distinct.insert(event);
    EXPECT_EQ(distinct.size(), 14u);
    for (const auto& [name, event] : GameEvents::All()) event->Raise();  // no listener: nothing happens
}

TEST_F(QuizEventsTest, ListenersRunInTheirOrderAndANestedRaiseRunsInside) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    GameEvents::OnUITransition.AddListener(&a, &Listener::Heard);
    // A lambda cannot be compared, so it is added under an owner and a name, which serve to remove
    // it later.
    GameEvents::OnUITransition.AddListener(&calls, "sound", [] { GameEvents::OnUITransitionSound.Raise(); });
    GameEvents::OnUITransition.AddListener(&b, &Listener::Heard);
    GameEvents::OnUITransitionSound.AddListener(&calls, "record", [this] { calls.push_back("sound"); });
    GameEvents::OnUITransition.Raise();
    // The nested raise is finished before b is called. If it were queued, the order would be a, b,
    // sound.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "sound", "b"}));
}

TEST_F(QuizEventsTest, ARemovedListenerIsNotCalledAndOthersStay) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    QuizEvent& event = GameEvents::OnAnswerAdvance;
    event.AddListener(&a, &Listener::Heard);
    event.AddListener(&a, &Listener::Other);
    event.AddListener(&b, &Listener::Heard);
    event.AddListener(&calls, "lambda", [this] { calls.push_back("lambda"); });
    event.RemoveListener(&a, &Listener::Heard);
    event.RemoveListener(&calls, "lambda");
    // The object b is registered, but with its other method, so the pair does not match. Four
    // listeners were added and two removed, which leaves 2.
    event.RemoveListener(&b, &Listener::Other);  // never added: nothing goes
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.other", "b"}));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST_F(QuizEventsTest, AListenerAddedTwiceGoesOneRemovalAtATime) {
    Listener a{&calls, "a"};
    GameEvents::OnNextLevel.AddListener(&a, &Listener::Heard);
    GameEvents::OnNextLevel.AddListener(&a, &Listener::Heard);
    // Two entries minus one removal leaves one, so the raise calls a once: repeats are neither
    // merged nor removed together.
    GameEvents::OnNextLevel.RemoveListener(&a, &Listener::Heard);
    GameEvents::OnNextLevel.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(QuizEventsTest, AListenerRemovedDuringARaiseGoesFromTheNextOne) {
    Listener a{&calls, "a"};
    // The remover comes first and takes a out while the event is still being raised. That raise
    // still calls a and the second one does not, so the log holds a single entry.
    GameEvents::OnLevelUnlock.AddListener(
        &calls, "remover", [&a] { GameEvents::OnLevelUnlock.RemoveListener(&a, &Listener::Heard); });
    GameEvents::OnLevelUnlock.AddListener(&a, &Listener::Heard);
    GameEvents::OnLevelUnlock.Raise();
    GameEvents::OnLevelUnlock.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(QuizEventsTest, TheResetBetweenRunsEmptiesEveryEvent) {
    Listener a{&calls, "a"};
    for (const auto& [name, event] : GameEvents::All()) event->AddListener(&a, &Listener::Heard);
    engine::Statics::ResetAll();
    for (const auto& [name, event] : GameEvents::All()) EXPECT_EQ(event->ListenerCount(), 0u) << name;
}

TEST_F(QuizEventsTest, ASoundEventHandsItsClipToEveryListener) {
    SoundEvent sound;
    sound.AddListener([this](const std::string& clip) { calls.push_back("1:" + clip); });
    sound.AddListener([this](const std::string& clip) { calls.push_back("2:" + clip); });
    // Both listeners get the same clip in the order they were added; the number in front shows
    // which one wrote the entry.
    sound.Invoke("quiz_click");
    EXPECT_EQ(calls, (std::vector<std::string>{"1:quiz_click", "2:quiz_click"}));
    sound.RemoveAllListeners();
    sound.Invoke("quiz_click");
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
