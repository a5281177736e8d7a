#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The gate of the game's diagnostic log: nothing reaches the platform log unless development
// logging is switched on. Without an instance nothing is written.
class LogManager : public engine::Component, public engine::StateSource {
  public:
    static inline LogManager* Instance = nullptr;

    bool IsDevelopmentLoggingEnabled = false;

    static void Log(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    std::string StateName() const override { return "LogManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
