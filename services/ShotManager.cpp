/*
 * Captures the finished frame, covers the screen with the loading page and passes the picture to
 * the share sheet. A failed capture and the sheet's answer both lead to Done, which closes the
 * page and allows the next press.
 */
#include "services/ShotManager.h"

#include <filesystem>

#include "engine/core/Object.h"
#include "foundations/LogManager.h"
#include "platform/ShareSheet.h"
#include "ui/HudEvenetHandler.h"

void ShotManager::ShareBtnPress() {
    if (isProcessing) return;
    StartCoroutine(ShareScreenshot());
}

engine::Routine ShotManager::ShareScreenshot() {
    isProcessing = true;
    // The whole frame is drawn by then; the picture is taken before the loading page covers it.
    co_await engine::WaitForEndOfFrame();
    const std::filesystem::path folder = platform::ShareSheet::TemporaryCachePath();
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string problem;
    // A folder error skips the capture, and its message is the one logged.
    const bool captured = !ec && platform::ShareSheet::CaptureScreen(file, problem);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(true);
    if (!captured) {
        LogManager::Warning("Share: the screen was not captured: " + (ec ? ec.message() : problem));
        Done();
        co_return;
    }
    ++shares_;
    // The answer can come after the component is gone, so the callback tests a Ref instead of
    // using this.
    engine::Ref<ShotManager> self(this);
    platform::ShareSheet::Current().ShareFile(file, [self](bool) {
        if (self) self->Done();
    });
}

void ShotManager::Done() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
    isProcessing = false;
}

nlohmann::json ShotManager::DumpState() const {
    return {{"isProcessing", isProcessing}, {"shares", shares_}};
}
