#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/world/ITriggerHandler2D.h"
#include "playfield/ENUM_boxMode.h"

class CarDrag;
namespace engine {
class AudioClip;
class AudioSource;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

// The look of a parked vehicle, the search for its drop target (by distance, or by a point probe
// while the tutorial asks for it), its binding to the nearest slot while idle, its landing in a
// delivery box and its merge, swap and race sounds.
class ParkedCarController : public engine::Component, public engine::ITriggerHandler2D {
  public:
    static constexpr float kLandingStep = 0.2f;
    static constexpr double kLandingStepSeconds = 0.01;
    static constexpr float kLandedDepth = -0.3f;
    static constexpr int kProbeMask = 512;
    static constexpr float kProbeMinDepth = -0.31f;
    static constexpr float kTransparentAlpha = 0.5f;
    static constexpr engine::Color kDarkened{0.7f, 0.7f, 0.7f, 1};
    static constexpr engine::Color kHighlightedPlate{0.5882353f, 0.5882353f, 0.5882353f, 1};

    CarDrag* carDrag = nullptr;
    engine::Ref<engine::GameObject> desiredSlotPosition;
    int mask = kProbeMask;
    engine::Ref<engine::Collider2D> isLighter;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Vector3 normalScale{0.1396639f, 0.1396639f, 0.1396639f};
    engine::Vector3 scaledScale{0.1578202f, 0.1578202f, 0.1578202f};
    // The remembered tint; its alpha is the transparency of a racing vehicle's parked copy.
    engine::Color color = engine::Color::White();
    bool isInTriggerWithStartPoint = false;
    bool isInTriggerWithParkingLot = false;
    bool isinTriggerWithTrash = false;
    bool isInTriggerWithSameCar = false;
    bool isInTriggerWithAnotherCar = false;
    bool isFirstTime = true;
    // Copy mark: drag copies, recall and swap copies, and vehicles still inside a box. Marked
    // vehicles are never drop targets.
    bool isItIllusion = false;
    bool isItFirstCross = false, isItSecondCross = false, isItThirdCross = false;
    bool isItReward = false, isItOneTimeOffer = false, isItVip = false;
    engine::Ref<engine::GameObject> carIllusionWhileDragging;
    engine::Ref<engine::GameObject> giftBox;
    engine::Ref<ParkedCarController> selectedCar;
    std::vector<engine::Ref<engine::GameObject>> startPoint;
    std::vector<engine::Ref<engine::GameObject>> trashPoint;
    engine::Ref<engine::GameObject> selectedObj;
    std::vector<float> Distances;
    bool CheckForParking = true;

    void MakeItTransparent();
    void MakeItOpaque();
    void MakeItDarker();
    void MakeItLighter();
    void MakeCarIllusionWhileDragging(engine::Vector3 insPos);
    // A vehicle just created above its slot arrives in a box of that mode and lands on the slot.
    void DroppOffRandomBox(int slotIndex, int enumBoxMode);
    void DistanceChecker(bool IsFast);
    void RaycastChecker();
    // At the tutorial's send-to-race steps: the vehicle of slot 1 is within the race start's reach.
    bool ReachesStartForTutorial();
    void InactiveTriggerFlag();
    void RefreshFreeCarLot();
    void RefreshDestinationColor();
    void PlayMergeSound();
    void PlayChangeSound();
    void PlayDropToRace();
    // To be called by whatever makes the vehicle's drag draggable again: the slot binding has
    // paused while it was not.
    void ResumeBinding();

    // Marks a vehicle object as a copy that only shows a vehicle: not a drop target, not
    // touchable, never bound to a slot.
    static void MarkAsCopy(engine::GameObject& vehicle);

    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::SpriteRenderer* Sprite() const;
    void ApplyColor();
    void SetBoxKind(ENUM_boxMode mode);
    void SetBoxSkin(ENUM_boxMode mode);
    engine::Routine Landing(engine::Ref<engine::GameObject> slot);
    void BindToNearestSlot();
    bool StillBound() const;

    std::vector<ParkedCarController*> CandidateVehicles(bool IsFast) const;
    ParkedCarController* NearestVehicle(bool IsFast) const;
    void FollowHoveredVehicle(ParkedCarController* chosen);
    engine::GameObject* NearestTagged(std::vector<engine::Ref<engine::GameObject>>& cache, const char* tag,
                                      float maxDistance) const;
    engine::GameObject* NearestFreeSlot();
    void HighlightSlot(engine::GameObject& slot);
    void ProbeForTutorial(engine::Collider2D& hit);
    void ProbeForPlay(engine::Collider2D& hit);
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);

    // The last nearest-slot binding: the slot, the lot instance and its child count, and
    // where the vehicle stood.
    engine::Ref<engine::GameObject> boundSlot_;
    engine::Ref<engine::GameObject> boundParking_;
    size_t boundSlotCount_ = 0;
    engine::Vector3 boundFrom_{};
};
