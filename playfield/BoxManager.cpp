/*
 * Decides when delivery boxes appear, of which kind and on which slot, and keeps those that found
 * the parking full. Awake starts two endless loops, one for the regular round and one for the
 * membership box; rewards and purchases enter through the Making methods and Deliver. Numbered
 * slots are all filled through InstantiateBox, which registers the slot, builds the vehicle high
 * above it and lets it drop. The flags for boxes standing in the parking are set here and cleared
 * by BoxController when the player taps the box, so both sides must agree on them. LoadBoxQueue
 * replaces the waiting queue only after the saved text has been read as a list.
 */
#include "playfield/BoxManager.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/world/SpriteRenderer.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "services/CrossSellingManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/RewardBoxManager.h"
#include "session/SpeedBoosterManager.h"
#include "store/MemberShipManager.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"
#include "ui/TutorialManager.h"
#include "ui/VideoVariablesContainer.h"

namespace {
engine::StaticReset reset([] { BoxManager::ins = nullptr; });

constexpr int kBonusBoxLabelIcon = 2;
// Upper bound for both the sprite table and the modes accepted from a save; a mode added after
// _vip needs this moved and a new table entry.
constexpr int kLastMode = static_cast<int>(ENUM_boxMode::_vip);

int GiftLevel() {
    return CarRepository::GetGift().gift;
}

bool ParkingFull() {
    // A missing lot counts as full, so Deliver queues the box instead of losing it in
    // InstantiateBox.
    return !ParkingLotManager::ins || ParkingLotManager::ins->IsParkingFull();
}

bool HeldByTutorial() {
    // Holds the regular round in the main race while the tutorial is below step 10; without a
    // tutorial manager nothing is held.
    return GameManager::IsMainRace() && TutorialManager::ins &&
           TutorialManager::ins->GetCurrentTutorialId() < BoxManager::kRandomBoxTutorialStep;
}

std::string QueueKey() {
    return ToString(ENUM_prefsKeys::BonusBoxInQueue);
}
}  // namespace

void BoxManager::Awake() {
    // An instance that does not get the claim leaves here without starting loops; otherwise each
    // round would drop its boxes twice.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    StartCoroutine(RandomBoxLoop());
    StartCoroutine(VipLoop());
}

void BoxManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// ---- making boxes ----

void BoxManager::Deliver(ENUM_boxMode mode, int carIndex) {
    // Checked anew for each box, so one request can be split: with two free slots, five boxes
    // become two dropped and three queued.
    if (ParkingFull()) {
        bonusBoxQueue.push_back({mode, carIndex});
    } else {
        InstantiateBox(carIndex, static_cast<int>(mode), -1);
    }
}

void BoxManager::MakingBonusBox(int count, int boxMode, int carIndex) {
    // The level is fixed once for the whole request, and a queued box keeps it even if the gift
    // level rises before it drops.
    const int level = carIndex <= 0 ? GiftLevel() : carIndex;
    const auto mode = static_cast<ENUM_boxMode>(boxMode);
    // Set even when the boxes only reach the queue; the label method without arguments uses it up
    // later.
    if (mode == ENUM_boxMode::_bonusBox) getBonusBox = true;
    for (int i = 0; i < count; ++i) Deliver(mode, level);
}

void BoxManager::MakingBonusBoxDailyReward(int count, int boxMode, int carIndex) {
    // The 4 levels are added in both cases: a gift level of 6 gives 10, and a given carIndex of 3
    // gives 7.
    const int level = (carIndex <= 0 ? GiftLevel() : carIndex) + kUltimateLevelsAboveGift;
    for (int i = 0; i < count; ++i) Deliver(static_cast<ENUM_boxMode>(boxMode), level);
}

void BoxManager::NewCarForDailyReward(int count, int boxMode, int lastIndexCar) {
    // Takes the level as given, with no fallback to the gift level for 0 or less.
    for (int i = 0; i < count; ++i) Deliver(static_cast<ENUM_boxMode>(boxMode), lastIndexCar);
}

