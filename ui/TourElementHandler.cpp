#include "ui/TourElementHandler.h"

#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/world/Camera.h"
#include "playfield/BoxController.h"
#include "playfield/BoxManager.h"
#include "playfield/CarDrag.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkingLotManager.h"
#include "services/AppLovinAds.h"
#include "session/DiamondManager.h"
#include "session/GoldHudManager.h"
#include "session/currentCarButtonController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParentsRepository.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"

namespace {
engine::StaticReset reset([] { TourElementHandler::ins = nullptr; });

constexpr double kWaitPollSeconds = 0.2;
constexpr int kShowElementAfterText = 30;
constexpr int kExchangeElement = 6;
constexpr int kBoxSlot = 4;
constexpr int kBoxLevel = 2;
constexpr int kSpeedForDiamondsStep = 16;
constexpr int kSpeedPageCloseStep = 17;
constexpr double kSpeedUpDiamonds = 3;
// The pointer's arrow points down and stands this far above what it points at (canvas units).
constexpr float kHandLift = 70;
// The pointer's bottom edge stands a little above the point it names, leaving the target seen.
constexpr float kHandGapShare = 0.1f;
// A vehicle or box on a slot reaches this high above the slot's centre (world units).
constexpr float kVehicleTop = 0.45f;

// Where the hint strip and the skip control stand, in canvas units, when what the pointer names
// lies in the lower half of the screen (high) or in the upper half (low).
struct Placement {
    engine::Vector2 anchor, pivot, position;
};
constexpr Placement kHintHigh{{0.5f, 1}, {0.5f, 1}, {0, -260}};
constexpr Placement kHintLow{{0.5f, 0}, {0.5f, 0}, {0, 300}};
constexpr Placement kSkipHigh{{1, 1}, {1, 1}, {-30, -430}};
constexpr Placement kSkipLow{{1, 0}, {1, 0}, {-30, 470}};

void Place(engine::GameObject& object, const Placement& at) {
    auto& rect = engine::RectTransform::Require(object);
    rect.SetAnchors(at.anchor, at.anchor);
    rect.SetPivot(at.pivot);
    rect.SetAnchoredPosition(at.position);
}

engine::Vector3 ScreenCentre(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

float ScreenTop(const engine::RectTransform& rect) {
    return rect.GetWorldCorners()[1].y;
}

const char* FigureName(int characterPosition) {
    switch (characterPosition) {
        case 0:
            return "Guide";
        case 1:
            return "Mechanic";
        case 2:
            return "Racer";
        default:
            return "";
    }
}

std::string CurrentStepText() {
    const TutorialManager* tutorial = TutorialManager::ins;
    return tutorial && tutorial->currentTutorialState ? tutorial->currentTutorialState->description : "";
}

CarDrag* RacingVehicleOfSlot(int slotIndex) {
    const ParentsRepository* parents = ParentsRepository::ins;
    engine::GameObject* parent = parents ? parents->instantiatedCarsInParking.get() : nullptr;
    if (!parent) return nullptr;
    for (CarDrag* drag : parent->GetComponentsInChildren<CarDrag>(true))
        if (!drag->isDraggable && drag->OriginSlotIndex() == slotIndex) return drag;
    return nullptr;
}
}  // namespace

void TourElementHandler::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TourElementHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

int TourElementHandler::ElementForStep(int id) {
    const bool eventRace = TutorialManager::IsEventRace();
    switch (id) {
        case 3:
            return 0;
        case 4:
            return eventRace ? 1 : 0;
        case 15:
            return 1;
        case 16:
            return 2;
        case 17:
            return 3;
        case 22:
            return 4;
        case 24:
            return 18;
        case 25:
            return 5;
        case 27:
            return 19;
        case 31:
            return 6;
        case 32:
            return 7;
        case 33:
            return 8;
        case 34:
            return 9;
        case 35:
            return 10;
        case 36:
            return 11;
        case 37:
            return 12;
        case 41:
            return 9;
        case 42:
            return 17;
        default:
            return -1;
    }
}

std::function<void()> TourElementHandler::StepAction(int id, engine::Button* control) {
    switch (id) {
        // The purchases go to the first and the third free slot, past the tutorial's purchase lock.
        case 3:
            return [] {
                if (currentCarButtonController::ins) currentCarButtonController::ins->BuyCar(0);
            };
        case 4:
            if (TutorialManager::IsEventRace())
                return [] {
                    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
                    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenFirstCrossPage();
                    if (TutorialManager::ins) TutorialManager::ins->lockObject = false;
                };
            return [] {
                if (currentCarButtonController::ins) currentCarButtonController::ins->BuyCar(2);
            };
        case 32:
            return [] {
                if (GoldHudManager::ins) GoldHudManager::ins->Exchange();
            };
        case kSpeedPageCloseStep:
            return [ref = engine::Ref<engine::Button>(control)] {
                if (ref) ref->onClick.Invoke();
                if (AppLovinAds::ins) AppLovinAds::ins->isFromTutorial = true;
            };
        default:
            // Any other control does what its own click does.
            if (!control) return {};
            return [ref = engine::Ref<engine::Button>(control)] {
                if (ref) ref->onClick.Invoke();
            };
    }
}

int TourElementHandler::FeatureElement(int id) {
    switch (id) {
        case 19:
            return 13;
        // The UFO tour: its page's free claim stands for the UFO bonus.
        case 20:
        case 21:
            return 4;
        case 23:
            return 18;
        case 26:
            return 5;
        case 28:
            return 19;
        case 29:
            return 15;
        case 30:
            return 6;
        case 39:
            return 14;
        case 40:
            return 17;
        default:
            return ElementForStep(id);
    }
}

bool TourElementHandler::StepFeatureBuilt(int id) {
    const int element = FeatureElement(id);
    if (element < 0) return true;
    const TutorialElementPosition* elements = TutorialElementPosition::ins;
    return elements && elements->ElementRect(element);
}

bool TourElementHandler::IsPointing() const {
    return handObject && handObject->gameObject().activeSelf();
}

// ---------------------------------------------------------------- speech panel

void TourElementHandler::ShowPanel(const std::string& text, const std::string& speaker) {
    HideHint();
    if (infoText) infoText->text = text;
    if (speakerText) speakerText->text = speaker;
    if (driverPack) driverPack->SetActive(true);
}

void TourElementHandler::SetDriverInfo(const std::string& dec, int id) {
    tutorialId = id;
    justinApears = false;
    justinText = dec;
    justinStepId = id;
    justinFigure = -1;
    ShowPanel(dec, "");
}

void TourElementHandler::SetJustinInfo(const std::string& dec, int id, int characterPosition) {
    tutorialId = id;
    justinApears = true;
    justinText = dec;
    justinStepId = id;
    justinFigure = characterPosition;
    ShowPanel(dec, FigureName(characterPosition));
    if (id == kShowElementAfterText && TutorialElementPosition::ins)
        TutorialElementPosition::ins->ShowElement(kExchangeElement);
}

void TourElementHandler::SetUnlockedItemHandler(int id) {
    tutorialId = id;
    popupOpen_ = true;
    ShowPanel(CurrentStepText(), "New!");
}

void TourElementHandler::CloseEvent() {
    if (driverPack) driverPack->SetActive(false);
    TutorialManager* tutorial = TutorialManager::ins;
    if (popupOpen_) {
        popupOpen_ = false;
        if (!tutorial) return;
        tutorial->lockObject = false;
        tutorial->tutorialMode = -1;
        tutorial->GoToNextTutorial();
        return;
    }
    if (unlockedItemState) {
        unlockedItemState = false;
        return;
    }
    if (!tutorial) return;
    tutorial->tutorialMode = -1;
    tutorial->GoToNextTutorial();
}

// ---------------------------------------------------------------- pointers

void TourElementHandler::ShowHint(int id) {
    tutorialId = id;
    if (stepHintText) stepHintText->text = CurrentStepText();
    if (stepHint) stepHint->SetActive(true);
}

void TourElementHandler::HideHint() {
    if (stepHint) stepHint->SetActive(false);
}

void TourElementHandler::KeepHelpAwayFrom(float screenY) {
    const bool targetHigh = screenY > static_cast<float>(engine::Screen::height) * 0.5f;
    if (stepHint) Place(*stepHint, targetHigh ? kHintLow : kHintHigh);
    if (TutorialManager::ins && TutorialManager::ins->skipButton)
        Place(*TutorialManager::ins->skipButton, targetHigh ? kSkipLow : kSkipHigh);
}

void TourElementHandler::PlaceHandAtScreen(engine::Vector3 screen) {
    if (!handObject) return;
    KeepHelpAwayFrom(screen.y);
    const float height = handObject->screenRect().height;
    handObject->SetPosition({screen.x, screen.y + height * (0.5f + kHandGapShare), 0});
    handObject->gameObject().SetActive(true);
}

void TourElementHandler::PlaceHandAtWorld(engine::Vector3 world) {
    if (const engine::Camera* camera = engine::Camera::main())
        PlaceHandAtScreen(camera->WorldToScreenPoint(world));
}

void TourElementHandler::PlaceHandAtSlot(int slotIndex) {
    if (!ParkingLotManager::ins) return;
    const engine::Vector3 slot = ParkingLotManager::ins->GetSingleParkLotPosition(slotIndex);
    PlaceHandAtWorld({slot.x, slot.y + kVehicleTop, slot.z});
}

void TourElementHandler::PlaceHandFromCentre(float y) {
    if (!handObject) return;
    KeepHelpAwayFrom(static_cast<float>(engine::Screen::height) * 0.5f + y);
    handObject->SetAnchoredPosition({0, y + kHandLift});
    handObject->gameObject().SetActive(true);
}

void TourElementHandler::LayCatcher(engine::RectTransform* target) {
    if (!buttonHandler) return;
    engine::RectTransform& catcher = engine::RectTransform::Require(buttonHandler->gameObject());
    engine::Button* control = target ? target->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!target) return;
    catcher.SetSizeDelta(target->size());
    catcher.SetPosition(ScreenCentre(*target));
    buttonHandler->onClick.RemoveAllListeners();
    if (std::function<void()> action = StepAction(tutorialId, control))
        buttonHandler->onClick.AddListener(action);
    buttonHandler->onClick.AddListener([this] { ButtonHandler(); });
    buttonHandler->gameObject().SetActive(true);
}

