/*
 * Drives a gallery window's paging: enabling loads a page, and the bar is listened to only after
 * it has been put at the top a frame later. The two concrete windows just pass loading and
 * clearing on to their manager, and do nothing while that manager is absent.
 */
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
    // Set before listening starts, so the jump to the top is not itself taken for scrolling.
    _scrollbar->SetValue(1);
    Listen(true);
}

// With the limit at 0.1, a bar at 0.05 loads a page and one at exactly 0.1 does not.
void GalleryWindowController::NearBottomLoads(float value) {
    if (value < kNearBottom) LoadPage();
}

// A listener id of 0 means not registered, so repeated calls with true add no second listener and
// hiding makes both ready for the next showing.
void GalleryWindowController::Listen(bool on) {
    if (on && _scrollbar && barListener_ == 0)
        barListener_ =
            _scrollbar->onValueChanged.AddListener([this](float value) { NearBottomLoads(value); });
    if (on && scrollView && _scrollbar && viewListener_ == 0)
        viewListener_ = scrollView->onValueChanged.AddListener(
            [this](engine::Vector2) { NearBottomLoads(_scrollbar ? _scrollbar->value() : 1); });
    if (on) return;
    if (_scrollbar && barListener_ != 0) _scrollbar->onValueChanged.RemoveListener(barListener_);
    if (scrollView && viewListener_ != 0) scrollView->onValueChanged.RemoveListener(viewListener_);
    barListener_ = viewListener_ = 0;
}

void GalleryWindowController::OnDisable() {
    ClearPages();
    Listen(false);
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
