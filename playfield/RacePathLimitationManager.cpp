/*
 * Builds the column of race signs for the current level and keeps it in step with the vehicles
 * that race. A build resets the count, replaces the objects and places them; after that the race
 * manager takes and frees places one at a time through TurnOnLastSign and TurnOffLastSign. One
 * number, lastTurnedOnIndex, drives the lit signs, the count text and the free capacity. While it
 * is 0 and there are enough signs, a coroutine runs a light along the column, and taking a place
 * stops it.
 */
#include "playfield/RacePathLimitationManager.h"

#include <stdexcept>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/world/WorldText.h"
#include "foundations/CommonFunctions.h"
#include "playfield/PlayfieldLevel.h"
#include "playfield/RacePathManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/ParentsRepository.h"

namespace {
engine::StaticReset reset([] { RacePathLimitationManager::ins = nullptr; });

constexpr float kSignSpacingLess = 0.5f;
constexpr engine::Vector3 kStatisticOffset{-0.217f, -0.163f, 0};
}  // namespace

void RacePathLimitationManager::Awake() {
    // A second instance stops here, so it never builds a column of its own.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    StartCoroutine(FirstBuild());
}

void RacePathLimitationManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Until the first build there are no signs, so the capacity reads 0 during this delay.
engine::Routine RacePathLimitationManager::FirstBuild() {
    co_await engine::WaitForSeconds(kFirstBuildDelaySeconds);
    GenerateACompleteStatistic(false);
}

// The order matters: the level gives the sign count, the old objects go before new ones are made,
// and the text is placed from the first sign's final position. A level-up build then lights one
// sign for each vehicle still racing, since the count was reset to 0.
void RacePathLimitationManager::GenerateACompleteStatistic(bool isForLevelUp) {
    UpdateCurrentLevel();
    lastTurnedOnIndex = 0;
    DeletePreviousSigns();
    ChangeFlagAndSignsColor(
        RaceEarningIncreaseRepository::ins ? RaceEarningIncreaseRepository::ins->GetCurrenItem().index : -1);
    GenerateSigns();
    PositioningSigns();
    PositioningStatisticText();
    UpdateStatisticText();
    RestartSignAnimation();
    if (!isForLevelUp) return;
    RestartSignAnimation();
    const int racing = RacePathManager::ins ? RacePathManager::ins->GetCarInRace() : 0;
    for (int i = 0; i < racing; ++i) TurnOnLastSign();
}

void RacePathLimitationManager::UpdateCurrentLevel() {
    const STRUCT_level level = PlayfieldLevel::Current();
    currentLevelIndex = level.index;
    levelSignCount = level.signs;
}

// The count text hangs under a different parent from the signs, so it needs a Destroy of its own.
// The signs and looks_ lists are left for GenerateSigns to clear.
void RacePathLimitationManager::DeletePreviousSigns() {
    if (!SignsParent) return;
    engine::GameObject::Destroy(SignsParent.get());
    if (InstantiatedStatistic) engine::GameObject::Destroy(InstantiatedStatistic.get());
    SignsParent = {};
    InstantiatedStatistic = {};
}

// A negative index means no item is known, and sprite and flag stay as they are. An index past
// allSprites keeps the old lit sprite, but the flag is still coloured.
void RacePathLimitationManager::ChangeFlagAndSignsColor(int index) {
    if (index < 0) return;
    if (index < static_cast<int>(allSprites.size())) signSprite[lit] = allSprites[index];
    if (!endPointFlag || !RaceEarningIncreaseRepository::ins) return;
    try {
        // A colour that can't be parsed throws, and the flag then keeps the colour it had.
        const auto rgb =
            CommonFunctions::GetRgbFromHex(RaceEarningIncreaseRepository::ins->GetCurrenItem().hexColor);
        endPointFlag->color = {static_cast<uint8_t>(rgb[0]) / 255.f, static_cast<uint8_t>(rgb[1]) / 255.f,
                               static_cast<uint8_t>(rgb[2]) / 255.f, 1};
    } catch (const std::exception&) {
    }
}

// The height read here sets the spacing of the column, its offset and the place of the count text.
// A sign with no renderer leaves the earlier height in use.
void RacePathLimitationManager::MeasureSign(engine::GameObject& sign) {
    const auto* renderer = sign.GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    heightOfSingleSign = renderer->bounds().height;
    color = renderer->color.WithAlpha(1);
}

void RacePathLimitationManager::GenerateSigns() {
    signs.clear();
    looks_.clear();
    engine::GameObject* repository = ParentsRepository::ins ? &ParentsRepository::ins->gameObject() : nullptr;
    SignsParent = engine::GameObject::Create("Sign Parent", repository);
    const int count = levelSignCount + (PlayfieldLevel::IsMember() ? PlayfieldLevel::kMemberBonus : 0);
    engine::Vector3 at = transform().position();
    for (int i = 0; i < count && singleSign; ++i) {
        engine::GameObject* sign = engine::GameObject::Instantiate(singleSign, SignsParent.get());
        // Only the first sign is measured, and before the step down below needs the height.
        if (i == 0) MeasureSign(*sign);
        sign->transform().SetPosition(at);
        sign->transform().SetEulerZ(0);
        signs.push_back(sign);
        looks_.push_back(unlit);
        SetLook(signs.size() - 1, unlit);
        // Signs overlap by 0.5 units: at a height of 0.8 the next one sits 0.3 lower.
        at.y -= heightOfSingleSign - kSignSpacingLess;
    }
}

