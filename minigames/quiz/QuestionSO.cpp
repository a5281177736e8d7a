/*
 * Answers per-option lookups with a bounds check first, so an index such as -1 gives false instead
 * of reading outside the vector.
 */
#include "minigames/quiz/QuestionSO.h"

#include <numeric>

int QuestionSO::CharacterReward::Sum() const {
    return std::accumulate(characterValues.begin(), characterValues.end(), 0);
}

engine::Vector2 QuestionSO::CharactersData::DrawScale() const {
    if (Scale.x == 0 || Scale.y == 0) return {0.95f, 0.95f};
    return Scale;
}

bool QuestionSO::IsRight(int option) const {
    return option >= 0 && option < static_cast<int>(requiresRetry.size()) && !requiresRetry[option];
}

// Only the sign counts: 0 continues at question 0, -1 ends.
bool QuestionSO::EndsStory(int option) const {
    return option >= 0 && option < static_cast<int>(nextQuestionIndices.size()) &&
           nextQuestionIndices[option] < 0;
}
