#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

// One question of a story (a level). Texts are localisation keys; pictures, figures and clips
// are named by the names the frontend and the scene builder know them by.
struct QuestionSO {
    // The values one option gives each story character, in the story's character order.
    struct CharacterReward {
        std::vector<int> characterValues;
        int Sum() const;
    };

    // The animation and skins of a figure on one screen. `prefab` is the figure template's tag:
    // "Selena", "Anna", "Tina", "Boy" or "Effect".
    struct CharacterAnimationData {
        std::string prefab;
        bool animationLoop = false;
        std::string idleAnimation;
        std::string animation;
        std::string Head, SecondHead, ThirdHead, Body;
    };

    // One cast member placed on a screen.
    struct CharactersData {
        // Into the cast (`CharactersSO.characters`).
        int characterIndex = 0;
        CharacterAnimationData QuestionAnimation, CorrectAnimation, WrongAnimation;
        int placementIndex = 0;
        bool ShowAffterSpecialState = false;
        std::string ShowAfterWhatState;
        bool IsImage = false;
        engine::Vector2 offset;
        engine::Vector2 Scale;
        bool ShouldExitScreen = false;
        bool ShouldStayInScreen = false;
        engine::Vector2 ScenarioPos;
        bool Flip = false;
        int ScenarioNumber = 1;
        std::string QuestionAnswerText, CorrectAnswerText, WrongAnswerText;
        bool MultipleHeadSkin = false;
        bool AngryIcon = false, LoveIcon = false, ScareIcon = false, HappyIcon = false, SunglassIcon = false,
             SadIcon = false;

        // The scale the figure is drawn at: 0.95 both ways when either part of `Scale` is 0.
        engine::Vector2 DrawScale() const;
    };

    std::string BackgroundQuestion;
    std::string BackgroundCorrectAnswer;
    std::vector<CharactersData> Characters;
    std::string Title;
    std::string scenarioText;
    std::string questionText;
    std::vector<std::string> options;
    std::vector<std::string> FeedbackText;
    bool canRetryEvenWhenCorrect = false;
    // Per option: the next question, or a negative value that ends the story.
    std::vector<int> nextQuestionIndices;
    // Per option: true for a wrong answer.
    std::vector<bool> requiresRetry;
    std::string rewardIcon;
    // Per option, or empty: no reward line.
    std::vector<int> rewardAmount;
    bool hasCharacterRewards = false;
    std::vector<CharacterReward> characterRewards;
    bool HasGemReward = false;
    int GemAmount = 0;
    // The plane (top unlocked vehicle level) the question needs.
    int levelConditions = 0;
    bool IsComingSoon = false;

    // Option `option` is a right answer; false for an option the question does not have.
    bool IsRight(int option) const;
    // Option `option` ends the story when right.
    bool EndsStory(int option) const;
};
