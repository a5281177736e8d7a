// The window hub's shops, boosters and offer windows.
#include "ui/HudEvenetHandler.h"

#include "ui/HudEvenetHandlerParts.h"

#include "engine/ui/Image.h"
#include "playfield/CarProgressGuiController.h"

using namespace hub_parts;

// ---------------------------------------------------------------- shops, boosters and offers

void HudEvenetHandler::OpenShop() {
    // Shared opening order for the hub's pages: swap the banner, close the gate, show the page,
    // then CoinsShown and the click. SetShown skips a missing window, so the other steps still run
    // without one.
    SubPageBanner();
    GateClosed();
    SetShown(shopWindow, true);
    CoinsShown();
    Click();
}

// Saves the parked cars first, whether or not the shop is showing. The sound flag covers the main
// banner as well as the click: OpenCurrencyExchange passes false because it has already switched
// to the sub-page banner and plays its own click.
void HudEvenetHandler::CloseShop(bool sound) {
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
    Guarded([&] {
        // Must be tested before the window is hidden, since Up reads the active state.
        // OpenCurrencyExchange calls this method even when the shop is not showing, and then no ad
        // is requested.
        if (Up(shopWindow)) {
            ArmInterstitial();
            Interstitial(InterstitialAdSource::PlaneShopExit);
        }
        // Throws when the window reference is empty, which skips the level bar, click and banner
        // steps below it.
        ShowRequired(shopWindow, false);
        LevelBarBack();
        if (sound) {
            Click();
            MainBanner();
        }
    });
    // Kept outside the guard so the gate step does not hang on the window being there.
    GateOpened();
}

void HudEvenetHandler::OpenOtherShop() {
    // Index 9 only gets the message and index 10 goes on. The return comes before any state
    // changes, so a refused call leaves the gate, banner and openWindow untouched.
    if (LevelIndex() < kOtherShopLevelIndex) {
        if (GameHudController::ins) GameHudController::ins->ShowMsg("Unlocks at lvl 10");
        return;
    }
    openWindow = true;
    GateClosed();
    CloseUserInfoWindow();
    // OpenShop brings up the shared shop window, and the controller found on that window then
    // switches it to the upgrade shop. Without the component the shop stays as OpenShop left it.
    OpenShop();
    if (shopWindow)
        if (auto* shop = shopWindow->GetComponent<ShopGuiController>()) shop->OpenUpgradeShop();
    Click();
}

void HudEvenetHandler::OpenPowerUpShop() {
    SubPageBanner();
    GateClosed();
    SetShown(PowerUpShop, true);
    CoinsShown();
    Click();
}

// Ends through CloseSpeedXTwo, which supplies the main banner and the click that are not requested
// here. Its ad is asked for only if the speed page is up, but its booster effects and tour reward
// check run on this path too.
void HudEvenetHandler::ClosePowerUpShop() {
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
    SetShown(PowerUpShop, false);
    LevelBarBack();
    GateOpened();
    CloseSpeedXTwo();
}

void HudEvenetHandler::OpenSpeedXTwo() {
    SubPageBanner();
    ArmInterstitial();
    GateClosed();
    // Only the vertical anchors move on short screens; SetAnchoredY keeps each x. Nothing here
    // sets positions for other screens, so those keep their existing layout.
    if (ShortScreen()) {
        SetAnchoredY(speedTapToClose, -270);
        SetAnchoredY(speedTitle, 50);
        SetAnchoredY(speedExit, 10);
    }
    SetShown(speedXTwoWindow, true);
    Click();
    CoinsShown();
}

void HudEvenetHandler::CloseSpeedXTwo() {
    // Asked before hiding, because Up would be false afterwards. OpenSpeedXTwo armed this ad when
    // the page opened.
    if (Up(speedXTwoWindow)) Interstitial(InterstitialAdSource::Speed2x);
    // The guard holds just this one step, so a missing window does not cost the player the booster
    // effects or the tour reward below.
    Guarded([&] { ShowRequired(speedXTwoWindow, false); });
    MainBanner();
    GateOpenedIfIdle();
    Click();
    LevelBarBack();
    if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->PlayAnimaitionAndSoundAfterSpeedx2();
    if (TutorialManager::ins && TutorialManager::ins->GetCurrentTutorialId() == kSpeedTourCloseStep)
        TutorialManager::ins->GetRewardAfterTourHandler();
}

