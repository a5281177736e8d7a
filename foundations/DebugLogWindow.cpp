/*
 * An on-screen log with two panes, each fed by its own DebugLogger event, inside a panel that
 * repeated taps show or hide. Awake must claim the single instance before OnEnable runs, since
 * only that instance subscribes. A new line is added to its list, the list is joined into one
 * text, and ShowText puts that on screen. Visibility is changed through ShowPanel, ShowPane and
 * ShowPane2, which keep the flags in step with the objects.
 */
#include "foundations/DebugLogWindow.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "foundations/DebugLogger.h"

namespace {
// Clears the static pointer and hook, which would otherwise outlast the objects they refer to.
engine::StaticReset reset([] {
    DebugLogWindow::instance = nullptr;
    DebugLogWindow::enableApplovinDebuger = nullptr;
});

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
    // Sets flags and objects together, so they agree whatever state the objects were in before.
    ShowPane(false);
    ShowPane2(false);
    ShowPanel(false);
    if (toggle)
        if (auto* button = toggle->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { SwitchPane1(); });
    if (toggle2)
        if (auto* button = toggle2->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { SwitchPane2(); });
    // The reset runs on a fixed beat, not from the first tap, so taps on either side of a reset do
    // not add up.
    InvokeRepeating("ResetEvery5Seconds", kTapResetSeconds, kTapResetSeconds,
                    [this] { ResetEvery5Seconds(); });
}

void DebugLogWindow::OnEnable() {
    // A duplicate lives until the end of its first frame; it must not take lines meanwhile.
    if (instance != this) return;
    // The callbacks hold a bare this, so the ids are kept for OnDisable to remove them.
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

// The count is not cleared on a toggle: another kTapsToToggle taps before the next reset flip the
// panel back.
void DebugLogWindow::Toggle() {
    ++clickedTimes;
    if (clickedTimes % kTapsToToggle == 0) ShowPanel(!panelShown);
}

// ResetEvery5Seconds leaves this count alone, so these taps add up over any length of time.
// Reaching the limit starts it again, even when no hook is set.
void DebugLogWindow::ToggleApplovinDebuger() {
    if (++clickedApplovinDebug < kTapsToToggle) return;
    engine::Debug::Log("Enable Applovin Debuger");
    if (enableApplovinDebuger) enableApplovinDebuger();
    clickedApplovinDebug = 0;
}

// Opening one pane hides the other, while closing it leaves the other as it is, so both can be
// closed.
void DebugLogWindow::SwitchPane1() {
    ShowPane(!paneShown);
    if (paneShown) ShowPane2(false);
}

void DebugLogWindow::SwitchPane2() {
    ShowPane2(!pane2Shown);
    if (pane2Shown) ShowPane(false);
}

// The lines stay until ClearLogs, and the whole text is joined again for each one, so the cost of
// a line grows with the log.
void DebugLogWindow::AddLog(const std::string& message) {
    logs.push_back(message);
    logText = Joined(logs);
    ShowText(logTextView, logText, scrollRect);
}

void DebugLogWindow::AddLog2(const std::string& message) {
    logs2.push_back(message);
    logText2 = Joined(logs2);
    ShowText(logTextView2, logText2, scrollRect2);
}

void DebugLogWindow::ClearLogs() {
    logs.clear();
    logs2.clear();
    logText.clear();
    logText2.clear();
    // The empty scroll reference makes ShowText stop after setting the text, with no layout or
    // scrolling.
    ShowText(logTextView, logText, {});
    ShowText(logTextView2, logText2, {});
}

// Shows the joined lines, lays the pane out at once and scrolls it to its newest line.
void DebugLogWindow::ShowText(const engine::Ref<engine::Text>& view, const std::string& text,
                              const engine::Ref<engine::GameObject>& scrollView) {
    // The view is optional; the lines and joined text are kept without it.
    if (!view) return;
    view->text = text;
    if (!scrollView) return;
    auto* scroll = scrollView->GetComponent<engine::ScrollRect>();
    if (!scroll) return;
    // The layout has to come first: the scroll position is relative to the content height, which
    // the new line has just changed. Position 0 is the bottom.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(&view->rectTransform());
    scroll->SetVerticalNormalizedPosition(0);
}

void DebugLogWindow::ResetEvery5Seconds() {
    clickedTimes = 0;
}

void DebugLogWindow::ShowPanel(bool shown) {
    panelShown = shown;
    engine::SetShown(panel, shown);
}

void DebugLogWindow::ShowPane(bool shown) {
    paneShown = shown;
    engine::SetShown(scrollRect, shown);
}

void DebugLogWindow::ShowPane2(bool shown) {
    pane2Shown = shown;
    engine::SetShown(scrollRect2, shown);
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
