// The guide's tours of the HUD's features and its pointers on the playfield.
#include "ui/TourElementHandler.h"

#include "ui/TourElementHandlerParts.h"

using namespace tour_parts;

// ---------------------------------------------------------------- tours

engine::Routine TourElementHandler::HandleDailyTutorial() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
    if (TutorialElementPosition::ins) TutorialElementPosition::ins->ShowElement(kDailyElement);
    // A frame passes so that the closed windows and the newly shown element have settled before
    // the element's position is read.
    co_await engine::NextFrame();
    engine::RectTransform* target = Element(kDailyElement);
    if (!target || !buttonHandler) co_return;
    ShowHint(kDailyTourStep);
    PointAt(*target, *target);
    // PointAt has already laid the catcher at factor 4; this second call enlarges it to 5 for the
    // tour, so it has to come after.
    LayCatcher(*target, kTourCatcherFactor);
    // The catcher is one button shared by all pointers. Without this, a tap would also run the
    // action left by an earlier step.
    buttonHandler->onClick.RemoveAllListeners();
    buttonHandler->onClick.AddListener([] {
        // The page is opened on purpose here: a missing cached list must not close it again.
        DailyRewardsManager::FirstTime = false;
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenDailyRewardsWindow();
    });
    buttonHandler->gameObject().SetActive(true);
    // Added after the opening action, so the page is asked to open before the pointer is cleared.
    buttonHandler->onClick.AddListener([this] { ButtonHandler(); });
}

engine::Routine TourElementHandler::LeaderBoardSelfToturial() {
    // The rank is requested ahead of the waiting below, from level index 5 on; index 4 does not
    // qualify. The tap on the pointer asks for it again.
    if (LevelManager::ins && LevelManager::ins->currentLevel.index >= kRankLevelIndex) {
        engine::Debug::Log("We start the loading rank 9");
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->ShowMyRank(false);
    }
    // Not over the guide's words, the offline earnings or the membership window, nor while the
    // story quiz holds the rank view.
    const auto shows = [](const engine::Ref<engine::GameObject>& page) {
        return page && page->activeInHierarchy();
    };
    // Checks again every 0.1 seconds with no time limit, and goes on only when none of the four
    // conditions holds. A missing manager or page counts as not showing, so it cannot block the
    // tour.
    while ((driverPack && driverPack->activeInHierarchy()) || VuraDezMiniGameManager::InDuriRarForRank ||
           (IAP::BannerManager::ins && shows(IAP::BannerManager::ins->offlineEarningPage)) ||
           (HudEvenetHandler::ins && shows(HudEvenetHandler::ins->MemberWindow)))
        co_await engine::WaitForSeconds(kTourPollSeconds);
    // Read after the wait, so a tour that was completed in the meantime is not shown twice. The
    // key is built per race through RaceKey.
    if (UplayerPrefs::GetInt(RaceKey(ENUM_prefsKeys::LeaderBoardToturial), 0) == 1) co_return;
    engine::RectTransform* target = Element(kRankElement);
    // Without the rank control the tour has nothing to point at and leaves the tutorial alone.
    if (!target || !buttonHandler) co_return;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
    // Set only once the tour is certain to point, so the early exits above leave the flag
    // untouched, and before the tap can reach ButtonHandler.
    FromTour = true;
    target->gameObject().SetActive(true);
    // The tour says what the rank step says: it stands in for that step for a player who missed it.
    ShowHintText(kRankStep);
    PointAt(*target, *target);
    buttonHandler->onClick.RemoveAllListeners();
    buttonHandler->gameObject().SetActive(true);
    buttonHandler->onClick.AddListener([] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->ShowMyRank(false);
    });
    buttonHandler->onClick.AddListener([this] { ButtonHandler(); });
    // Stored when the pointer appears, not when it is tapped: a player who leaves without tapping
    // does not see the tour again, while an exit for a missing control leaves it to be tried
    // another time.
    UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::LeaderBoardToturial), 1);
}

