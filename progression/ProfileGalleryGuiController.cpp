#include "progression/ProfileGalleryGuiController.h"

#include "progression/ProfileFlagManager.h"
#include "progression/ProfileGalleryManager.h"

void GalleryWindowController::OnEnable() {
    LoadPage();
    StartCoroutine(ToTopNextFrame());
}

engine::Routine GalleryWindowController::ToTopNextFrame() {
    co_await engine::NextFrame();
    if (!_scrollbar) co_return;
    _scrollbar->SetValue(1);
    if (listener_ == 0)
        listener_ = _scrollbar->onValueChanged.AddListener([this](float value) {
            if (value < kNearBottom) LoadPage();
        });
}

void GalleryWindowController::OnDisable() {
    ClearPages();
    if (_scrollbar && listener_ != 0) _scrollbar->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void ProfileGalleryGuiController::LoadPage() {
    if (ProfileGalleryManager::ins) ProfileGalleryManager::ins->LoadPage();
}

void ProfileGalleryGuiController::ClearPages() {
    if (ProfileGalleryManager::ins) ProfileGalleryManager::ins->ClearPages();
}

void FlagGalleryGuiController::LoadPage() {
    if (ProfileFlagManager::ins) ProfileFlagManager::ins->LoadPage();
}

void FlagGalleryGuiController::ClearPages() {
    if (ProfileFlagManager::ins) ProfileFlagManager::ins->ClearPages();
}
