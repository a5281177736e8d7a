/*
 * Runs the quiz's rules: it loads the cast and stories, tracks the current question, judges
 * answers and works out which questions are open. StartStory must come before LoadQuestion, which
 * shows the question through the UIManager. SubmitAnswer records the choice and hands over to
 * Right or Wrong, which save the outcome and then raise events for the rest of the quiz. Lasting
 * state sits in SaveSystem under story and question indices, while the fields here hold only the
 * running session. Rewards are not paid by SubmitAnswer but by the two separate reward handlers.
 */
#include "minigames/quiz/QuestManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "minigames/quiz/AudioManager.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/QuizContent.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UIManager.h"
#include "playfield/CarRepository.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "session/LevelManager.h"

namespace {
engine::StaticReset reset([] { QuestManager::Instance = nullptr; });

int Count(const auto& list) {
    return static_cast<int>(list.size());
}

// The watch-ad button asks to please one girl on these questions, all of them elsewhere.
bool OneGirlQuestion(int q) {
    // The indices count from 0, so these are the first three questions and the eleventh to the
    // thirteenth.
    return q <= 2 || (q >= 10 && q <= 12);
}
}  // namespace

void QuestManager::Awake() {
    if (AppLovinAds::ins) AppLovinAds::ins->DestroyMainPageBanner();
    // An instance that fails to claim the place stops here and loads no content.
    if (!engine::ClaimFirstInstance(Instance, this)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    if (stories.empty()) LoadContent();
}

void QuestManager::Start() {
    // The lambdas are registered under names because they cannot be compared; OnDestroy has to use
    // the same names to remove them. Each reads its clip name when the event fires, so a later
    // change of the field takes effect.
    GameEvents::OnAnswerAdvance.AddListener(this, "correctAnswerSound",
                                            [this] { PlaySound(correctAnswerSound); });
    GameEvents::OnAnswerWrong.AddListener(this, "wrongAnswerSound", [this] { PlaySound(wrongAnswerSound); });
    GameEvents::OnButtonClick.AddListener(this, "buttonClickSound", [this] { PlaySound(buttonClickSound); });
    GameEvents::OnLevelUnlock.AddListener(this, "levelUnlockSound", [this] { PlaySound(levelUnlockSound); });
}

void QuestManager::OnDestroy() {
    // The events outlive every component.
    GameEvents::OnAnswerAdvance.RemoveListener(this, "correctAnswerSound");
    GameEvents::OnAnswerWrong.RemoveListener(this, "wrongAnswerSound");
    GameEvents::OnButtonClick.RemoveListener(this, "buttonClickSound");
    GameEvents::OnLevelUnlock.RemoveListener(this, "levelUnlockSound");
    engine::ReleaseInstance(Instance, this);
}

// Story indices are saved keys, so a refused story cannot be skipped: the quiz then has none.
void QuestManager::LoadContent() {
    if (storyAssets.empty()) return;
    std::string error;
    // The cast comes first because the stories are loaded against it.
    const auto loadedCast = QuizContent::LoadCast(castAsset, error);
    std::vector<StorySO> loaded;
    if (loadedCast) {
        for (const std::string& path : storyAssets) {
            auto story = QuizContent::LoadStory(path, *loadedCast, error);
            if (!story) break;
            loaded.push_back(std::move(*story));
        }
    }
    // All or nothing: the members are assigned only after everything has loaded, so an error
    // leaves the previous cast and stories in place.
    if (!error.empty()) {
        contentError = error;
        engine::Debug::LogError("The story quiz's content is refused: " + error);
        return;
    }
    cast = *loadedCast;
    stories = std::move(loaded);
}

const StorySO* QuestManager::Story(int s) const {
    return s >= 0 && s < Count(stories) ? &stories[s] : nullptr;
}

// An unknown index leaves currentStory null, which the question methods treat as having no
// question. The pointer leads into stories, so that vector must not change while a story is
// running.
void QuestManager::StartStory(int index) {
    storyIndex = index;
    currentStory = Story(index);
}

void QuestManager::LoadQuestion(int index) {
    const int n = currentStory ? Count(currentStory->questions) : 0;
    // The inner max keeps the upper bound from falling below 0, which clamp does not allow. With
    // five questions, index 7 becomes 4; with none, the index is 0 and GetCurrentQuestion returns
    // null.
    questionIndex = std::clamp(index, 0, std::max(n - 1, 0));
    DisplayCurrentQuestion();
}

void QuestManager::DisplayCurrentQuestion() {
    if (AudioManager* audio = AudioManager::Instance; audio && currentStory)
        audio->PlayMusic(audio->Clip(currentStory->music));
    if (UIManager::Instance) UIManager::Instance->DisplayQuestion(GetCurrentQuestion());
}

const QuestionSO* QuestManager::GetCurrentQuestion() const {
    if (!currentStory || questionIndex < 0 || questionIndex >= Count(currentStory->questions)) return nullptr;
    return &currentStory->questions[questionIndex];
}

// The saved index, or -1 when there is no progress or no such story. Clamping covers a save that
// goes beyond the story: with five questions, a saved 7 counts as 4.
int QuestManager::Progress(int s) const {
    const StorySO* story = Story(s);
    if (!story) return -1;
    return std::clamp(SaveSystem::LoadProgress(s), -1, Count(story->questions) - 1);
}

// Without a LevelManager every question counts as open. An index past the end is tested against
// the last question's condition, which lets GetNextUnlockedLevel ask about progress + 1 without a
// check of its own.
bool QuestManager::GetConditionLevelState(int s, int q) const {
    if (!LevelManager::ins) return true;
    const StorySO* story = Story(s);
    if (!story || story->questions.empty()) return false;
    const int n = Count(story->questions);
    return CarRepository::lastFreeCar >= story->questions[std::clamp(q, 0, n - 1)].levelConditions;
}

int QuestManager::GetNextUnlockedLevel(int s) const {
    const StorySO* story = Story(s);
    if (!story) return -1;
    const int p = Progress(s);
    // With ten questions and progress 3, the result is 4 if question 4's condition is met and 3 if
    // not. At progress 9 the cap keeps it at 9 instead of 10.
    return std::min(p + (GetConditionLevelState(s, p + 1) ? 1 : 0), Count(story->questions) - 1);
}

// True when some story has an open question beyond its progress. A finished story of ten never
// qualifies, as its next level stays 9 and 10 would be needed.
bool QuestManager::GetNewUnlockedLevel() const {
    for (int s = 0; s < Count(stories); ++s)
        if (GetNextUnlockedLevel(s) >= Progress(s) + 1) return true;
    return false;
}

bool QuestManager::GetStateOfFirstTimePlaying() const {
    for (int s = 0; s < Count(stories); ++s)
        if (Progress(s) >= 0) return false;
    return true;
}

// Turns the zero-based indices into event name parts. For story 0 and question 3, steps of 1 and 1
// give "T1_L4", and steps of 2 and 2 give "T2_L5".
std::string QuestManager::Suffix(int storyStep, int questionStep) const {
    return "T" + std::to_string(storyIndex + storyStep) + "_L" + std::to_string(questionIndex + questionStep);
}

// Asks whether another option would have pleased the characters more in total. With sums 2, 5 and
// 3, choosing the 3 meets the larger 5 and gets a "happy" text, while choosing the 5 ends with
// "Try Again". The caller must ensure that option is within characterRewards.
void QuestManager::ChooseWatchAdText(const QuestionSO& question, int option) {
    const int sum = question.characterRewards[option].Sum();
    engine::Debug::Log("Selected Reward: " + std::to_string(sum));
    for (const QuestionSO::CharacterReward& entry : question.characterRewards) {
        const int other = entry.Sum();
        engine::Debug::Log("Reward selected si " + std::to_string(sum) +
                           " and the reward that we Comparison is " + std::to_string(other));
        if (other > sum) {
            watchAdButtonText = OneGirlQuestion(questionIndex) ? "Make her happy" : "Make them happy";
            return;
        }
        watchAdButtonText = "Try Again";
    }
}

void QuestManager::SubmitAnswer(int option) {
    SelectedIndexQuestion = option;
    const QuestionSO* question = GetCurrentQuestion();
    if (!question) return;
    if (option < 0 || option >= Count(question->options)) {
        engine::Debug::LogWarning("The question has no option " + std::to_string(option));
        return;
    }
    // A current question implies a current story, so the pointer can be used here without its own
    // check.
    const bool characterValues = !currentStory->characters.empty() && question->hasCharacterRewards &&
                                 option < Count(question->characterRewards);
    if (characterValues) ChooseWatchAdText(*question, option);
    GameEvents::OnButtonClick.Raise();
    // Stored before the answer is judged: Right clears it again, while Wrong leaves it in place.
    SaveSystem::SaveSelectedAnswer(storyIndex, questionIndex, option);
    if (characterValues) {
        // Set before Right or Wrong raises its events, so that listeners already see this answer's
        // values.
        CharactersRewards = question->characterRewards[option];
        if (RewardManager::instance) {
            const auto& values = CharactersRewards->characterValues;
            // A single negative value is enough: 3 and -1 give a mood of -1 although their sum is
            // positive.
            RewardManager::instance->BoyMood =
                std::any_of(values.begin(), values.end(), [](int v) { return v < 0; }) ? -1 : 0;
        }
    }
    // An option without an amount leaves the value of the earlier answer in place.
    if (option < Count(question->rewardAmount)) SavedAmountAnswer = question->rewardAmount[option];
    if (question->IsRight(option))
        Right(*question, option);
    else
        Wrong(option);
}

void QuestManager::Wrong(int) {
    FirebaseAnalytics::LogEvent(FirebaseLogs::IdleAnswerWrong + Suffix(1, 1));
    // The failure is saved before the event, so a listener that reads the saved state sees this
    // answer's result.
    SaveSystem::SetLevelFailed(storyIndex, questionIndex, true);
    SaveSystem::SetRetryChoiceMade(storyIndex, questionIndex, false);
    GameEvents::OnAnswerWrong.Raise();
}

void QuestManager::Right(const QuestionSO& question, int option) {
    SaveSystem::ClearRetryChoice(storyIndex, questionIndex);
    SaveSystem::ClearSelectedAnswer(storyIndex, questionIndex);
    FirebaseAnalytics::LogEvent(FirebaseLogs::IdleAnswerCorrect + Suffix(1, 1));
    // Steps of 2 name the thread after the current one, whereas the line above reports the
    // question just answered.
    FirebaseAnalytics::LogEvent(FirebaseLogs::DuriRarThreadUnlock + Suffix(2, 2));
    SaveSystem::SetLevelFailed(storyIndex, questionIndex, false);
    // Must be tested before the completed flag is set below. Otherwise no progress would be saved,
    // and without the test, replaying question 2 at progress 5 would set the progress back to 2.
    if (!SaveSystem::IsLevelCompleted(storyIndex, questionIndex))
        SaveSystem::SaveProgress(storyIndex, questionIndex);
    SaveSystem::SetLevelCompleted(storyIndex, questionIndex, true);
    GameEvents::OnLevelUnlock.Raise();
    GameEvents::OnAnswerAdvance.Raise();
    // A question that may be retried leaves here, so it does not raise OnLevelComplete even if the
    // option would end the story.
    if (question.canRetryEvenWhenCorrect) {
        SaveSystem::SetRetryChoiceMade(storyIndex, questionIndex, false);
        return;
    }
    if (question.EndsStory(option)) GameEvents::OnLevelComplete.Raise();
}

void QuestManager::AddCoinHandle() {
    const QuestionSO* question = GetCurrentQuestion();
    if (!question) return;
    // The stored selection, the same after a submit whatever path leads here; after a restart
    // the process's last submit may belong to another question.
    const int option = SaveSystem::GetSelectedAnswer(storyIndex, questionIndex);
    if (option < 0 || option >= Count(question->rewardAmount)) return;
    SaveSystem::AddReward(storyIndex, question->rewardAmount[option]);
}

void QuestManager::AddCharacterRewardsHnadle() {
    const QuestionSO* question = GetCurrentQuestion();
    if (!question || currentStory->characters.empty() || !question->hasCharacterRewards) return;
    // This uses the selection held in memory, which SubmitAnswer sets before it checks the range,
    // so the range is tested again here.
    if (SelectedIndexQuestion < 0 || SelectedIndexQuestion >= Count(question->characterRewards)) return;
    const std::vector<int>& values = question->characterRewards[SelectedIndexQuestion].characterValues;
    // Values are matched to characters by position and the shorter list decides. Three values for
    // two characters add only the first two.
    const int count = std::min(Count(values), Count(currentStory->characters));
    for (int c = 0; c < count; ++c) SaveSystem::AddCharacterReward(storyIndex, c, values[c]);
}

// Before the quiz's screens are in the scene a clip has nowhere to play.
void QuestManager::PlaySound(const std::string& clip) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlaySFX(audio->Clip(clip));
}