engine::Routine TourElementHandler::HandleMiniTutorial() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
    co_await engine::NextFrame();
    const MiniGameManager* mini = MiniGameManager::ins;
    engine::GameObject* entry = mini ? mini->miniGameButton.get() : nullptr;
    if (!entry || !buttonHandler) co_return;
    // The daily reward's element sizes the spotlight and the catcher; without it, the button.
    engine::RectTransform* sizeFrom = Element(kDailyElement);
    // The table entry is taken only when the element was found. Otherwise the spotlight falls back
    // to a factor of 1 and the catcher takes the entry button's size.
    const STRUCT_tourElementPos* daily =
        TutorialElementPosition::ins && sizeFrom
            ? &TutorialElementPosition::ins->elementPosition[static_cast<size_t>(kDailyElement)]
            : nullptr;
    if (!sizeFrom) sizeFrom = &engine::RectTransform::Require(*entry);
    // One anchored position serves both spotlight and hand, hence the false passed to both calls
    // below.
    temp_1 = AnchoredAtScreen(mini->GetButtonPos());
    SetDarkPanel(daily ? daily->scale : engine::Vector3{1, 1, 1}, temp_1, false);
    SetHandState(1, temp_1, {}, {}, false);
    LayCatcher(*sizeFrom, kTourCatcherFactor);
    buttonHandler->onClick.RemoveAllListeners();
    // The entry button's own click enters the rescue game.
    if (auto* button = entry->GetComponent<engine::Button>())
        buttonHandler->onClick.AddListener([ref = engine::Ref<engine::Button>(button)] {
            if (ref) ref->onClick.Invoke();
        });
    buttonHandler->gameObject().SetActive(true);
    // Unlike the other tours this does not go through ButtonHandler: only the catcher is retired,
    // so a second tap cannot enter the game again.
    buttonHandler->onClick.AddListener([this] {
        buttonHandler->onClick.RemoveAllListeners();
        buttonHandler->gameObject().SetActive(false);
    });
}

void TourElementHandler::PointAtUfoFreeClaim() {
    UfoGuiManager* page = UfoGuiManager::ins;
    if (!page || !page->freeButton || !buttonHandler) return;
    ShowHint(kUfoClaimStep);
    PointAt(*page->freeButton, *page->freeButton);
    // Replaces the spotlight that PointAt just set, reusing the position it left in temp_1.
    // Without the element table, PointAt's own spotlight stays.
    if (const TutorialElementPosition* elements = TutorialElementPosition::ins)
        SetDarkPanel(elements->elementPosition[kUfoClaimElement].scale, temp_1, false);
    buttonHandler->onClick.RemoveAllListeners();
    buttonHandler->onClick.AddListener([] {
        if (UfoManager::ins) UfoManager::ins->FreeButton();
    });
    buttonHandler->gameObject().SetActive(true);
    buttonHandler->onClick.AddListener([this] { ButtonHandler(); });
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, true);
}

