/*
 * Keeps each event's listeners in a plain list and calls them in order on Raise. The static events
 * outlive the components that listen, so every listener must be removed by its owner.
 */
#include "minigames/quiz/GameEvents.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    for (auto& [name, event] : GameEvents::All()) event->Clear();
});
}  // namespace

void QuizEvent::Add(const void* owner, std::string operation, Call call) {
    listeners_.push_back({owner, std::move(operation), std::move(call)});
}

// Searches from the back, so with A, B, A registered, removing A takes the third entry. An unknown
// pair changes nothing.
void QuizEvent::Remove(const void* owner, std::string_view operation) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if (it->owner == owner && it->operation == operation) {
            // A reverse iterator's base lies one element further on, hence the step before
            // converting.
            listeners_.erase(std::next(it).base());
            return;
        }
    }
}

void QuizEvent::Raise() const {
    // Iterating over a copy keeps the loop valid when a listener changes the list.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners)
        if (listener.call) listener.call();
}

std::vector<std::pair<std::string_view, QuizEvent*>> GameEvents::All() {
    return {{"OnAnswerAdvance", &OnAnswerAdvance},
            {"OnAnswerWrong", &OnAnswerWrong},
            {"OnShowVideo", &OnShowVideo},
            {"OnLevelComplete", &OnLevelComplete},
            {"OnUITransition", &OnUITransition},
            {"OnButtonClick", &OnButtonClick},
            {"OnLevelUnlock", &OnLevelUnlock},
            {"OnRetryTimer", &OnRetryTimer},
            {"OnLevelAlreadyCompleted", &OnLevelAlreadyCompleted},
            {"OnQuestionDisplayed", &OnQuestionDisplayed},
            {"OnUITransitionSound", &OnUITransitionSound},
            {"OnAdStarted", &OnAdStarted},
            {"OnAdCompleted", &OnAdCompleted},
            {"OnNextLevel", &OnNextLevel}};
}
