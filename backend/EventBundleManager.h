#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Text.h"

class GameManager;

// Switches a scene's objects for the race it plays. In the main scene it switches every object
// of `AllObjects` on; in the event scene (`IsInEvent`) it switches them off, makes the race a
// thunder race, so that the economy uses the event keys, and brings the objects back: the first
// at once, the others 0.1 s later.
class EventBundleManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kShowAllDelaySeconds = 0.1;
    static constexpr const char* kBoosterText = "Disable";
    static inline EventBundleManager* ins = nullptr;

    bool IsInEvent = false;
    std::vector<engine::Ref<engine::GameObject>> AllObjects;
    engine::Ref<engine::Text> txtBooster;
    engine::Ref<GameManager> gameMgr;

    std::string StateName() const override { return "EventBundleManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine EnterEvent();
    void ShowAll(bool on);
};