void BoxManager::MakingBoxQueue() {
    if (bonusBoxQueue.empty()) return;
    // Copied, because the erase below would leave a reference to the front entry pointing at the
    // wrong box or at none. There is no check for a free slot here; the caller must have made sure
    // of one.
    const boxQueue first = bonusBoxQueue.front();
    bonusBoxQueue.erase(bonusBoxQueue.begin());
    InstantiateBox(first.carIndex, static_cast<int>(first.boxMode), -1);
}

engine::GameObject* BoxManager::CreateBoxCar(int carIndex, engine::Vector3 slot) {
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    // Boxes start at the height of the box start point and straight above their slot; without that
    // point they start at the slot's own height.
    const float startHeight =
        points && points->startPointBox ? points->startPointBox->transform().position().y : slot.y;
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->instantiatedCarsInParking.get() : nullptr;
    engine::GameObject* car = engine::GameObject::Instantiate(CarTemplates::ParkedCar(carIndex), parent);
    car->transform().SetPosition({slot.x, startHeight, kBoxStartDepth});
    return car;
}

void BoxManager::ApplyBoxLook(engine::GameObject& car, ENUM_boxMode mode) const {
    const engine::SpriteRef& look = boxSprite[static_cast<size_t>(SpriteIndexOf(mode))];
    // A look that was not set leaves the template's own sprite in place.
    if (look.name.empty()) return;
    const auto* parked = car.GetComponent<ParkedCarController>();
    if (!parked || !parked->giftBox) return;
    if (auto* sprite = parked->giftBox->GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->sprite = look;
}

void BoxManager::InstantiateBox(int carIndex, int enumBoxMode, int slotIndex) {
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!lot) return;
    if (slotIndex == -1) slotIndex = lot->GetFreeRandomParking();
    // Registered before the vehicle is built. Several boxes can be made in a row with no wait
    // between them, so the lot must be up to date for the next ParkingFull check.
    lot->AddUsedParkingLotIndex(slotIndex, carIndex);
    engine::GameObject* car = CreateBoxCar(carIndex, lot->GetSingleParkLotPosition(slotIndex));
    ApplyBoxLook(*car, static_cast<ENUM_boxMode>(enumBoxMode));
    car->GetComponent<ParkedCarController>()->DroppOffRandomBox(slotIndex, enumBoxMode);
}

void BoxManager::InstantiateBoxVIP() {
    ParkingLotManager* lot = ParkingLotManager::ins;
    engine::GameObject* vipSlot = lot ? lot->GetVipSlot() : nullptr;
    // With no membership slot the flag stays false, and the loop tries again after another 195 s.
    if (!vipSlot) return;
    // Holds the membership loop until the box is tapped; without it a second box would land on the
    // same slot.
    vipInLot = true;
    engine::GameObject* car = CreateBoxCar(GiftLevel(), vipSlot->transform().position());
    engine::Vector3 scale = car->transform().localScale();
    scale.x *= kVipBoxScale;
    scale.y *= kVipBoxScale;
    car->transform().SetLocalScale(scale);
    ApplyBoxLook(*car, ENUM_boxMode::_vip);
    // -1 is passed on as the slot here, not resolved to a random one as in InstantiateBox, because
    // this slot is not in the numbered lot and was never registered as used.
    car->GetComponent<ParkedCarController>()->DroppOffRandomBox(-1, static_cast<int>(ENUM_boxMode::_vip));
}

// ---- the loops ----

engine::Routine BoxManager::RandomBoxLoop() {
    for (;;) {
        // makingTime is read again for each round, so a change counts from the next wait on. A
        // round that falls due during a minigame or the early tutorial is held and dropped once
        // afterwards; rounds do not pile up.
        co_await engine::WaitForSeconds(makingTime);
        while (MiniGameManager::IsInMiniGame() || HeldByTutorial()) co_await engine::NextFrame();
        DropRoundBox();
    }
}

bool BoxManager::TryCrossSellingBox(int giftLevel) {
    CrossSellingManager* cross = CrossSellingManager::ins;
    // Returning false hands the round on to the reward and random boxes.
    if (!cross || !cross->timeToDropCrossSelling || CrossSellingIsInParking) return false;
    cross->timeToDropCrossSelling = false;
    CrossSellingIsInParking = true;
    if (cross->firstCrossSelling && cross->timeToFirstCrossSelling()) {
        // The flag limits this manager to one box of this kind; a later turn uses up the round
        // without dropping one.
        if (firstCrossSellingFlag) return true;
        cross->firstCrossSelling = false;
        InstantiateBox(giftLevel, static_cast<int>(ENUM_boxMode::_firstCross), -1);
        firstCrossSellingFlag = true;
    } else if (cross->secondCrossSelling && cross->timeToSecondCrossSelling()) {
        if (secondCrossSellingFlag) return true;
        cross->secondCrossSelling = false;
        InstantiateBox(giftLevel, static_cast<int>(ENUM_boxMode::_secondCross), -1);
        secondCrossSellingFlag = true;
    }
    return true;
}