void RacePathLimitationManager::PositioningSigns() {
    if (!SignsParent || !startPointTransform) return;
    // Halving rounds down: 5 signs give 2, so at height 0.8 the parent is placed 0.8 below the
    // start point. Moving the parent carries the signs along.
    const int half = static_cast<int>(signs.size()) / 2;
    SignsParent->transform().SetPosition(
        startPointTransform->transform().position() +
        engine::Vector3{0, heightOfSingleSign * static_cast<float>(half) * -0.5f, 0});
}

void RacePathLimitationManager::PositioningStatisticText() {
    if (!statisticPrefab) return;
    const engine::Vector3 first =
        signs.empty() || !signs[0] ? transform().position() : signs[0]->transform().position();
    engine::GameObject* text = engine::GameObject::Instantiate(statisticPrefab, racePathStatistic.get());
    text->transform().SetPosition(first + kStatisticOffset - engine::Vector3{0, heightOfSingleSign, 0});
    InstantiatedStatistic = text;
}

std::string RacePathLimitationManager::StatisticText() const {
    return "(" + std::to_string(lastTurnedOnIndex) + "/" + std::to_string(signs.size()) + ")";
}

void RacePathLimitationManager::UpdateStatisticText() {
    if (!InstantiatedStatistic) return;
    if (auto* text = InstantiatedStatistic->GetComponentInChildren<engine::WorldText>(true))
        text->text = StatisticText();
}

int RacePathLimitationManager::GetRacePathCapacity() const {
    return static_cast<int>(signs.size()) - lastTurnedOnIndex;
}

// A child named "Light" is preferred, so only the lamp changes its sprite; without one the sign's
// own renderer is used. The result can be null, and SetLook then records the look alone.
engine::SpriteRenderer* RacePathLimitationManager::SignRenderer(size_t sign) const {
    if (sign >= signs.size() || !signs[sign]) return nullptr;
    engine::GameObject* object = signs[sign].get();
    if (engine::GameObject* light = object->FindChild("Light"))
        if (auto* renderer = light->GetComponent<engine::SpriteRenderer>()) return renderer;
    return object->GetComponent<engine::SpriteRenderer>();
}

void RacePathLimitationManager::SetLook(size_t sign, SignLook look) {
    if (sign >= looks_.size()) return;
    looks_[sign] = look;
    if (auto* renderer = SignRenderer(sign)) renderer->sprite = signSprite[look];
}

RacePathLimitationManager::SignLook RacePathLimitationManager::LookOf(size_t sign) const {
    return sign < looks_.size() ? looks_[sign] : unlit;
}

// With 5 signs and 2 taken, signs 3 and 4 go dark, sign 2 lights and the count becomes 3.
// Darkening the rest wipes whatever the running light had left on them. When the column is full,
// SetLook ignores the index and the count stays.
void RacePathLimitationManager::TurnOnLastSign() {
    StopSignAnimation();
    for (size_t i = lastTurnedOnIndex + 1; i < signs.size(); ++i) SetLook(i, unlit);
    SetLook(lastTurnedOnIndex, lit);
    if (lastTurnedOnIndex < signs.size()) ++lastTurnedOnIndex;
    UpdateStatisticText();
}

void RacePathLimitationManager::TurnOffLastSign() {
    if (lastTurnedOnIndex == 0) return;
    --lastTurnedOnIndex;
    // The last vehicle has left, so the running light comes back. It starts with a pause, which
    // leaves the column dark at first.
    if (lastTurnedOnIndex == 0 && signs.size() >= kAnimatedFrom) RestartSignAnimation();
    SetLook(lastTurnedOnIndex, unlit);
    UpdateStatisticText();
}

void RacePathLimitationManager::StopSignAnimation() {
    if (SignAnimationCorutine) StopCoroutine(SignAnimationCorutine);
    SignAnimationCorutine = {};
}

// Stopping first ensures that two coroutines never write to the same signs.
void RacePathLimitationManager::RestartSignAnimation() {
    StopSignAnimation();
    if (signs.size() >= kAnimatedFrom) SignAnimationCorutine = StartCoroutine(SignAnimation());
}

engine::Routine RacePathLimitationManager::SignAnimation() {
    co_await engine::WaitForSeconds(kAnimationPauseSeconds);
    while (lastTurnedOnIndex == 0) {
        const int count = static_cast<int>(signs.size());
        // The sweep starts and ends beyond the column so that the light slides in and out. With 4
        // signs, step -1 makes sign 0 glow, step 0 lights it with sign 1 glowing, step 4 leaves
        // only sign 3 glowing, and 5 and 6 are dark.
        for (int i = -2; i <= count + 2; ++i) {
            for (int k = 0; k < count; ++k) {
                const SignLook look = k == i ? lit : (k == i - 1 || k == i + 1) ? glow : unlit;
                SetLook(static_cast<size_t>(k), look);
            }
            co_await engine::WaitForSeconds(kAnimationStepSeconds);
        }
    }
    // The handle is cleared when the loop ends by itself, so a later stop has no finished
    // coroutine to act on.
    SignAnimationCorutine = {};
}

nlohmann::json RacePathLimitationManager::DumpState() const {
    std::string lights;
    // One character per sign from the top: '*' is lit, '+' glows and '.' is dark.
    for (SignLook look : looks_) lights += look == lit ? '*' : look == glow ? '+' : '.';
    return {{"signs", signs.size()},
            {"lastTurnedOnIndex", lastTurnedOnIndex},
            {"capacity", GetRacePathCapacity()},
            {"statistic", StatisticText()},
            {"lights", lights},
            {"litSprite", signSprite[lit].name},
            {"currentLevelIndex", currentLevelIndex}};
}