void HudEvenetHandler::OpenCurrencyExchange() {
    SubPageBanner();
    // Set ahead of CloseDiamondShop, which calls Interstitial whether or not that shop is open.
    if (AppLovinAds::ins) AppLovinAds::ins->isFromTutorial = true;
    CloseDiamondShop(false);
    CloseShop(false);
    SetShown(CurrencyExchangeWindow, true);
    Click();
    CoinsShown();
    // Has to come last: CloseDiamondShop ends with GateOpenedIfIdle and CloseShop with GateOpened,
    // so a gate closed earlier could be open again under this page.
    GateClosed();
}

void HudEvenetHandler::CloseCurrencyExchange(bool sound) {
    Guarded([&] {
        ShowRequired(CurrencyExchangeWindow, false);
        if (sound) {
            Click();
            MainBanner();
        }
        LevelBarBack();
    });
    GateOpenedIfIdle();
}

// byOther tells that another page sent the player here. It is stored in byOtherPage for the
// matching close, and it also makes the shop reload its data.
void HudEvenetHandler::OpenDiamondShop(bool byOther) {
    SubPageBanner();
    RefreshSpecialOfferPicture();
    openWindow = true;
    byOtherPage = byOther;
    SetShown(DiamondShopWindow, true);
    // Over the page that sent the player here, which stays open below it.
    if (DiamondShopWindow) DiamondShopWindow->SetAsLastSibling();
    // Runs before CoinsShown and GateClosed because it restores the level bar and may reopen the
    // gate; the two later calls then set the state this page needs.
    CloseCurrencyExchange(false);
    Click();
    CoinsShown();
    GateClosed();
    if (byOther)
        Guarded([] {
            if (DiamondShopNewManager::ins) DiamondShopNewManager::ins->LoadData();
        });
}

void HudEvenetHandler::RefreshSpecialOfferPicture() {
    // Works as a high-water mark, so the picture changes only when a newer free car appears. With
    // 3 stored and lastFreeCar at 5, 5 is stored and its sprite set; the next opening sees 5 >= 5
    // and returns.
    if (lastFreeCarDiamondShop >= CarRepository::lastFreeCar) return;
    lastFreeCarDiamondShop = CarRepository::lastFreeCar;
    const auto* offer = DiamondShop::Special::SpecialOfferManager::ins;
    if (offer && offer->specialClone && offer->specialClone->offerImage)
        offer->specialClone->offerImage->sprite =
            CarProgressGuiController::ParkedSprite(lastFreeCarDiamondShop);
}

