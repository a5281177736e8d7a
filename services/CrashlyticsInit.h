#pragma once

#include "engine/core/Component.h"

// Asks the analytics platform whether its services can run here. Until it has answered
// "available", every analytics event is dropped and the other calls into those services wait.
class CrashlyticsInit : public engine::Component {
  public:
    // For the whole process; false until a check answers "available".
    static inline bool isAvailable = false;

  protected:
    void Awake() override;
    // Hands the platform's answers over on the main thread.
    void Update() override;

  private:
    bool waiting_ = false;
};