void BoxManager::DropRoundBox() {
    const int gift = GiftLevel();
    // Regular boxes are skipped, not queued, when the parking is full. Leaving before the
    // cross-promotion check keeps its due mark for a later round.
    if (ParkingFull()) return;
    if (TryCrossSellingBox(gift)) return;
    RewardBoxManager* reward = RewardBoxManager::ins;
    // A reward box takes the place of the random one, and only one may stand in the parking at a
    // time.
    if (reward && reward->timeToDropRewardBox && !RewardBoxIsInParking) {
        RewardBoxIsInParking = true;
        VideoVariablesContainer::startSpecialCounter = true;
        InstantiateBox(gift, static_cast<int>(ENUM_boxMode::_rewardBox), -1);
    } else {
        InstantiateBox(gift, static_cast<int>(ENUM_boxMode::_randomBox), -1);
    }
}

engine::Routine BoxManager::VipLoop() {
    while (true) {
        // The 195 s start only once the last membership box is gone and the player is not a
        // member, so they are not a fixed beat.
        co_await engine::WaitWhile(
            [this] { return vipInLot || (MemberShipManager::ins && MemberShipManager::ins->isMember); });
        co_await engine::WaitForSeconds(kVipSeconds);
        InstantiateBoxVIP();
    }
}

engine::Routine BoxManager::MakingStartRandomBox(int time) {
    co_await engine::WaitForSeconds(kOfflineBoxDelaySeconds);
    // The check on makingTime also guards the division below against zero.
    if (!RacePathManager::ins || RacePathManager::ins->GetCarInRace() < 1 || makingTime <= 0) co_return;
    // Whole rounds only: 130 s away at 20 s a round gives 6 boxes, and the remaining 10 s are
    // dropped.
    const int boxes = time / makingTime;
    const int gift = GiftLevel();
    // The parking is checked before each box, since every box dropped takes a slot; the rest of
    // the count is given up once it is full.
    for (int i = 0; i < boxes && !ParkingFull(); ++i) {
        InstantiateBox(gift, static_cast<int>(ENUM_boxMode::_randomBox), -1);
    }
}

// ---- labels ----

void BoxManager::PlayAnimaitionAndSoundAfterBonusBox() {
    // Works once per request: the flag is cleared as the label plays, so further calls do nothing
    // until a new bonus box is asked for.
    if (!getBonusBox) return;
    getBonusBox = false;
    if (ParticleManager::ins) ParticleManager::ins->PlayBoosterLabel(kBonusBoxLabelIcon);
}

void BoxManager::PlayAnimaitionAndSoundAfterBonusBox(int i, const std::string& caption) {
    // Unlike the version without arguments, this one plays whatever the flag says, and it also
    // clears the pending earnings and speed flags.
    getBonusBox = false;
    if (EarningBoosterManager::ins) EarningBoosterManager::ins->getEarningx5 = false;
    if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->getSpeedx2 = false;
    if (ParticleManager::ins) ParticleManager::ins->PlayBoosterLabel(i, caption);
}

// ---- the queue's save ----

int BoxManager::SpriteIndexOf(ENUM_boxMode mode) {
    // Indexed by the mode's number and giving a place in boxSprite: mode 4 uses look 5, while
    // modes 5, 6 and 7 share look 4. Values outside the table fall back to look 0, and no entry
    // may exceed 7, the last place in boxSprite.
    static constexpr std::array<int, kLastMode + 1> kSprite{0, 2, 1, 3, 5, 4, 4, 4, 6, 7};
    const int value = static_cast<int>(mode);
    return value < 0 || value > kLastMode ? 0 : kSprite[static_cast<size_t>(value)];
}

