/*
 * Holds the scene links, the sign objects and the count of taken places, and declares the steps
 * that rebuild them. GenerateACompleteStatistic runs those steps in the order they need. Signs and
 * looks are two lists with matching positions, and places fill from the front and empty from the
 * back.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/world/SpriteRef.h"
#include "engine/world/SpriteRenderer.h"

// The race places: one sign per place stacked beside the start of the path, lit while taken,
// and the count text "(taken/places)". A level gives its `signs` places, members two more.
class RacePathLimitationManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kFirstBuildDelaySeconds = 0.1;
    static constexpr double kAnimationPauseSeconds = 1;
    static constexpr double kAnimationStepSeconds = 0.15;
    // With fewer signs than this, the idle animation doesn't run.
    static constexpr size_t kAnimatedFrom = 4;
    // The values are also positions in signSprite, so the two must keep the same order.
    enum SignLook { unlit = 0, lit = 1, glow = 2 };

    static inline RacePathLimitationManager* ins = nullptr;

    engine::Prefab singleSign;
    engine::Ref<engine::GameObject> SignsParent;
    engine::Ref<engine::GameObject> racePathStatistic;
    engine::Ref<engine::GameObject> startPointTransform;
    float heightOfSingleSign = 0;
    int currentLevelIndex = 0;
    int levelSignCount = 0;
    std::vector<engine::Ref<engine::GameObject>> signs;
    // Both the number of lit signs and the position of the next one to light. At 2, signs 0 and 1
    // are lit.
    uint8_t lastTurnedOnIndex = 0;
    engine::Color color;
    engine::Prefab statisticPrefab;
    engine::Ref<engine::GameObject> InstantiatedStatistic;
    engine::Ref<engine::SpriteRenderer> endPointFlag;
    engine::RoutineHandle SignAnimationCorutine;
    std::array<engine::SpriteRef, 3> signSprite;
    std::vector<engine::SpriteRef> allSprites;

    // Pass true when vehicles may already be racing, so that their places are lit again.
    void GenerateACompleteStatistic(bool isForLevelUp);
    void TurnOnLastSign();
    void TurnOffLastSign();
    // Places still free: the signs less the taken ones.
    int GetRacePathCapacity() const;
    void ChangeFlagAndSignsColor(int index);
    void UpdateStatisticText();
    std::string StatisticText() const;
    // The look a sign shows now (for the state dump and tests).
    SignLook LookOf(size_t sign) const;

    void UpdateCurrentLevel();
    void DeletePreviousSigns();
    void GenerateSigns();
    void PositioningSigns();
    void PositioningStatisticText();

    std::string StateName() const override { return "RacePathLimitationManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine FirstBuild();
    engine::Routine SignAnimation();
    void RestartSignAnimation();
    void StopSignAnimation();
    void SetLook(size_t sign, SignLook look);
    engine::SpriteRenderer* SignRenderer(size_t sign) const;
    void MeasureSign(engine::GameObject& sign);

    // Same length and order as signs; it lets the state be read without asking the renderers.
    std::vector<SignLook> looks_;
};
