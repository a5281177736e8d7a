#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The event races' manager. So far the refresh a level-up starts.
class EventGameManager : public engine::Component {
  public:
    static inline EventGameManager* ins = nullptr;

    // The current event's id, "-1" when there is none.
    static std::string GetEventId();

    // Re-reads the event definition when its state is not known yet; not built yet.
    engine::Routine CheckingEveryFewMinutes();
    // The result of the last event race and the check for a running one; not built yet.
    void GetResultOfEvent() {}
    void CheckExistEvent() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