void HudEvenetHandler::CloseDiamondShop(bool sound) {
    Interstitial(InterstitialAdSource::DiamondShop);
    // Cleared outside the guard, so a missing window cannot leave the flag set.
    openWindow = false;
    Guarded([&] {
        ShowRequired(DiamondShopWindow, false);
        if (sound) {
            Click();
            MainBanner();
        }
        // When another page opened the shop, that page is still underneath, so the level bar is
        // not brought back over it.
        if (!byOtherPage) LevelBarBack();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenLuckySpin() {
    ArmInterstitial();
    SubPageBanner();
    openWindow = true;
    GateClosed();
    SetShown(luckySpinWindow, true);
    SetShown(luckySpinTag, false);
    Click();
    CoinsShown();
    // Skipped outside the main race, or below index 4 while the item state is unset. At index 3
    // with the state unset nothing is explained; at index 4 the stored preference decides.
    FeatureUnlock(kLuckySpinItem,
                  !GameManager::IsMainRace() || (!ItemSet(kLuckySpinItem) && LevelIndex() < 4),
                  ToString(ENUM_prefsKeys::luckySpinTutorialState), kLuckySpinUnlockStep);
}

void HudEvenetHandler::CloseLuckySpin() {
    Interstitial(InterstitialAdSource::LuckySpin);
    MainBanner();
    openWindow = false;
    Guarded([&] {
        ShowRequired(luckySpinWindow, false);
        Click();
        LevelBarBack();
        // The booster and box effects are played once the spin window is hidden. They sit inside
        // the guard, so they are skipped when ShowRequired throws.
        if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->PlayAnimaitionAndSoundAfterSpeedx2();
        if (EarningBoosterManager::ins) EarningBoosterManager::ins->PlayAnimaitionAndSoundAfterEarningx5();
        if (BoxManager::ins) BoxManager::ins->PlayAnimaitionAndSoundAfterBonusBox();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenQuestWindow() {
    SubPageBanner();
    ArmInterstitial();
    openWindow = true;
    GateClosed();
    SetShown(QuestWindows, true);
    Click();
    CoinsShown();
    // With the item state unset, index 8 is still skipped and index 9 passes. With it set, the
    // level does not matter.
    FeatureUnlock(kQuestItem, !ItemSet(kQuestItem) && LevelIndex() <= 8,
                  ToString(ENUM_prefsKeys::questTutorialState), kQuestUnlockStep);
}

void HudEvenetHandler::CloseQuestWindow(bool /*FromExitIcon*/) {
    LogManager::Log("Show int");
    Interstitial(InterstitialAdSource::Quest);
    MainBanner();
    openWindow = false;
    Guarded([&] {
        // Runs before the window is hidden, so the notification update happens even if
        // ShowRequired then throws.
        if (InGameNotification::ins) InGameNotification::ins->DoneQuestOpenItem();
        ShowRequired(QuestWindows, false);
        Click();
        LevelBarBack();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenBoostWindow() {
    SubPageBanner();
    openWindow = true;
    GateClosed();
    SetShown(BoostsWindow, true);
    Click();
    CoinsShown();
    // Same rule as for quests with a later limit: while the item state is unset, index 11 is
    // skipped and index 12 passes.
    FeatureUnlock(kBoostItem, !ItemSet(kBoostItem) && LevelIndex() <= 11,
                  ToString(ENUM_prefsKeys::warpTutorialState), kBoostUnlockStep);
}

// Hands a feature's first-open explanation to the tour at most once per stored 1. The callers work
// out skipped from their own level limits, and a skipped call leaves the preference alone, so a
// later opening can still explain the feature.
void HudEvenetHandler::FeatureUnlock(int item, bool skipped, const std::string& key, int step) {
    // A key that was never written reads as -1 and is turned away like 0; only an exact 1 goes on.
    if (skipped || UplayerPrefs::GetInt(key, kMissing) != 1) return;
    // Spends the 1 before anything is shown, so the next opening returns at the check above.
    UplayerPrefs::SetInt(key, 0);
    if (TourElementHandler* tour = TourElementHandler::ins) {
        tour->unlockedItemState = true;
        const std::optional<TutorialStep> entry =
            TutorialRepository::Instance ? TutorialRepository::Instance->GetStep(step) : std::nullopt;
        // A step the repository does not have leaves the tour text unset, while the unlocked state
        // and the item state still change.
        if (entry) tour->SetJustinInfo(entry->description, step, entry->charPos);
    }
    if (TutorialManager::ins) TutorialManager::ins->SetItemState(item, false);
}

void HudEvenetHandler::CloseBoostWindow() {
    MainBanner();
    openWindow = false;
    Guarded([&] {
        ShowRequired(BoostsWindow, false);
        Click();
        LevelBarBack();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenMiniPackWindow() {
    SubPageBanner();
    // Outside the main race the call stops after the banner switch. CloseMiniPackWindow has the
    // same check in the same place, so the two stay paired and openWindow is not touched.
    if (!GameManager::IsMainRace()) return;
    openWindow = true;
    GateClosed();
    SetShown(MiniPackWindow, true);
    Click();
}

void HudEvenetHandler::CloseMiniPackWindow() {
    MainBanner();
    if (!GameManager::IsMainRace()) return;
    openWindow = false;
    Guarded([&] {
        ShowRequired(MiniPackWindow, false);
        Click();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::BuyMiniPack() {
    if (StoreManager::ins) StoreManager::ins->BuyItem(IAPManager::PRODUCT_MINI_PACK);
}

void HudEvenetHandler::OpenMemberWindow() {
    SubPageBanner();
    openWindow = true;
    GateClosed();
    // Short screens shrink the background to 0.9 on each axis and reposition the title and exit
    // button, before the window is shown.
    if (ShortScreen()) {
        if (MemberBG) MemberBG->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
        SetAnchoredY(MemberTitle, 1132);
        SetAnchoredY(MemberExit, -20);
    }
    SetShown(MemberWindow, true);
    Click();
    BarHidden();
}

void HudEvenetHandler::CloseMemberWindow() {
    MainBanner();
    // Needed before the CloseDiamondShop call below, which requests an interstitial of its own.
    if (AppLovinAds::ins) AppLovinAds::ins->isFromTutorial = true;
    Guarded([&] {
        CloseDiamondShop(false);
        openWindow = false;
        ShowRequired(MemberWindow, false);
        Click();
        BarShown();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenBigSaleWindow() {
    SubPageBanner();
    GateClosed();
    if (ShortScreen()) {
        SetAnchoredY(bigSaleTitle, 140);
        SetAnchoredY(bigSaleExit, 120);
    }
    SetShown(bigSaleWindow, true);
    Click();
    BarHidden();
}

void HudEvenetHandler::CloseBigSaleWindow() {
    MainBanner();
    Guarded([&] {
        ShowRequired(bigSaleWindow, false);
        Click();
        BarShown();
    });
    GateOpenedIfIdle();
    // Outside the guard, so the level bar step also runs when the window is missing.
    LevelBarBack();
}

void HudEvenetHandler::OpenUfoWindow() {
    GateClosed();
    SubPageBanner();
    if (UfoManager::ins) UfoManager::ins->CounterShowingWindow();
    if (!ufoWindow || !comlateParent) return;
    // ufoWindow serves as a template here: each opening creates a new page under comlateParent,
    // and ufoPage keeps it for the closing call.
    GameObject* page = GameObject::Instantiate(ufoWindow, comlateParent.get());
    // First among its siblings, so the parent's other children lie over it.
    page->SetAsFirstSibling();
    ufoPage = page;
}

void HudEvenetHandler::CloseUfoWindow() {
    Guarded([&] {
        // Exactly one side removes the page. The page's own manager does it when present, and the
        // stored reference is used only without one, so the page is not destroyed twice.
        if (UfoGuiManager::ins) {
            UfoGuiManager::ins->DestroyPage();
        } else if (ufoPage) {
            GameObject::Destroy(ufoPage.get());
        }
        // Dropped so that a second close does not try to destroy the same page again.
        ufoPage = nullptr;
        if (EarningBoosterManager::ins) EarningBoosterManager::ins->PlayAnimaitionAndSoundAfterEarningx5();
        if (BoxManager::ins) BoxManager::ins->PlayAnimaitionAndSoundAfterBonusBox();
        LevelBarBack();
        MainBanner();
    });
    GateOpened();
}

// Touches no window; it only closes the gate, clicks and hides the bar, and
// CloseFreeDeliveryWindow undoes the gate and bar steps.
void HudEvenetHandler::OpenFreeDeliveryWindow() {
    GateClosed();
    Click();
    BarHidden();
}

void HudEvenetHandler::CloseFreeDeliveryWindow() {
    Guarded([&] {
        Click();
        BarShown();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenFreeUpgradeWindow() {
    openWindow = true;
    GateClosed();
    SetShown(freeUpgradeWindow, true);
}

void HudEvenetHandler::CloseFreeUpgradeWindow() {
    openWindow = false;
    Guarded([&] {
        ShowRequired(freeUpgradeWindow, false);
        Click();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenRewardBoxPage() {
    SubPageBanner();
    GateClosed();
    if (ShortScreen()) {
        SetAnchoredY(rewardBoxMessage, -150);
        SetAnchoredY(rewardBoxTitle, 50);
        SetAnchoredY(rewardBoxExit, 50);
    }
    SetShown(rewardBoxPage, true);
}

void HudEvenetHandler::CloseRewardBoxPage() {
    SetShown(rewardBoxPage, false);
    MainBanner();
}

void HudEvenetHandler::OpenCarExhibition() {
    SubPageBanner();
    GateClosed();
    SetShown(carExhibitionPage, true);
    if (CarExhibition::CarExhibitionHandler::ins) CarExhibition::CarExhibitionHandler::ins->LoadData();
}

void HudEvenetHandler::CloseCarExhibition() {
    MainBanner();
    // No guard is needed: SetShown skips a missing page, and the gate is opened before it.
    GateOpened();
    SetShown(carExhibitionPage, false);
}

void HudEvenetHandler::CloseLimitedOfferPage() {
    MainBanner();
    GateOpened();
    SetShown(LimitedTimeOfferObject, false);
}

// The window belongs to LimitedTimeOfferHandler, so this only hides it and leaves banner and gate
// alone.
void HudEvenetHandler::CloseNewLimitedTimeOffer() {
    if (LimitedTimeOfferHandler::ins) SetShown(LimitedTimeOfferHandler::ins->limitedTimeOffer2, false);
}

void HudEvenetHandler::OpenFirstCrossPage() {
    // Remembers which of the three cross pages was opened last. The close methods do not reset it.
    openedCrossPage = 1;
    SubPageBanner();
    GateClosed();
    SetShown(installFirstCrossObject, true);
}

void HudEvenetHandler::CloseFirstCrossPage() {
    MainBanner();
    GateOpened();
    SetShown(installFirstCrossObject, false);
}

void HudEvenetHandler::OpenSecondCrossPage() {
    openedCrossPage = 2;
    SubPageBanner();
    GateClosed();
    SetShown(installSecondCrossObject, true);
}

void HudEvenetHandler::CloseSecondCrossPage() {
    MainBanner();
    GateOpened();
    SetShown(installSecondCrossObject, false);
}

void HudEvenetHandler::OpenThirdCrossPage() {
    openedCrossPage = 3;
    SubPageBanner();
    GateClosed();
}

void HudEvenetHandler::CloseThirdCrossPage() {
    MainBanner();
    GateOpened();
}

void HudEvenetHandler::OpenGoldMemberShipPopUp() {
    // Only a stored value above 0 switches to the price text and hides the badge; 0 or a missing
    // key, read as -1, leaves both as they were.
    if (UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::MemberShipBuyStatus), kMissing) > 0) {
        if (FreeGoldMemberShipPopUpButtonText) FreeGoldMemberShipPopUpButtonText->text = "4.99$ Per week";
        SetShown(VipMemberShipBadge, false);
    }
    // Checked after the price so that membership wins: with a stored 1 and isMember true, the
    // button ends up with the membership text.
    if (MemberShipManager::ins && MemberShipManager::ins->isMember && FreeGoldMemberShipPopUpButtonText)
        FreeGoldMemberShipPopUpButtonText->text = "You have gold membership";
    goldMemberShipPopUpIsOpen = true;
    SetShown(FreeGoldMemberShipPopUp, true);
    Click();
}

void HudEvenetHandler::CloseGoldMemberShipPopUp() {
    // Kept in step with the pop-up by this pair of methods, which change neither the gate nor the
    // banner.
    goldMemberShipPopUpIsOpen = false;
    SetShown(FreeGoldMemberShipPopUp, false);
}

void HudEvenetHandler::BuyGoldMemberShipFromVIP() {
    if (MemberShipManager::ins) MemberShipManager::ins->StartMemberSignIn();
}

void HudEvenetHandler::OpenDescriptionMemberShipFromVIP() {
    SetShown(DescriptionPageForVipMemberShip, true);
}

void HudEvenetHandler::CloseDescriptionMemberShipFromVIP() {
    SetShown(DescriptionPageForVipMemberShip, false);
}