void TourElementHandler::PointAtElement(int elementIndex) {
    const TutorialElementPosition* elements = TutorialElementPosition::ins;
    engine::RectTransform* target = elements ? elements->ElementRect(elementIndex) : nullptr;
    if (!target) return;
    target->gameObject().SetActive(true);
    const engine::Vector3 centre = ScreenCentre(*target);
    PlaceHandAtScreen({centre.x, ScreenTop(*target), 0});
    LayCatcher(target);
}

void TourElementHandler::SetUiHandler(int id) {
    const int element = ElementForStep(id);
    if (element < 0) return;
    const bool closeFirst = id == 3 || (id == 4 && !TutorialManager::IsEventRace()) || id == 15 || id == 25 ||
                            id == 27 || id == 31 || id == 34;
    if (closeFirst && HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
    // The first speed-up is on the house.
    if (id == kSpeedForDiamondsStep && DiamondManager::quantity < kSpeedUpDiamonds)
        DiamondManager::Add(kSpeedUpDiamonds);
    ShowHint(id);
    PointAtElement(element);
}

void TourElementHandler::SetObjHandler(int id) {
    ShowHint(id);
    switch (id) {
        case 6:
        case 12:
            PlaceHandAtSlot(4);
            break;
        case 8:
        case 13:
            PlaceHandAtSlot(1);
            break;
        case 9:
            DropTutorialBox();
            break;
        case 11:
            PlaceHandAtSlot(1);
            StartCoroutine(WaitForRecall());
            break;
        case 104:
        case 106:
            PlaceHandFromCentre(id == 104 ? kPointAboveCentre : -kPointAboveCentre);
            if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
            break;
        default:
            HideHint();
            break;
    }
}

void TourElementHandler::DropTutorialBox() {
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!lot || !BoxManager::ins) return;
    if (lot->usedParkingLot.ContainsKey(kBoxSlot)) {
        lot->DeleteInstantiatedCarByLotIndex(kBoxSlot);
        lot->RemoveUsedParkingLotIndex(kBoxSlot);
    }
    BoxManager::ins->InstantiateBox(kBoxLevel, static_cast<int>(ENUM_boxMode::_randomBox), kBoxSlot);
    PlaceHandAtSlot(kBoxSlot);
    StartCoroutine(WaitForBoxOpen());
}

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
    const auto boxed = [] {
        const ParkingLotManager* lot = ParkingLotManager::ins;
        if (!lot) return false;
        for (int slot : lot->carInBoxByLotIdex)
            if (slot == kBoxSlot) return true;
        return false;
    };
    while (boxed() && !(box && box->isPlayAnimation)) co_await engine::WaitForSeconds(kWaitPollSeconds);
    if (TutorialManager::ins && TutorialManager::ins->GetCurrentTutorialId() == 9) DeactiveTutorial(false);
}

engine::Routine TourElementHandler::WaitForRecall() {
    const engine::Ref<CarDrag> racing = RacingVehicleOfSlot(1);
    if (!racing) co_return;
    while (racing && !racing->backToParking) co_await engine::WaitForSeconds(kWaitPollSeconds);
    if (!racing) co_return;
    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
    DeactiveTutorial(false);
}

void TourElementHandler::DeactiveTutorial(bool isDelay) {
    if (handObject) handObject->gameObject().SetActive(false);
    HideHint();
    if (FromTour) {
        FromTour = false;
        return;
    }
    if (!isDelay) ResetTutorialMode();
}

void TourElementHandler::ResetTutorialMode() {
    TutorialManager* tutorial = TutorialManager::ins;
    if (!tutorial) return;
    tutorial->tutorialMode = -1;
    tutorial->GoToNextTutorial();
}

void TourElementHandler::ButtonHandler() {
    if (buttonHandler) {
        buttonHandler->onClick.RemoveAllListeners();
        buttonHandler->gameObject().SetActive(false);
    }
    DeactiveTutorial(false);
}
