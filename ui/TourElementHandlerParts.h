/*
 * Constants and small inline helpers behind the tutorial pointer's drawing and waiting code. The
 * constants tie step ids, element indexes and poll intervals together, and several of them index a
 * table that is defined elsewhere, so they must change along with it. The helpers hold no state of
 * their own: they read the singletons at the moment of the call and answer with null or an empty
 * string when a manager is absent, which lets callers run early in a scene or during teardown.
 */
#pragma once

// Helpers shared by the files of TourElementHandler.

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
#include "progression/DailyRewardsManager.h"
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

namespace tour_parts {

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
// An index into the element table; the equal value below it is a level index, so the two can
// change independently.
constexpr int kRankElement = 5;
constexpr int kRankLevelIndex = 5;
constexpr double kTourPollSeconds = 0.1;
// Dropping the box, finding it again and waiting for it to open all use this slot, so they stay in
// agreement only through this constant.
constexpr int kBoxSlot = 4;
constexpr int kBoxLevel = 2;
constexpr int kSpeedForDiamondsStep = 16;
constexpr int kSpeedPageCloseStep = 17;
constexpr double kSpeedUpDiamonds = 3;
constexpr float kBoardZoom = 3;
constexpr float kTapZoom = 2;
// Handed straight to SetDarkPanel as the spotlight factor, so the dark panel ends at scale 4.6,
// twice this value.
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
// Used to index the element table without a range check, so the table needs at least five entries.
constexpr int kUfoClaimElement = 4;

// Where the hint strip and the skip control stand, in canvas units, when what the pointer names
// lies in the lower half of the screen (high) or in the upper half (low).
struct Placement {
    engine::Vector2 anchor, pivot, position;
};
// Anchor and pivot share an edge, so the offset is a plain distance from it: this strip's top lies
// 260 units below the screen's top. In both halves the skip control stands 170 units further in
// than the strip (430 against 260, 470 against 300), which leaves room for the strip between it
// and the edge.
constexpr Placement kHintHigh{{0.5f, 1}, {0.5f, 1}, {0, -260}};
constexpr Placement kHintLow{{0.5f, 0}, {0.5f, 0}, {0, 300}};
constexpr Placement kSkipHigh{{1, 1}, {1, 1}, {-30, -430}};
constexpr Placement kSkipLow{{1, 0}, {1, 0}, {-30, 470}};

// Both anchors get the same point, so the rectangle keeps its own size instead of stretching with
// its parent. The object must carry a RectTransform.
inline void Place(engine::GameObject& object, const Placement& at) {
    auto& rect = engine::RectTransform::Require(object);
    rect.SetAnchors(at.anchor, at.anchor);
    rect.SetPivot(at.pivot);
    rect.SetAnchoredPosition(at.position);
}

// Averages two diagonally opposite corners, so the result is the middle whatever the pivot:
// corners (100, 200) and (300, 260) give (200, 230).
inline engine::Vector3 ScreenCentre(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

inline engine::Vector3 Flat(engine::Vector2 v) {
    return {v.x, v.y, 0};
}

inline const char* FigureName(int characterPosition) {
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

inline std::string CurrentStepText() {
    const TutorialManager* tutorial = TutorialManager::ins;
    return tutorial && tutorial->currentTutorialState ? tutorial->currentTutorialState->description : "";
}

// Looks through inactive vehicles too and returns the first one that cannot be dragged and started
// from the slot. The caller does not own the result; code that waits across frames should hold it
// in a Ref, as WaitForRecall does.
inline CarDrag* RacingVehicleOfSlot(int slotIndex) {
    const ParentsRepository* parents = ParentsRepository::ins;
    engine::GameObject* parent = parents ? parents->instantiatedCarsInParking.get() : nullptr;
    if (!parent) return nullptr;
    for (CarDrag* drag : parent->GetComponentsInChildren<CarDrag>(true))
        if (!drag->isDraggable && drag->OriginSlotIndex() == slotIndex) return drag;
    return nullptr;
}
}  // namespace tour_parts