nlohmann::json QuestManager::DumpState() const {
    nlohmann::json list = nlohmann::json::array();
    // Progress and unlocks are computed anew for each story, so the dump reflects the saved state
    // at this moment.
    for (int s = 0; s < Count(stories); ++s) {
        nlohmann::json completed = nlohmann::json::array();
        nlohmann::json failed = nlohmann::json::array();
        for (int q = 0; q < Count(stories[s].questions); ++q) {
            if (SaveSystem::IsLevelCompleted(s, q)) completed.push_back(q);
            if (SaveSystem::IsLevelFailed(s, q)) failed.push_back(q);
        }
        list.push_back({{"questions", stories[s].questions.size()},
                        {"progress", Progress(s)},
                        {"nextUnlocked", GetNextUnlockedLevel(s)},
                        {"completed", completed},
                        {"failed", failed},
                        {"totalRewards", SaveSystem::GetTotalRewards(s)}});
    }
    return {{"stories", list},
            {"newUnlocked", GetNewUnlockedLevel()},
            {"firstTimePlaying", GetStateOfFirstTimePlaying()},
            {"lastFreeCar", CarRepository::lastFreeCar},
            {"storyIndex", storyIndex},
            {"questionIndex", questionIndex},
            {"SelectedIndexQuestion", SelectedIndexQuestion},
            {"SavedAmountAnswer", SavedAmountAnswer},
            {"watchAdButtonText", watchAdButtonText},
            {"contentError", contentError}};
}
