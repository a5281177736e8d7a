#include "ui/TourElementHandler.h"

#include "progression/DailyRewardsManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/world/Camera.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/BoxController.h"
#include "playfield/BoxManager.h"
#include "playfield/CarDrag.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkingLotManager.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/GoldHudManager.h"
#include "session/LevelManager.h"
#include "session/UfoAnimationResizer.h"
#include "session/UfoController.h"
#include "session/UfoGuiManager.h"
#include "session/UfoManager.h"
#include "session/currentCarButtonController.h"
#include "store/OthersShopManager.h"
#include "ui/DriverPackController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParentsRepository.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"
#include "ui/UnlockedIemGuiController.h"

namespace {
engine::StaticReset reset([] { TourElementHandler::ins = nullptr; });

constexpr double kWaitPollSeconds = 0.2;
constexpr int kWelcomeStep = 1;
constexpr int kTalkingStep = 2;
constexpr int kFirstUfoStep = 20;
constexpr int kShowElementAfterText = 30;
constexpr int kExchangeElement = 6;
constexpr int kEarningItemStep = 36;
constexpr int kLeaderboardTextStep = 26;
constexpr int kDailyElement = 18;
constexpr int kDailyTourStep = 24;
constexpr int kRankStep = 25;
constexpr int kUfoTourStep = 21;
constexpr int kRankElement = 5;
constexpr int kRankLevelIndex = 5;
constexpr double kTourPollSeconds = 0.1;
constexpr int kBoxSlot = 4;
constexpr int kBoxLevel = 2;
constexpr int kSpeedForDiamondsStep = 16;
constexpr int kSpeedPageCloseStep = 17;
constexpr double kSpeedUpDiamonds = 3;
constexpr float kBoardZoom = 3;
constexpr float kTapZoom = 2;
constexpr float kUfoZoom = 2.3f;
// The idle quick-buy hand: where it stands under the button and how it presses.
constexpr float kIdleHandBelow = 50;
constexpr float kIdleHandScale = 0.35f;
constexpr float kIdleHandPressed = 0.25f;
constexpr double kIdleHandPressSeconds = 0.35;
constexpr float kIdleTapLift = 88;
constexpr float kIdleTapFrom = 0.2f;
constexpr float kIdleTapTo = 0.6f;
constexpr double kIdleTapSeconds = 1;
// The UFO page's free claim: the page is a new copy on each open, so the spotlight keeps the
// factor of the free claim's element.
constexpr int kUfoClaimStep = 22;
constexpr int kUfoClaimElement = 4;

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

engine::Vector3 Flat(engine::Vector2 v) {
    return {v.x, v.y, 0};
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
    TutorialElementPosition* elements = TutorialElementPosition::ins;
    if (elements && element == TutorialElementPosition::kOtherShopItemElement)
        elements->OtherShopItemGetComponents();
    if (!elements || !elements->ElementRect(element)) return false;
    const std::vector<int>& shells = elements->shellElements;
    return std::find(shells.begin(), shells.end(), element) == shells.end();
}

bool TourElementHandler::IsPointing() const {
    return handObject && handObject->gameObject().activeSelf();
}

// ---------------------------------------------------------------- speech panel

void TourElementHandler::ShowPanel(bool figure) {
    HideHint();
    if (driverPack) driverPack->SetActive(true);
    // One of the two panels shows: the plain one or the figure's.
    if (animator) animator->gameObject().SetActive(!figure);
    if (justinAnimator) justinAnimator->gameObject().SetActive(figure);
}

void TourElementHandler::SetDriverInfo(const std::string& dec, int id) {
    tutorialId = id;
    justinStepId = id;
    justinFigure = -1;
    ShowPanel(false);
    if (animator) animator->SetEnabled(true);
    justinApears = false;
    if (infoText) infoText->text = dec;
    if (animator) animator->Play("Slide", 0, 0);
}

void TourElementHandler::SetJustinInfo(const std::string& dec, int id, int characterPosition) {
    tutorialId = id;
    justinStepId = id;
    justinFigure = characterPosition;
    justinApears = true;
    if (animator) animator->SetEnabled(false);
    ShowPanel(true);
    const bool figure = characterPosition >= 0 && characterPosition < static_cast<int>(justinFigures.size());
    if (figure && !TutorialManager::IsEventRace())
        for (int i = 0; i < static_cast<int>(justinFigures.size()); ++i)
            if (justinFigures[static_cast<size_t>(i)])
                justinFigures[static_cast<size_t>(i)]->SetActive(i == characterPosition);
    if (justinText) justinText->text = dec;
    if (speakerText) speakerText->text = FigureName(characterPosition);
    if (justinAnimator) {
        // A tap left on the last panel is not one on this.
        justinAnimator->ResetTrigger("JustinTalk");
        if (id == kTalkingStep) {
            justinAnimator->Play("JustinTalk", 0, 0);
        } else {
            justinAnimator->Play("JustinSlide", 0, 0);
            const engine::Ref<engine::GameObject>& shown =
                figure ? justinFigures[static_cast<size_t>(characterPosition)]
                       : engine::Ref<engine::GameObject>{};
            if (auto* skeleton =
                    shown ? shown->GetComponentInChildren<engine::SkeletonAnimation>(true) : nullptr)
                skeleton->state().SetAnimation(0, "animation", false);
        }
    }
    LogManager::Log("Tutorial ID is : " + std::to_string(id));
    if (id == kFirstUfoStep) {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
        if (UfoManager::ins) UfoManager::ins->StartGenerateHelicopter();
    }
    if (id == kLeaderboardTextStep) StartCoroutine(LeaderBoardSelfToturial());
    if (id == kShowElementAfterText && TutorialElementPosition::ins)
        TutorialElementPosition::ins->ShowElement(kExchangeElement);
}

void TourElementHandler::SetUnlockedItemHandler(int id) {
    tutorialId = id;
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (!hub) return;
    hub->OpenUnlockTourItemPage();
    // Every other window goes; the popup stays.
    hub->CloseAllWindows();
    if (auto* popup = hub->unlockTourItemWindow
                          ? hub->unlockTourItemWindow->GetComponent<UnlockedIemGuiController>()
                          : nullptr)
        popup->SetGuiItem(id);
}

void TourElementHandler::ClickEventerWindow() {
    if (!justinApears) {
        if (animator)
            animator->Play("SlideLeft", 0, 0);
        else
            CloseEvent();
    } else if (!justinAnimator) {
        CloseEvent();
    } else if (tutorialId == kWelcomeStep) {
        justinAnimator->SetTrigger("JustinTalk");
    } else {
        justinAnimator->Play("JustinOut", 0, 0);
    }
}

void TourElementHandler::CloseEvent() {
    if (driverPack)
        if (auto* panel = driverPack->GetComponent<DriverPackController>()) {
            panel->CloseEvent();
            return;
        }
    if (driverPack) driverPack->SetActive(false);
}

// ---------------------------------------------------------------- hint strip

void TourElementHandler::ShowHint(int id) {
    tutorialId = id;
    if (stepHintText) stepHintText->text = CurrentStepText();
    if (stepHint) stepHint->SetActive(true);
}

void TourElementHandler::ShowHintText(int stepId) {
    const std::optional<TutorialStep> step =
        TutorialRepository::Instance ? TutorialRepository::Instance->GetStep(stepId) : std::nullopt;
    if (stepHintText) stepHintText->text = step ? step->description : "";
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

// ---------------------------------------------------------------- presentation primitives

void TourElementHandler::SetHandState(int mode, engine::Vector3 center, engine::Vector3 from,
                                      engine::Vector3 to, bool globalPosition) {
    if (!handObject) return;
    handObject->gameObject().SetActive(true);
    if (globalPosition)
        handObject->SetPosition(center);
    else
        handObject->SetAnchoredPosition({center.x, center.y});
    if (handTween) handTween->Kill();
    if (tapTween) tapTween->Kill();
    if (handPicture) {
        handPicture->SetAnchoredPosition({from.x, from.y});
        if (from.x != to.x || from.y != to.y) {
            const engine::Ref<engine::RectTransform> picture = handPicture;
            handTween = engine::Tweens::Value<engine::Vector3>(
                from, to, kHandMoveSeconds, [picture](engine::Vector3 at) {
                    if (picture) picture->SetAnchoredPosition({at.x, at.y});
                });
            handTween->SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Restart)
                .SetTarget(picture.get());
        }
    }
    if (pointerTap) {
        pointerTap->SetActive(mode != 0);
        if (mode != 0) {
            pointerTap->transform().SetLocalScale({1, 1, 1});
            tapTween = engine::Tweens::Scale(pointerTap->transform(), 1.5f, 0.5);
            tapTween->SetEase(engine::Ease::InOutQuad).SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    KeepHelpAwayFrom(handPicture ? handPicture->position().y : handObject->position().y);
}

void TourElementHandler::SetDarkPanel(engine::Vector3 zoom, engine::Vector3 position, bool globalPosition) {
    if (!darkPanel) return;
    darkPanel->gameObject().SetActive(false);
    const engine::Vector2 size = engine::RectTransform::Require(gameObject()).size();
    darkPanel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    darkPanel->SetPivot({0.5f, 0.5f});
    if (globalPosition)
        darkPanel->SetPosition({position.x, position.y, 0});
    else
        darkPanel->SetLocalPosition({position.x, position.y, 0});
    darkPanel->SetSizeDelta(size);
    if (darkTween) darkTween->Kill();
    darkPanel->transform().SetLocalScale({kDarkRestScale, kDarkRestScale, kDarkRestScale});
    darkTween = engine::Tweens::Scale(darkPanel->transform(), zoom * 2.f, kDarkZoomSeconds);
    darkTween->SetEase(engine::Ease::OutQuad);
    darkPanel->gameObject().SetActive(true);
}

engine::Vector3 TourElementHandler::AnchoredAtScreen(engine::Vector3 screen) {
    if (!handObject) return {};
    handObject->SetPosition({screen.x, screen.y, 0});
    return Flat(handObject->anchoredPosition());
}

engine::Vector3 TourElementHandler::AnchoredAtWorld(engine::Vector3 world) {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? AnchoredAtScreen(camera->WorldToScreenPoint(world)) : engine::Vector3{};
}

engine::Vector3 TourElementHandler::ScreenAtVehicleOn(int slotIndex) {
    const engine::Camera* camera = engine::Camera::main();
    if (!ParkingLotManager::ins || !camera) return {};
    // A vehicle stands on its slot by the session's offsets: the hand points at the vehicle.
    const GameManager* game = GameManager::ins;
    const engine::Vector3 standing{game ? game->xOffset : 0, game ? game->yOffset : 0, 0};
    return camera->WorldToScreenPoint(ParkingLotManager::ins->GetSingleParkLotPosition(slotIndex) + standing);
}

engine::Vector3 TourElementHandler::ScreenAtRaceStart() {
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    const engine::Camera* camera = engine::Camera::main();
    if (!points || !points->raceStartPoint || !camera) return {};
    return camera->WorldToScreenPoint(points->raceStartPoint->transform().position());
}

engine::Vector3 TourElementHandler::AroundLot(engine::Vector3 offset) {
    if (!ParkingLotManager::ins) return offset;
    const engine::Vector3 first = AnchoredAtScreen(ScreenAtVehicleOn(1));
    const engine::Vector3 last = AnchoredAtScreen(ScreenAtVehicleOn(4));
    return {offset.x + (first.x + last.x) / 2, offset.y + (first.y + last.y) / 2, 0};
}

engine::Vector3 TourElementHandler::AnchoredAtRaceStart() {
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    if (!points || !points->raceStartPoint) return {};
    return AnchoredAtWorld(points->raceStartPoint->transform().position());
}

void TourElementHandler::DragHandOnScreen(engine::Vector3 from, engine::Vector3 to, float zoom,
                                          engine::Vector3 centre) {
    dragFromScreen = from;
    dragToScreen = to;
    DragHand(AnchoredAtScreen(from), AnchoredAtScreen(to), zoom, centre);
}

void TourElementHandler::DragHand(engine::Vector3 from, engine::Vector3 to, float zoom,
                                  engine::Vector3 centre) {
    temp_1 = from;
    temp_2 = to;
    SetDarkPanel({zoom, zoom, zoom}, centre, false);
    SetHandState(0, {}, temp_1, temp_2, false);
}

void TourElementHandler::TapHand(engine::Vector3 at, float zoom, engine::Vector3 centre) {
    temp_1 = at;
    SetDarkPanel({zoom, zoom, zoom}, centre, false);
    SetHandState(1, temp_1, {}, {}, false);
}

engine::RectTransform* TourElementHandler::Element(int index) const {
    const TutorialElementPosition* elements = TutorialElementPosition::ins;
    return elements ? elements->ElementRect(index) : nullptr;
}

// ---------------------------------------------------------------- HUD pointers

void TourElementHandler::LayCatcher(engine::RectTransform& sizeFrom, float factor) {
    if (!buttonHandler) return;
    engine::RectTransform& catcher = engine::RectTransform::Require(buttonHandler->gameObject());
    catcher.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    catcher.SetPivot({0.5f, 0.5f});
    catcher.SetAnchoredPosition({temp_1.x, temp_1.y});
    catcher.SetSizeDelta(sizeFrom.size() * factor);
}

void TourElementHandler::PointAt(engine::RectTransform& target, engine::RectTransform& sizeFrom) {
    // The control's centre, whatever its pivot.
    const engine::Vector3 centre = ScreenCentre(target);
    temp_1 = AnchoredAtScreen({centre.x, centre.y, 0});
    const STRUCT_tourElementPos* entry = nullptr;
    if (const TutorialElementPosition* elements = TutorialElementPosition::ins)
        for (const STRUCT_tourElementPos& element : elements->elementPosition)
            if (element.pos.get() == &target) entry = &element;
    SetDarkPanel(entry ? entry->scale : engine::Vector3{1, 1, 1}, temp_1, false);
    SetHandState(1, temp_1, {}, {}, false);
    LayCatcher(sizeFrom, kCatcherFactor);
}

void TourElementHandler::SetUiHandler(int id) {
    tutorialId = id;
    struct Row {
        bool closeFirst;
        int hand;
        int catcher;
    };
    const bool eventRace = TutorialManager::IsEventRace();
    Row row{false, -1, -1};
    switch (id) {
        case 3:
            row = {true, 0, 1};
            break;
        case 4:
            row = eventRace ? Row{false, 1, 1} : Row{true, 0, 1};
            break;
        case 15:
            row = {true, 1, 1};
            break;
        case 16:
            row = {false, 2, 2};
            break;
        case 17:
            row = {false, 3, 3};
            break;
        case kUfoClaimStep:
            PointAtUfoFreeClaim();
            return;
        case 24:
            StartCoroutine(HandleDailyTutorial());
            return;
        case kRankStep:
            row = {true, 5, 5};
            UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::LeaderBoardToturial), 1);
            break;
        case 27:
            row = {true, 19, 19};
            break;
        case 31:
            row = {true, 6, 6};
            break;
        case kEarningItemStep:
            if (TutorialElementPosition::ins) TutorialElementPosition::ins->OtherShopItemGetComponents();
            row = {false, TutorialElementPosition::kOtherShopItemElement,
                   TutorialElementPosition::kOtherShopItemElement};
            break;
        case 34:
        case 41:
            row = {id == 34, 9, 9};
            break;
        default:
            if (const int element = ElementForStep(id); element >= 0) row = {false, element, element};
            break;
    }
    if (row.closeFirst && HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
    engine::RectTransform* target = row.hand >= 0 ? Element(row.hand) : nullptr;
    // The catcher takes its size from the pointed control when the one named is not in the game.
    engine::RectTransform* sizeFrom = row.catcher >= 0 ? Element(row.catcher) : nullptr;
    if (!sizeFrom) sizeFrom = target;
    if (id == 4 && eventRace && TutorialManager::ins) TutorialManager::ins->lockObject = true;
    if (id == kSpeedForDiamondsStep && DiamondManager::quantity < kSpeedUpDiamonds)
        DiamondManager::Add(kSpeedUpDiamonds);
    if (id == kSpeedForDiamondsStep || id == kSpeedPageCloseStep) speedTutorial = true;
    // A control not in the game points at nothing, and lays no catcher that a tap could not find.
    if (!target || !sizeFrom || !buttonHandler) {
        speedTutorial = false;
        return;
    }
    target->gameObject().SetActive(true);
    ShowHint(id);
    // The hand's fingertip is its place, so the close step points at the close itself.
    PointAt(*target, *sizeFrom);
    buttonHandler->onClick.RemoveAllListeners();
    if (std::function<void()> action = StepAction(id, target->gameObject().GetComponent<engine::Button>()))
        buttonHandler->onClick.AddListener(action);
    buttonHandler->gameObject().SetActive(true);
    buttonHandler->onClick.AddListener([this] { ButtonHandler(); });
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, true);
    speedTutorial = false;
}

// ---------------------------------------------------------------- tours

engine::Routine TourElementHandler::HandleDailyTutorial() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
    if (TutorialElementPosition::ins) TutorialElementPosition::ins->ShowElement(kDailyElement);
    co_await engine::NextFrame();
    engine::RectTransform* target = Element(kDailyElement);
    if (!target || !buttonHandler) co_return;
    ShowHint(kDailyTourStep);
    PointAt(*target, *target);
    LayCatcher(*target, kTourCatcherFactor);
    buttonHandler->onClick.RemoveAllListeners();
    buttonHandler->onClick.AddListener([] {
        // The page is opened on purpose here: a missing cached list must not close it again.
        DailyRewardsManager::FirstTime = false;
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenDailyRewardsWindow();
    });
    buttonHandler->gameObject().SetActive(true);
    buttonHandler->onClick.AddListener([this] { ButtonHandler(); });
}

