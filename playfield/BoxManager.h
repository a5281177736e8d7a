#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/world/SpriteRef.h"
#include "playfield/ENUM_boxMode.h"

// Makes delivery boxes: a random box every `makingTime` seconds, a membership box every 195 s
// while the player is not a member, the boxes of an offline absence, and the boxes that rewards
// and purchases ask for. While the parking is full those wait in a queue, saved with the game in
// the main race.
class BoxManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kVipSeconds = 195;
    static constexpr double kOfflineBoxDelaySeconds = 2;
    static constexpr int kRandomBoxTutorialStep = 10;
    static constexpr int kUltimateLevelsAboveGift = 4;
    static constexpr float kBoxStartDepth = -0.4f;
    static constexpr float kVipBoxScale = 1.05f;
    // More waiting boxes than a saved queue can sensibly hold; the rest of a longer one is cut.
    static constexpr size_t kMostQueuedBoxes = 1000;

    struct boxQueue {
        ENUM_boxMode boxMode = ENUM_boxMode::_randomBox;
        int carIndex = 0;
        bool operator==(const boxQueue&) const = default;
    };

    static inline BoxManager* ins = nullptr;

    int makingTime = 20;
    std::vector<boxQueue> bonusBoxQueue;
    // Element k is the look of the modes whose sprite index is k; set by the scene builder.
    std::array<engine::SpriteRef, 8> boxSprite;
    std::shared_ptr<engine::AudioClip> openBox;
    bool RewardBoxIsInParking = false;
    bool CrossSellingIsInParking = false;
    bool getBonusBox = false;
    bool vipInLot = false;
    bool firstCrossSellingFlag = false;
    bool secondCrossSellingFlag = false;

    // carIndex <= 0: the gift level. Each box drops on a random free slot, or is queued while the
    // parking is full.
    void MakingBonusBox(int count, int boxMode, int carIndex);
    // The same, with 4 levels above the (defaulted) level.
    void MakingBonusBoxDailyReward(int count, int boxMode, int carIndex);
    void NewCarForDailyReward(int count, int boxMode, int lastIndexCar);
    // Drops the first queued box on a random free slot.
    void MakingBoxQueue();
    // slotIndex -1: a random free slot. Callers make sure one is free.
    void InstantiateBox(int carIndex, int enumBoxMode, int slotIndex);
    void InstantiateBoxVIP();
    // The boxes of an absence of `time` seconds: one per makingTime, only while a vehicle races,
    // never queued.
    engine::Routine MakingStartRandomBox(int time);
    // Main race only; event races keep their queue in memory.
    void SaveBoxQueue() const;
    void LoadBoxQueue();
    void PlayAnimaitionAndSoundAfterBonusBox();
    void PlayAnimaitionAndSoundAfterBonusBox(int i, const std::string& caption = "");

    // The stored form: [{"boxMode": int, "carIndex": int}, ...] in queue order.
    static std::string QueueToJson(const std::vector<boxQueue>& queue);
    // Entries that do not parse are logged and left out; a text that is not an array gives
    // nothing (false).
    static bool QueueFromJson(const std::string& text, std::vector<boxQueue>& out);
    static int SpriteIndexOf(ENUM_boxMode mode);

    std::string StateName() const override { return "BoxManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine RandomBoxLoop();
    engine::Routine VipLoop();
    void DropRoundBox();
    // Whether the round's cross-promotion check took the round (with or without a box).
    bool TryCrossSellingBox(int giftLevel);
    void Deliver(ENUM_boxMode mode, int carIndex);
    engine::GameObject* CreateBoxCar(int carIndex, engine::Vector3 slot);
    void ApplyBoxLook(engine::GameObject& car, ENUM_boxMode mode) const;
};
