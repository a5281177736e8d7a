/*
 * Fills the bonus page and passes its buttons on. UfoManager opens the page and then calls one of
 * the two SetBonus methods, which fit the layout, choose between the ad and the free button and
 * set the picture and texts. The video, diamond and close buttons go back to UfoManager, which
 * decides whether a claim is still open; the page itself pays nothing.
 */
#include "session/UfoGuiManager.h"

#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "session/UfoManager.h"
#include "store/DiamondShopManager.h"
#include "store/StoreManager.h"
#include "ui/DeviceSettingsManager.h"
#include "ui/TourElementHandler.h"

namespace {
engine::StaticReset reset([] { UfoGuiManager::ins = nullptr; });
}  // namespace

// The page before is gone by the time a new copy opens; a newer copy still takes over.
void UfoGuiManager::Awake() {
    engine::ClaimNewestInstance(ins, this);
}

void UfoGuiManager::Start() {
    if (!vsOffer) return;
    if (engine::Screen::width > 0) {
        // The scale is 1 at a height-to-width ratio of 1.65 and changes by a tenth of the
        // difference: 2150 by 1000 gives (2.15 - 1.65) / 10 + 1 = 1.05. The width test above keeps
        // the division from meeting zero.
        const float s =
            (static_cast<float>(engine::Screen::height) / static_cast<float>(engine::Screen::width) - 1.65f) /
                10 +
            1;
        for (size_t i : {size_t{2}, size_t{3}})
            if (i < gameObject().childCount()) gameObject().GetChild(i)->transform().SetLocalScale({s, s, 1});
    }
    const DiamondShopManager* shop = DiamondShopManager::ins;
    if (offerDiamondText && shop) offerDiamondText->text = std::to_string(shop->offerDiamondCount);
    if (offerPriceText && shop) offerPriceText->text = ", " + shop->offerDiamondPrice;
}

void UfoGuiManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void UfoGuiManager::FitAndAdButton() {
    if (DeviceSettingsManager::GetDeviceType() == 0 && bonus) {
        // The frame to move is three parents above the bonus picture, so changing that nesting in
        // the scene changes what is resized. Only the top offset is set; the right one is kept.
        engine::Transform* parent = bonus->transform().parent();
        engine::Transform* above = parent ? parent->parent() : nullptr;
        engine::Transform* frame = above ? above->parent() : nullptr;
        if (auto* rect = frame ? frame->gameObject().GetComponent<engine::RectTransform>() : nullptr)
            rect->SetOffsetMax({rect->offsetMax().x, kShortScreenTop});
    }
    TourElementHandler* tour = TourElementHandler::ins;
    const bool fromTutorial = tour && tour->FromHelitutorial;
    // The flag is used up here, so the free button appears on one page and later pages show the ad
    // button until the tutorial sets it again.
    if (fromTutorial) tour->FromHelitutorial = false;
    // The tutorial's UFO is claimed for free, in the ad button's place.
    if (AdVideoButton) AdVideoButton->SetActive(!fromTutorial);
    if (freeButton) freeButton->gameObject().SetActive(fromTutorial);
}

void UfoGuiManager::SetBonusGui_x4Car() {
    FitAndAdButton();
    if (bonusImage[0]) bonusImage[0]->SetActive(true);
    if (bonusImage[1]) bonusImage[1]->SetActive(false);
    if (bonusText) bonusText->text = "Golden Box!";
    if (broochText) broochText->text = "X4";
}

void UfoGuiManager::SetBonus_x5Earning() {
    FitAndAdButton();
    if (bonusImage[1]) bonusImage[1]->SetActive(true);
    if (bonusImage[0]) bonusImage[0]->SetActive(false);
    // The duration is plain text here, while UfoManager passes its own kEarningSeconds to the
    // booster; a change to one needs the other changed too.
    if (bonusText) bonusText->text = "Earning x5coin for 120seconds!";
    if (broochText) broochText->text = "EARNINGS X5";
}

void UfoGuiManager::VideoButton() {
    if (UfoManager::ins) UfoManager::ins->WatchAdsButton();
}

void UfoGuiManager::DiamondButton() {
    if (UfoManager::ins) UfoManager::ins->DiamondButton();
}

void UfoGuiManager::OfferButton() {
    if (StoreManager::ins) StoreManager::ins->GetSpecialOffer();
}

void UfoGuiManager::CloseUfoPage() {
    if (UfoManager::ins) UfoManager::ins->ClosePage();
}

// Only removes the object. CloseUfoPage goes through UfoManager instead, which also ends the claim
// and starts the next period.
void UfoGuiManager::DestroyPage() {
    engine::GameObject::Destroy(&gameObject());
}