engine::Routine TourElementHandler::LeaderBoardSelfToturial() {
    if (LevelManager::ins && LevelManager::ins->currentLevel.index >= kRankLevelIndex) {
        engine::Debug::Log("We start the loading rank 9");
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->ShowMyRank(false);
    }
    // Not over the guide's words, nor while the story quiz holds the rank view.
    while ((driverPack && driverPack->activeInHierarchy()) || VuraDezMiniGameManager::InDuriRarForRank)
        co_await engine::WaitForSeconds(kTourPollSeconds);
    if (UplayerPrefs::GetInt(RaceKey(ENUM_prefsKeys::LeaderBoardToturial), 0) == 1) co_return;
    engine::RectTransform* target = Element(kRankElement);
    // Without the rank control the tour has nothing to point at and leaves the tutorial alone.
    if (!target || !buttonHandler) co_return;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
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
    const STRUCT_tourElementPos* daily =
        TutorialElementPosition::ins && sizeFrom
            ? &TutorialElementPosition::ins->elementPosition[static_cast<size_t>(kDailyElement)]
            : nullptr;
    if (!sizeFrom) sizeFrom = &engine::RectTransform::Require(*entry);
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

engine::Routine TourElementHandler::HelliTutorial() {
    FromHelitutorial = true;
    while (!engine::GameObject::FindObjectOfType<UfoController>()) co_await engine::NextFrame();
    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
    try {
        if (auto* ufo = engine::GameObject::FindObjectOfType<UfoController>()) ufo->FirstTimeTrigger();
    } catch (...) {
        // The pointer still goes to the UFO.
    }
    while (!UfoAnimationResizer::heliPosSet) co_await engine::NextFrame();
    engine::Ref<UfoAnimationResizer> resizer;
    try {
        resizer = engine::GameObject::FindObjectOfType<UfoAnimationResizer>();
        const engine::Camera* camera = engine::Camera::main();
        if (!resizer || !camera) co_return;
        const engine::Vector3 screen = camera->WorldToScreenPoint(resizer->heliPosition);
        SetDarkPanel({kUfoZoom, kUfoZoom, kUfoZoom}, screen, true);
        SetHandState(1, screen, {}, {}, true);
    } catch (...) {
        // Nothing points; the UFO's tap still ends the step.
        co_return;
    }
    // The UFO bobs while it hovers: the spotlight and the hand stay on it until it is tapped.
    while (resizer && IsPointing() && tutorialId == kUfoTourStep) {
        if (const engine::Camera* camera = engine::Camera::main()) {
            const engine::Vector3 screen = camera->WorldToScreenPoint(resizer->transform().position());
            handObject->SetPosition({screen.x, screen.y, 0});
            if (darkPanel) darkPanel->SetPosition({screen.x, screen.y, 0});
        }
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- playfield pointers

void TourElementHandler::SetObjHandler(int id) {
    ShowHint(id);
    switch (id) {
        case 6:
        case 12:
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
            TapHand(AnchoredAtScreen(ScreenAtVehicleOn(1)), kTapZoom, AroundLot({-130, 90, 0}));
            StartCoroutine(WaitForRecall());
            break;
        case 104:
        case 106: {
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
    if (lot->usedParkingLot.ContainsKey(kBoxSlot)) {
        lot->DeleteInstantiatedCarByLotIndex(kBoxSlot);
        lot->RemoveUsedParkingLotIndex(kBoxSlot);
    }
    BoxManager::ins->InstantiateBox(kBoxLevel, static_cast<int>(ENUM_boxMode::_randomBox), kBoxSlot);
    TapHand(AnchoredAtScreen(ScreenAtVehicleOn(kBoxSlot)), kTapZoom, AroundLot({110, -110, 0}));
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

// ---------------------------------------------------------------- hint hand

void TourElementHandler::SetHandPosition(int parkingSlot_1, int parkingSlot_2, bool isMerge) {
    temp_1 = AnchoredAtScreen(ScreenAtVehicleOn(parkingSlot_1));
    temp_2 = isMerge ? AnchoredAtScreen(ScreenAtVehicleOn(parkingSlot_2)) : AnchoredAtRaceStart();
    SetHandState(0, {}, temp_1, temp_2, false);
}

void TourElementHandler::SetHandPositionForVipBox(int parkingSlot_1, int /*parkingSlot_2*/) {
    if (!ParkingLotManager::ins) return;
    try {
        temp_1 = AnchoredAtWorld(ParkingLotManager::ins->GetSingleVipParkLotPosition(parkingSlot_1));
    } catch (const std::exception&) {
        // No such VIP slot on this lot: no hint to give.
        return;
    }
    temp_2 = temp_1;
    SetHandState(0, {}, temp_1, temp_2, false);
}

void TourElementHandler::SetIdleHand() {
    if (TutorialManager::IsEventRace() || !handObjectTween || !handObjectSelfTween) return;
    if (engine::RectTransform* quickBuy = Element(0)) {
        const engine::Vector3 at = ScreenCentre(*quickBuy);
        handObjectTween->SetPosition({at.x, at.y - kIdleHandBelow, 0});
    }
    handObjectTween->gameObject().SetActive(true);
    if (handSequence) handSequence->Kill();
    engine::Tweens::Kill(handObjectSelfTween->transform());
    if (pointerTapTween) engine::Tweens::Kill(pointerTapTween->transform());
    handObjectSelfTween->transform().SetLocalScale({kIdleHandScale, kIdleHandScale, kIdleHandScale});
    if (pointerTapSelfTween) pointerTapSelfTween->SetLocalPosition({0, kIdleTapLift, 0});
    if (pointerTapTween) pointerTapTween->SetActive(false);
    const engine::Ref<engine::GameObject> tap = pointerTapTween;
    engine::Transform& self = handObjectSelfTween->transform();
    handSequence = engine::Tweens::CreateSequence();
    handSequence->Append(engine::Tweens::Scale(self, kIdleHandPressed, kIdleHandPressSeconds)
                             ->SetEase(engine::Ease::InOutQuad));
    handSequence->AppendCallback([tap] {
        if (!tap) return;
        tap->SetActive(true);
        tap->transform().SetLocalScale({kIdleTapFrom, kIdleTapFrom, kIdleTapFrom});
    });
    if (tap)
        handSequence->Append(engine::Tweens::Scale(tap->transform(), kIdleTapTo, kIdleTapSeconds)
                                 ->SetEase(engine::Ease::InOutQuad));
    handSequence->AppendCallback([tap] {
        if (tap) tap->SetActive(false);
    });
    handSequence->Append(
        engine::Tweens::Scale(self, kIdleHandScale, kIdleHandPressSeconds)->SetEase(engine::Ease::InOutQuad));
    handSequence->SetLoops(-1).SetTarget(&handObjectTween->gameObject());
}

void TourElementHandler::DeactiveHand() {
    LogManager::Log("DeactiveHand");
    if (handObject) handObject->gameObject().SetActive(false);
    if (handObjectTween) handObjectTween->gameObject().SetActive(false);
}

// ---------------------------------------------------------------- ending

void TourElementHandler::DeactiveTutorial(bool isDelay) {
    if (handObject) handObject->gameObject().SetActive(false);
    if (handTween) handTween->Kill();
    if (tapTween) tapTween->Kill();
    if (darkTween) darkTween->Kill();
    if (darkPanel) {
        darkPanel->gameObject().SetActive(false);
        darkPanel->transform().SetLocalScale({kDarkRestScale, kDarkRestScale, kDarkRestScale});
    }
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

bool TourElementHandler::SpotlightShows() const {
    return darkPanel && darkPanel->gameObject().activeSelf();
}

nlohmann::json TourElementHandler::DumpState() const {
    nlohmann::json out = {{"tutorialId", tutorialId},
                          {"pointing", IsPointing()},
                          {"spotlight", SpotlightShows()},
                          {"FromTour", FromTour},
                          {"unlockedItemState", unlockedItemState}};
    if (IsPointing() && handPicture) {
        // Where the fingertip is on the screen now, and the control under it.
        const engine::Vector3 tip = handPicture->position();
        out["handScreen"] = {tip.x, tip.y};
        out["dragHand"] = handTween && handTween->IsActive();
        out["from"] = {temp_1.x, temp_1.y};
        out["to"] = {temp_2.x, temp_2.y};
        if (handTween && handTween->IsActive()) {
            // Where a player's finger goes to do what the drag hand shows.
            out["dragFromScreen"] = {dragFromScreen.x, dragFromScreen.y};
            out["dragToScreen"] = {dragToScreen.x, dragToScreen.y};
        }
        if (const TutorialElementPosition* elements = TutorialElementPosition::ins)
            for (size_t i = 0; i < elements->elementPosition.size(); ++i) {
                const engine::RectTransform* rect = elements->elementPosition[i].pos.get();
                if (rect && rect->gameObject().activeInHierarchy() &&
                    rect->ContainsScreenPoint({tip.x, tip.y})) {
                    out["overElement"] = static_cast<int>(i);
                    out["overControl"] = rect->gameObject().name();
                    break;
                }
            }
    }
    if (SpotlightShows()) {
        const engine::Vector3 centre = darkPanel->position();
        out["spotlightScreen"] = {centre.x, centre.y};
        out["spotlightScale"] = darkPanel->transform().localScale().x;
    }
    if (buttonHandler && buttonHandler->gameObject().activeSelf()) {
        const auto& catcher = engine::RectTransform::Require(buttonHandler->gameObject());
        out["catcherSize"] = {catcher.size().x, catcher.size().y};
    }
    return out;
}
