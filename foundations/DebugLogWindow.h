#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Text.h"

// The hidden developer window with two log panes, fed by DebugLogger. Ten taps on the career
// page's settings tab between two clearings of the counter (every 5 s) show or hide it.
class DebugLogWindow : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kTapsToToggle = 10;
    static constexpr double kTapResetSeconds = 5;

    static inline DebugLogWindow* instance = nullptr;
    // Set by the ad service: switches its network debugger on.
    static inline std::function<void()> enableApplovinDebuger;

    // Scene references. The buttons call SwitchPane1 and SwitchPane2.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> toggle;
    engine::Ref<engine::GameObject> toggle2;
    engine::Ref<engine::GameObject> scrollRect;
    engine::Ref<engine::GameObject> scrollRect2;

    // The two panes' text elements; they show logText and logText2.
    engine::Ref<engine::Text> logTextView;
    engine::Ref<engine::Text> logTextView2;

    // What the view shows; the scene objects above follow the three flags.
    std::string logText;
    std::string logText2;
    bool panelShown = false;
    bool paneShown = false;
    bool pane2Shown = false;

    std::vector<std::string> logs;
    std::vector<std::string> logs2;
    int clickedTimes = 0;
    int clickedApplovinDebug = 0;

    void Toggle();
    void ToggleApplovinDebuger();
    void SwitchPane1();
    void SwitchPane2();
    void AddLog(const std::string& message);
    void AddLog2(const std::string& message);
    void ClearLogs();
    void ResetEvery5Seconds();

    std::string StateName() const override { return "DebugLogWindow"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ShowPanel(bool shown);
    void ShowPane(bool shown);
    void ShowPane2(bool shown);
    static void ShowText(const engine::Ref<engine::Text>& view, const std::string& text,
                         const engine::Ref<engine::GameObject>& scrollView);

    uint64_t listener_ = 0;
    uint64_t listener2_ = 0;
};
