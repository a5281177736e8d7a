#pragma once

#include <string_view>

#include "engine/core/Component.h"

// The gate of the game's diagnostic log: nothing reaches the platform log unless development
// logging is switched on. Without an instance nothing is written.
class LogManager : public engine::Component {
  public:
    static inline LogManager* Instance = nullptr;

    bool IsDevelopmentLoggingEnabled = false;

    static void Log(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
