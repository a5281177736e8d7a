/*
 * Gives the banner manager its references into the main canvas and builds the button that opens
 * the banner remover. The two halves are independent, and each is skipped when its manager or hub
 * is not found. The canvas must already hold its pages and bottom controls, because they are
 * looked up by name or gathered from the children present at that moment.
 */
#include "app/scenes/BannerBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/BannerManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/OptimizationResolution.h"

namespace {

using engine::GameObject;

// Over the ads canvas, which draws the banner strip.
constexpr int kRemoverSortOrder = 960;
constexpr engine::Color kRemover{0.85f, 0.3f, 0.3f, 1};
// The button stands inside the strip's right end: 50 of 393 points make 137 canvas units.
constexpr float kButtonY = 68;

// True only when both vertical anchors lie on the parent's bottom edge; a child stretched from 0
// to 1 does not count, nor does one without a RectTransform.
bool AnchoredAtBottom(GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return rect && rect->anchorMin().y == 0 && rect->anchorMax().y == 0;
}

void BuildRemoveBannerButton(HudEvenetHandler& hub) {
    engine::RectTransform* canvas = uikit::Canvas("BannerRemoverCanvas", kRemoverSortOrder);
    engine::Button* button =
        uikit::ButtonBox(&canvas->gameObject(), "RemoveBannerAdButton", uikit::kBottomLeft, {0, kButtonY},
                         {230, 100}, "Remove ads", kRemover, 34);
    // With a centred pivot, kButtonY is the height of the button's middle: its 100 units run from
    // 18 to 118, inside the strip's 137.
    engine::RectTransform::Require(button->gameObject()).SetPivot({0.5f, 0.5f});
    button->onClick.AddListener([] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenBannerRemover();
    });
    hub.RemoveBannerAdButton = &button->gameObject();
    button->gameObject().SetActive(false);
}

}  // namespace

void BuildBanners(GameObject& canvas) {
    auto* banners = GameObject::FindObjectOfType<IAP::BannerManager>(true);
    if (banners) {
        banners->myOptRes = GameObject::FindObjectOfType<OptimizationResolution>(true);
        banners->layoutRect = canvas.FindChild("FullPages");
        banners->statisticTextParent = canvas.FindChild("TopBar");
        for (size_t i = 0; i < canvas.childCount(); ++i)
            if (GameObject* child = canvas.GetChild(i); AnchoredAtBottom(*child))
                banners->buttomButtons.emplace_back(child);
        banners->offlineEarningPage = canvas.FindChild("FullPages/OfflineEarningPage");
        for (const char* page : {"OfflineEarningPage", "DailyRewardsWindow", "LimitedTimeOffer"})
            if (GameObject* full = canvas.FindChild(std::string("FullPages/") + page))
                banners->exceptionPages.emplace_back(full);
    }
    if (auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true)) BuildRemoveBannerButton(*hub);
}
