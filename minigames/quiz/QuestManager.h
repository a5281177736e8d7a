#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "minigames/quiz/CharactersSO.h"
#include "minigames/quiz/StorySO.h"

// The story quiz's rules: the current story and question, when a question becomes playable,
// what an answer does to the saved state (through SaveSystem), the events it raises and the
// analytics events it logs. Kept across scene loads; a later copy removes its own object.
class QuestManager : public engine::Component, public engine::StateSource {
  public:
    static inline QuestManager* Instance = nullptr;

    // Set by the scene builder: the cast and the stories in display order. A story's index in
    // `stories` is its index in the saved keys and the analytics events.
    std::string castAsset;
    std::vector<std::string> storyAssets;
    CharactersSO cast;
    std::vector<StorySO> stories;
    // Why the stories were refused at load; empty when they loaded.
    std::string contentError;

    std::string correctAnswerSound, wrongAnswerSound, buttonClickSound, levelUnlockSound;

    const StorySO* currentStory = nullptr;
    int storyIndex = 0;
    int questionIndex = 0;
    // The option of the last submitted answer, its character values and its reward amount.
    int SelectedIndexQuestion = -1;
    std::optional<QuestionSO::CharacterReward> CharactersRewards;
    int SavedAmountAnswer = 0;
    // The label of the retry panel's watch-ad button, chosen when an answer is submitted.
    std::string watchAdButtonText;

    int CurrentStoryIndex() const { return storyIndex; }
    int CurrentQuestionIndex() const { return questionIndex; }

    void StartStory(int index);
    // The index clamped to the current story's questions.
    void LoadQuestion(int index);
    void DisplayCurrentQuestion();
    // None without a current story or with the question index outside it.
    const QuestionSO* GetCurrentQuestion() const;
    void SubmitAnswer(int option);

    // C(s, q): the player's top vehicle has reached the plane that question min(q, n - 1) needs;
    // true without a level manager.
    bool GetConditionLevelState(int s, int q) const;
    // N(s): the last playable question, -1 when none.
    int GetNextUnlockedLevel(int s) const;
    // Some story has a playable question that is not completed yet.
    bool GetNewUnlockedLevel() const;
    // No story has progress.
    bool GetStateOfFirstTimePlaying() const;
    // P(s): the saved progress read within -1 .. n - 1, since it may come back from the cloud
    // copy of another build.
    int Progress(int s) const;

    // Adds the reward amount of the option stored for the current question to the story's total.
    void AddCoinHandle();
    // Adds the last submitted option's character values to the story characters' totals.
    void AddCharacterRewardsHnadle();
    void PlaySound(const std::string& clip);

    std::string StateName() const override { return "QuestManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void LoadContent();
    const StorySO* Story(int s) const;
    void ChooseWatchAdText(const QuestionSO& question, int option);
    void Wrong(int option);
    void Right(const QuestionSO& question, int option);
    std::string Suffix(int storyStep, int questionStep) const;
};
