#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

// An event of the story quiz without arguments. Listeners run in the order they were added,
// on the caller's thread, before Raise returns; one is removed by the (owner, operation) pair it
// was added with, the latest such listener first, as a delegate's removal does.
class QuizEvent {
  public:
    using Call = std::function<void()>;

    template <class T>
    void AddListener(T* owner, void (T::*operation)()) {
        Add(owner, OperationId(operation), [owner, operation] { (owner->*operation)(); });
    }
    template <class T>
    void RemoveListener(T* owner, void (T::*operation)()) {
        Remove(owner, OperationId(operation));
    }
    // A listener that is no member operation: the owner and a name the caller chooses for it.
    void AddListener(const void* owner, std::string operation, Call call) {
        Add(owner, std::move(operation), std::move(call));
    }
    void RemoveListener(const void* owner, std::string_view operation) { Remove(owner, operation); }

    // Listeners added or removed by a listener take effect from the next raise.
    void Raise() const;
    size_t ListenerCount() const { return listeners_.size(); }
    void Clear() { listeners_.clear(); }

  private:
    struct Listener {
        const void* owner;
        std::string operation;
        Call call;
    };

    template <class F>
    static std::string OperationId(F operation) {
        std::string id(sizeof operation, '\0');
        std::memcpy(id.data(), &operation, sizeof operation);
        return std::string(typeid(F).name()) + ":" + id;
    }
    void Add(const void* owner, std::string operation, Call call);
    void Remove(const void* owner, std::string_view operation);

    std::vector<Listener> listeners_;
};

// The quiz's event bus: fourteen events that live as long as the process. The answer rules
// announce outcomes, the screens and the ads wrapper report what they do, and the main game's
// level-up asks the entry button to check itself again.
class GameEvents {
  public:
    static inline QuizEvent OnAnswerAdvance;
    static inline QuizEvent OnAnswerWrong;
    static inline QuizEvent OnShowVideo;
    static inline QuizEvent OnLevelComplete;
    static inline QuizEvent OnUITransition;
    static inline QuizEvent OnButtonClick;
    static inline QuizEvent OnLevelUnlock;
    static inline QuizEvent OnRetryTimer;
    static inline QuizEvent OnLevelAlreadyCompleted;
    static inline QuizEvent OnQuestionDisplayed;
    static inline QuizEvent OnUITransitionSound;
    static inline QuizEvent OnAdStarted;
    static inline QuizEvent OnAdCompleted;
    static inline QuizEvent OnNextLevel;

    // Every event with its name, in declaration order.
    static std::vector<std::pair<std::string_view, QuizEvent*>> All();
};
