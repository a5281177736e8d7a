#include "foundations/DebugLogWindow.h"

#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DebugLogger.h"

namespace {
engine::StaticReset reset([] {
    DebugLogWindow::instance = nullptr;
    DebugLogWindow::enableApplovinDebuger = nullptr;
});

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}
}  // namespace

void DebugLogWindow::Awake() {
    if (!engine::ClaimFirstInstance(instance, this)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    ShowPane(false);
    ShowPane2(false);
    ShowPanel(false);
    InvokeRepeating("ResetEvery5Seconds", kTapResetSeconds, kTapResetSeconds,
                    [this] { ResetEvery5Seconds(); });
}

void DebugLogWindow::OnEnable() {
    // A duplicate lives until the end of its first frame; it must not take lines meanwhile.
    if (instance != this) return;
    listener_ = DebugLogger::OnLogAdded.Add([this](const std::string& line) { AddLog(line); });
    listener2_ = DebugLogger::OnLogAdded2.Add([this](const std::string& line) { AddLog2(line); });
}

void DebugLogWindow::OnDisable() {
    DebugLogger::OnLogAdded.Remove(listener_);
    DebugLogger::OnLogAdded2.Remove(listener2_);
    listener_ = listener2_ = 0;
}

void DebugLogWindow::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

void DebugLogWindow::Toggle() {
    ++clickedTimes;
    if (clickedTimes % kTapsToToggle == 0) ShowPanel(!panelShown);
}

void DebugLogWindow::ToggleApplovinDebuger() {
    if (++clickedApplovinDebug < kTapsToToggle) return;
    engine::Debug::Log("Enable Applovin Debuger");
    if (enableApplovinDebuger) enableApplovinDebuger();
    clickedApplovinDebug = 0;
}

void DebugLogWindow::SwitchPane1() {
    ShowPane(!paneShown);
    if (paneShown) ShowPane2(false);
}

void DebugLogWindow::SwitchPane2() {
    ShowPane2(!pane2Shown);
    if (pane2Shown) ShowPane(false);
}

void DebugLogWindow::AddLog(const std::string& message) {
    logs.push_back(message);
    logText = Joined(logs);
}

void DebugLogWindow::AddLog2(const std::string& message) {
    logs2.push_back(message);
    logText2 = Joined(logs2);
}

void DebugLogWindow::ClearLogs() {
    logs.clear();
    logs2.clear();
    logText.clear();
    logText2.clear();
}

void DebugLogWindow::ResetEvery5Seconds() {
    clickedTimes = 0;
}

void DebugLogWindow::ShowPanel(bool shown) {
    panelShown = shown;
    SetShown(panel, shown);
}

void DebugLogWindow::ShowPane(bool shown) {
    paneShown = shown;
    SetShown(scrollRect, shown);
}

void DebugLogWindow::ShowPane2(bool shown) {
    pane2Shown = shown;
    SetShown(scrollRect2, shown);
}

nlohmann::json DebugLogWindow::DumpState() const {
    return {{"panelShown", panelShown},
            {"paneShown", paneShown},
            {"pane2Shown", pane2Shown},
            {"logs", logs},
            {"logs2", logs2},
            {"clickedTimes", clickedTimes},
            {"clickedApplovinDebug", clickedApplovinDebug}};
}