// Runs in three stages: wait until a UFO exists, wait until its position is published, then follow
// it frame by frame. Neither wait has a time limit.
engine::Routine TourElementHandler::HelliTutorial() {
    FromHelitutorial = true;
    while (!engine::GameObject::FindObjectOfType<UfoController>()) co_await engine::NextFrame();
    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
    // A failure in the UFO's first-time trigger is swallowed here so that it cannot end the
    // coroutine before the pointer is placed.
    try {
        if (auto* ufo = engine::GameObject::FindObjectOfType<UfoController>()) ufo->FirstTimeTrigger();
    } catch (...) {
        // The pointer still goes to the UFO.
    }
    while (!UfoAnimationResizer::heliPosSet) co_await engine::NextFrame();
    // Declared outside the try block because the following loop needs it. As a Ref it turns empty
    // when the UFO is destroyed, which ends that loop.
    engine::Ref<UfoAnimationResizer> resizer;
    try {
        resizer = engine::GameObject::FindObjectOfType<UfoAnimationResizer>();
        const engine::Camera* camera = engine::Camera::main();
        if (!resizer || !camera) co_return;
        const engine::Vector3 screen = camera->WorldToScreenPoint(resizer->heliPosition);
        // These are screen coordinates rather than positions on the tutorial layer, hence the true
        // for a global position here and for the hand.
        SetDarkPanel({kUfoZoom, kUfoZoom, kUfoZoom}, screen, true);
        SetHandState(1, screen, {}, {}, true);
    } catch (...) {
        // Nothing points; the UFO's tap still ends the step.
        co_return;
    }
    // The UFO bobs while it hovers: the spotlight and the hand stay on it until it is tapped.
    while (resizer && IsPointing() && tutorialId == kUfoTourStep) {
        if (const engine::Camera* camera = engine::Camera::main()) {
            // The first placement used the stored heliPosition; from here the live transform is
            // read. The projected depth in z is dropped so that hand and spotlight stay in the
            // canvas plane.
            const engine::Vector3 screen = camera->WorldToScreenPoint(resizer->transform().position());
            handObject->SetPosition({screen.x, screen.y, 0});
            if (darkPanel) darkPanel->SetPosition({screen.x, screen.y, 0});
        }
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- playfield pointers

void TourElementHandler::SetObjHandler(int id) {
    // Shown before the step is known to have a playfield pointer; the default case takes it away
    // again for ids without one.
    ShowHint(id);
    switch (id) {
        case 6:
        case 12:
            // Drags from slot 4 to slot 1. The two steps differ only in the spotlight, which for
            // step 6 sits 50 units higher.
            DragHandOnScreen(ScreenAtVehicleOn(4), ScreenAtVehicleOn(1), kBoardZoom,
                             AroundLot({0, id == 6 ? 50.f : 0.f, 0}));
            break;
        case 8:
        case 13:
            DragHandOnScreen(ScreenAtVehicleOn(1), ScreenAtRaceStart(), kBoardZoom, AroundLot({-200, 0, 0}));
            if (id == 13 && IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, false);
            break;
        case 9:
            DropTutorialBox();
            break;
        case 21:
            StartCoroutine(HelliTutorial());
            break;
        case 11:
            // The tap targets the vehicle of slot 1, the same slot that WaitForRecall watches; the
            // two must change together.
            TapHand(AnchoredAtScreen(ScreenAtVehicleOn(1)), kTapZoom, AroundLot({-130, 90, 0}));
            StartCoroutine(WaitForRecall());
            break;
        case 104:
        case 106: {
            // Hand and spotlight share one fixed place on the layer, y = 600 for step 104 and y =
            // -600 for step 106, independent of where the board stands.
            const engine::Vector3 at{0, id == 104 ? kPointAboveCentre : -kPointAboveCentre, 0};
            TapHand(at, kBoardZoom, at);
            if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
            break;
        }
        default:
            HideHint();
            break;
    }
}

void TourElementHandler::DropTutorialBox() {
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!lot || !BoxManager::ins) return;
    // Slot 4 has to be free for the box, so both the vehicle on it and its entry in the used slots
    // go first.
    if (lot->usedParkingLot.ContainsKey(kBoxSlot)) {
        lot->DeleteInstantiatedCarByLotIndex(kBoxSlot);
        lot->RemoveUsedParkingLotIndex(kBoxSlot);
    }
    // The box must be created before the hand is placed, since the hand's position is taken from
    // the vehicle standing on that slot.
    BoxManager::ins->InstantiateBox(kBoxLevel, static_cast<int>(ENUM_boxMode::_randomBox), kBoxSlot);
    TapHand(AnchoredAtScreen(ScreenAtVehicleOn(kBoxSlot)), kTapZoom, AroundLot({110, -110, 0}));
    StartCoroutine(WaitForBoxOpen());
}

// Finds the boxed vehicle that belongs to slot 4, inactive ones included, and returns the
// controller among its children. Null when the parent or such a vehicle is missing.
BoxController* TourElementHandler::TutorialBox() {
    const ParentsRepository* parents = ParentsRepository::ins;
    engine::GameObject* parent = parents ? parents->instantiatedCarsInParking.get() : nullptr;
    if (!parent) return nullptr;
    for (CarDrag* drag : parent->GetComponentsInChildren<CarDrag>(true))
        if (drag->inBox && drag->OriginSlotIndex() == kBoxSlot)
            return drag->gameObject().GetComponentInChildren<BoxController>(true);
    return nullptr;
}

engine::Routine TourElementHandler::WaitForBoxOpen() {
    // Done once the box has started to open, or once its slot no longer counts as boxed.
    const engine::Ref<BoxController> box = TutorialBox();
    // Scans the list anew at each poll. Without a parking lot manager it answers false, so the
    // wait ends instead of running on.
    const auto boxed = [] {
        const ParkingLotManager* lot = ParkingLotManager::ins;
        if (!lot) return false;
        for (int slot : lot->carInBoxByLotIdex)
            if (slot == kBoxSlot) return true;
        return false;
    };
    while (boxed() && !(box && box->isPlayAnimation)) co_await engine::WaitForSeconds(kWaitPollSeconds);
    // The tutorial may have moved on during the wait; only step 9 is ended here, so a later step
    // is not closed by mistake.
    if (TutorialManager::ins && TutorialManager::ins->GetCurrentTutorialId() == 9) DeactiveTutorial(false);
}

engine::Routine TourElementHandler::WaitForRecall() {
    const engine::Ref<CarDrag> racing = RacingVehicleOfSlot(1);
    if (!racing) co_return;
    while (racing && !racing->backToParking) co_await engine::WaitForSeconds(kWaitPollSeconds);
    // The loop ends either on a recall or because the vehicle was destroyed. Only a recall
    // completes the step.
    if (!racing) co_return;
    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
    DeactiveTutorial(false);
}