std::string BoxManager::QueueToJson(const std::vector<boxQueue>& queue) {
    nlohmann::json list = nlohmann::json::array();
    for (const boxQueue& box : queue) {
        // The mode is stored as its number, so renumbering ENUM_boxMode would change what existing
        // saves mean.
        list.push_back({{"boxMode", static_cast<int>(box.boxMode)}, {"carIndex", box.carIndex}});
    }
    return list.dump();
}

bool BoxManager::QueueFromJson(const std::string& text, std::vector<boxQueue>& out) {
    const std::optional<nlohmann::json> parsed =
        engine::BoundedJson::Parse(text, "Box queue: the saved queue", engine::BoundedJson::kSavedValue);
    if (!parsed) return false;
    const nlohmann::json& list = *parsed;
    if (!list.is_array()) {
        engine::Debug::LogWarning("Box queue: the saved queue is not a list; keeping the queue as it is");
        return false;
    }
    // Cleared only now, so a text that fails to parse or is not a list leaves the caller's vector
    // untouched.
    out.clear();
    size_t leftOut = 0;
    size_t firstLeftOut = 0;
    // The limit counts entries read, not boxes accepted: of 1200 saved entries the first 1000 are
    // looked at, even if some of those turn out invalid.
    const size_t kept = std::min(list.size(), kMostQueuedBoxes);
    for (size_t i = 0; i < kept; ++i) {
        const nlohmann::json& entry = list[i];
        // The order matters: each key is known to exist and to be an integer before it is read.
        // The ranges are compared as 64-bit values, so a carIndex of 3000000000 is rejected here
        // instead of being narrowed to some other int.
        const bool valid = entry.is_object() && entry.contains("boxMode") &&
                           entry["boxMode"].is_number_integer() && entry.contains("carIndex") &&
                           entry["carIndex"].is_number_integer() && entry["boxMode"].get<int64_t>() >= 0 &&
                           entry["boxMode"].get<int64_t>() <= kLastMode &&
                           entry["carIndex"].get<int64_t>() >= 1 &&
                           entry["carIndex"].get<int64_t>() <= std::numeric_limits<int>::max();
        if (!valid) {
            // Remembers the list position of the first bad entry only; later ones just raise the
            // count, which keeps the log to one line.
            if (leftOut++ == 0) firstLeftOut = i;
            continue;
        }
        out.push_back({static_cast<ENUM_boxMode>(entry["boxMode"].get<int>()), entry["carIndex"].get<int>()});
    }
    if (leftOut > 0)
        engine::Debug::LogWarning("Box queue: " + std::to_string(leftOut) + " saved entries (the first is " +
                                  std::to_string(firstLeftOut) + ") are not boxes; left out");
    if (list.size() > kept)
        engine::Debug::LogWarning("Box queue: " + std::to_string(list.size() - kept) +
                                  " saved boxes past the " + std::to_string(kMostQueuedBoxes) +
                                  " a queue holds are cut");
    // True even when every entry was left out, in which case the caller gets an empty queue.
    return true;
}

void BoxManager::SaveBoxQueue() const {
    if (!GameManager::IsMainRace()) return;
    UplayerPrefs::SetString(QueueKey(), QueueToJson(bonusBoxQueue));
}

void BoxManager::LoadBoxQueue() {
    if (!GameManager::IsMainRace()) return;
    // "-1" marks that nothing was saved. It cannot be mistaken for a saved queue, since
    // QueueToJson writes an array even for an empty one.
    const std::string text = UplayerPrefs::GetString(QueueKey(), "-1");
    if (text == "-1") return;
    std::vector<boxQueue> stored;
    // Read into a separate vector first, so an unreadable save keeps the queue in memory as it is.
    if (QueueFromJson(text, stored)) bonusBoxQueue = std::move(stored);
}

nlohmann::json BoxManager::DumpState() const {
    // Goes through the save's own text form, so the dump shows the queue just as it would be
    // stored.
    return {{"bonusBoxQueue", nlohmann::json::parse(QueueToJson(bonusBoxQueue))},
            {"RewardBoxIsInParking", RewardBoxIsInParking},
            {"CrossSellingIsInParking", CrossSellingIsInParking},
            {"getBonusBox", getBonusBox},
            {"vipInLot", vipInLot}};
}
