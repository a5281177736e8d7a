/*
 * Runs a parked vehicle from its landing in a delivery box, through its idle binding to a slot, to
 * the search for what lies under it when it is moved. Update keeps the drag component's originSlot
 * on the nearest slot while the vehicle rests. DistanceChecker and RaycastChecker are two separate
 * searches: the first leaves its answer in selectedObj, the second in the trigger flags and in the
 * pair handed to MergingMechanism or ChangingMechanism. Both tint the vehicle they hover over and
 * must undo that tint when the target changes, so each remembers its last target, in selectedCar
 * and isLighter. The isItIllusion mark keeps copies and boxed vehicles out of both searches.
 */
#include "playfield/ParkedCarController.h"

#include <iterator>
#include <limits>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/world/Collider2D.h"
#include "engine/world/Physics2D.h"
#include "engine/world/SpriteRenderer.h"
#include "playfield/BoxController.h"
#include "playfield/BoxManager.h"
#include "playfield/CarDrag.h"
#include "playfield/CarTemplates.h"
#include "playfield/ChangingMechanism.h"
#include "playfield/MergingMechanism.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/SingleParkLotController.h"
#include "session/GameManager.h"
#include "session/SpeedBoosterManager.h"
#include "ui/DropToRaceFxController.h"
#include "ui/MergeSoundFxController.h"
#include "ui/ParentsRepository.h"
#include "ui/SoundManager.h"
#include "ui/TutorialManager.h"

namespace {

// The tutorial guide type at which RaycastChecker hands its hits to ProbeForTutorial instead of
// ProbeForPlay.
constexpr int kProbeGuideType = 2;

// Tuning values of the session controller, with their defaults when the scene has none.
struct Tolerances {
    float min = 0, car = 0.7f, startPoint = 1, parking = 0.7f, trash = 0.5f, parkingYOffset = 0.2f;
    float xOffset = 0.009f, yOffset = 0.275f;
};

// Built afresh on each call, so a changed value in GameManager counts from the next search.
// Landing takes its copy once and keeps it until the vehicle is down.
Tolerances CurrentTolerances() {
    Tolerances t;
    if (const GameManager* game = GameManager::ins) {
        // The values are matched to the members of Tolerances by position, not by name. Reordering
        // either list without the other still compiles, since all are floats, and silently swaps
        // reaches and offsets.
        t = {game->DistanceTolleranceMin,
             game->DistanceTolleranceCarMax,
             game->DistanceTolleranceStartPointMax,
             game->DistanceTolleranceParkingMax,
             game->DistanceTolleranceTrashMax,
             game->ParkingYOffeset,
             game->xOffset,
             game->yOffset};
    }
    return t;
}

// Depth is left out because vehicles, slots and dragged objects may sit at different z values
// without being further apart on the board.
float PlanarDistance(engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector2::Distance(a.xy(), b.xy());
}

// Strictly inside (min, max); among equal distances the later candidate wins.
bool Nearer(float d, float best, float min, float max) {
    // With the default min of 0 and max of 0.7, distances 0.5 and then 0.3 both pass and 0.3 is
    // kept, while 0.9 is refused. A distance of exactly 0 is refused too. Callers start best at
    // infinity so that the first candidate in range passes.
    return d > min && d < max && d <= best;
}

// Null when there is no ParentsRepository. The fast vehicle search then has no candidates.
engine::GameObject* ParkedCarsParent() {
    return ParentsRepository::ins ? ParentsRepository::ins->instantiatedCarsInParking.get() : nullptr;
}

ParkedCarController* VehicleOf(const engine::GameObject& object) {
    return object.GetComponent<ParkedCarController>();
}

}  // namespace

void ParkedCarController::Awake() {
    carDrag = gameObject().GetComponent<CarDrag>();
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (auto* sprite = Sprite()) color = sprite->color;
    if (GameManager::IsMainRace()) {
        // These two scales are applied to slots, by HighlightSlot and RefreshFreeCarLot, and not
        // to the vehicle itself. Both get the same z so that highlighting changes a slot in x and
        // y alone.
        normalScale.z = 1;
        scaledScale.z = 1;
    }
}

// ---------------------------------------------------------------- look

engine::SpriteRenderer* ParkedCarController::Sprite() const {
    return gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void ParkedCarController::ApplyColor() {
    if (auto* sprite = Sprite()) sprite->color = color;
}

void ParkedCarController::MakeItTransparent() {
    // The alpha goes through the remembered colour and not straight to the sprite, because
    // MakeItDarker reads it from there: the next darkening of a draggable copy shows 0.7 grey at
    // alpha 0.5.
    color.a = kTransparentAlpha;
    ApplyColor();
}

void ParkedCarController::MakeItOpaque() {
    color.a = 1;
    ApplyColor();
}

void ParkedCarController::MakeItDarker() {
    if (carDrag && carDrag->isDraggable)
        if (auto* sprite = Sprite()) sprite->color = kDarkened.WithAlpha(color.a);
    color = engine::Color::White();
}

void ParkedCarController::MakeItLighter() {
    // A vehicle that is not draggable keeps its present look, so ending a hover does not turn a
    // transparent copy opaque.
    if (carDrag && carDrag->isDraggable)
        if (auto* sprite = Sprite()) sprite->color = engine::Color::White();
}

// Each mark stops a different path: isItIllusion is tested by the distance search and the point
// probe, isDraggable makes Update stop the slot binding, and the disabled collider takes the
// object out of touch. A component the object lacks is skipped.
void ParkedCarController::MarkAsCopy(engine::GameObject& vehicle) {
    if (auto* parked = VehicleOf(vehicle)) parked->isItIllusion = true;
    if (auto* drag = vehicle.GetComponent<CarDrag>()) drag->isDraggable = false;
    if (auto* collider = vehicle.GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
}

void ParkedCarController::MakeCarIllusionWhileDragging(engine::Vector3 insPos) {
    // Without a drag component the copy falls back to the template of level 0.
    const int level = carDrag ? carDrag->carIndex : 0;
    engine::GameObject* copy =
        engine::GameObject::Instantiate(CarTemplates::ParkedCar(level), ParkedCarsParent());
    copy->transform().SetPosition(insPos);
    if (auto* parked = VehicleOf(*copy)) parked->MakeItTransparent();
    MarkAsCopy(*copy);
    carIllusionWhileDragging = copy;
}

// ---------------------------------------------------------------- box arrival

void ParkedCarController::SetBoxKind(ENUM_boxMode mode) {
    // Flags are set here and not cleared, so a vehicle is expected to get one box mode in its
    // life. Modes outside these cases leave every flag as it was.
    switch (mode) {
        case ENUM_boxMode::_rewardBox:
            isItReward = true;
            break;
        case ENUM_boxMode::_firstCross:
            isItFirstCross = true;
            break;
        case ENUM_boxMode::_secondCross:
            isItSecondCross = true;
            break;
        case ENUM_boxMode::_thirdCross:
            isItThirdCross = true;
            break;
        case ENUM_boxMode::_oneTimeOffer:
            isItOneTimeOffer = true;
            break;
        case ENUM_boxMode::_vip:
            isItVip = true;
            break;
        default:
            break;
    }
}

void ParkedCarController::SetBoxSkin(ENUM_boxMode mode) {
    // Box look by mode; the cross-promotion boxes share one.
    static constexpr int kSkinOfMode[] = {0, 2, 1, 3, 5, 4, 4, 4, 6, 7};
    // The enum value is the index into the table: values 5, 6 and 7 all give skin 4, and value 1
    // gives skin 2. A value below 0 or above 9 leaves the box with the sprite it has. A new mode
    // needs a new table entry, and boxSprite must reach at least index 7.
    const int value = static_cast<int>(mode);
    if (value < 0 || value >= static_cast<int>(std::size(kSkinOfMode)) || !BoxManager::ins || !giftBox)
        return;
    const engine::SpriteRef& skin = BoxManager::ins->boxSprite[kSkinOfMode[value]];
    if (skin.name.empty()) return;
    if (auto* box = giftBox->GetComponentInChildren<engine::SpriteRenderer>(true)) box->sprite = skin;
}

void ParkedCarController::DroppOffRandomBox(int slotIndex, int enumBoxMode) {
    // Looked up again because the drop can be ordered before Awake has filled the field.
    if (!carDrag) carDrag = gameObject().GetComponent<CarDrag>();
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!carDrag || !lot) return;
    if (giftBox) giftBox->SetActive(true);
    // Being undraggable also keeps Update from binding the vehicle to whichever slot it passes on
    // its way down.
    carDrag->isDraggable = false;
    carDrag->inBox = true;
    const auto mode = static_cast<ENUM_boxMode>(enumBoxMode);
    SetBoxKind(mode);
    SetBoxSkin(mode);
    isItIllusion = true;
    // The vehicle's art stays hidden until the box opens.
    if (gameObject().childCount() > 0) gameObject().GetChild(0)->SetActive(false);
    engine::GameObject* target = nullptr;
    // The VIP slot comes from the lot and ignores slotIndex. Other boxes are registered with the
    // lot at once, before the vehicle has landed.
    if (mode == ENUM_boxMode::_vip) {
        target = lot->GetVipSlot();
    } else {
        target = lot->GetParkingSlotByIndex(slotIndex);
        lot->AddBoxCar(slotIndex);
    }
    if (!target) return;
    carDrag->originSlot = target;
    // Closes the first-touch path of OnTriggerEnter2D, which would otherwise replace the slot just
    // set with one the falling box brushes against.
    isFirstTime = false;
    StartCoroutine(Landing(target));
}

// The slot is held as a Ref and tested again after every wait, because it can be destroyed while
// the routine is suspended. The landing then ends where the vehicle is, without the box animation.
engine::Routine ParkedCarController::Landing(engine::Ref<engine::GameObject> slot) {
    const Tolerances t = CurrentTolerances();
    const engine::Vector3 offset{t.xOffset, t.yOffset, 0};
    while (slot) {
        co_await engine::WaitForSeconds(kLandingStepSeconds);
        if (!slot) co_return;
        // Computed anew at each step, so the vehicle follows a slot that moves during the fall.
        const engine::Vector3 target = slot->transform().position() + offset;
        engine::Vector3 here = transform().position();
        const engine::Vector3 delta = target - here;
        // From 0.5 away the steps leave 0.3, then 0.1, and the last one snaps to the target. The
        // snap prevents overshooting, and it also means the division happens only at a length of
        // 0.2 or more, never at zero.
        here = delta.Magnitude() < kLandingStep ? target : here + delta / delta.Magnitude() * kLandingStep;
        transform().SetPosition(here);
        // The exact float comparison works because the snap copies the target's own y. Testing y
        // alone relies on the vehicle starting above its slot.
        if (here.y == target.y) break;
    }
    if (!slot) co_return;
    engine::Vector3 landed = transform().position();
    // The fall also moved z towards the slot's depth. The fixed value of -0.3 stays above
    // kProbeMinDepth (-0.31), the minimum depth that RaycastChecker passes to its query.
    landed.z = kLandedDepth;
    transform().SetPosition(landed);
    if (carDrag) carDrag->originSlot = slot.get();
    if (auto* box = giftBox ? giftBox->GetComponentInChildren<BoxController>(true) : nullptr) {
        box->CollisionParkingAnimation();
    }
}

// ---------------------------------------------------------------- slot binding

void ParkedCarController::Update() {
    if (!carDrag) return;
    // An undraggable vehicle is never bound; it leaves the pass until it is draggable again
    // (ResumeBinding, called by each of the three places that make it so).
    if (!carDrag->isDraggable) {
        SetUpdating(false);
        return;
    }
    // While the vehicle is dragged this pass leaves originSlot alone, so it does not follow the
    // vehicle across the lot. StillBound comes last and spares an idle vehicle the walk over all
    // slots.
    if (!carDrag->isDragging && carDrag->isDraggable && CheckForParking && !StillBound()) BindToNearestSlot();
}

void ParkedCarController::ResumeBinding() {
    SetUpdating(true);
}

// The nearest slot changes only when the vehicle moves or the lot changes; while neither has
// happened since the last binding and nobody rebound the vehicle, it holds.
bool ParkedCarController::StillBound() const {
    const ParkingLotManager* lot = ParkingLotManager::ins;
    const engine::GameObject* parking = lot ? lot->currentInstantiatedParking.get() : nullptr;
    const engine::GameObject* slot = boundSlot_.get();
    // Comparing originSlot and PreOriginSlot with the remembered slot detects other code having
    // written either of them. The child count detects a lot that grew in place: going from 4 to 5
    // slots forces a new search although the vehicle stood still.
    return slot && !isFirstTime && carDrag->originSlot.get() == slot &&
           carDrag->PreOriginSlot.get() == slot && parking && boundParking_.get() == parking &&
           parking->childCount() == boundSlotCount_ && transform().position() == boundFrom_;
}

void ParkedCarController::BindToNearestSlot() {
    const ParkingLotManager* lot = ParkingLotManager::ins;
    engine::GameObject* parking = lot ? lot->currentInstantiatedParking.get() : nullptr;
    // Without a lot nothing is recorded, so the old binding stays and the search is tried again on
    // the next Update.
    if (!parking) return;
    engine::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const engine::Vector3 here = transform().position();
    for (size_t i = 0; i < parking->childCount(); ++i) {
        engine::GameObject* slot = parking->GetChild(i);
        if (slot->destroyed() || !slot->GetComponent<SingleParkLotController>()) continue;
        const float d = PlanarDistance(here, slot->transform().position());
        // There is no reach limit and no test for a full slot: an idle vehicle belongs to the
        // closest slot however far it is. On equal distances the first child wins, unlike in
        // Nearer.
        if (d < best) {
            best = d;
            nearest = slot;
        }
    }
    if (!nearest) return;
    carDrag->PreOriginSlot = nearest;
    carDrag->originSlot = nearest;
    isFirstTime = false;
    // The four values StillBound compares against. They must be written together with the binding,
    // or the next Update would either search again or trust an outdated slot.
    boundSlot_ = nearest;
    boundParking_ = parking;
    boundSlotCount_ = parking->childCount();
    boundFrom_ = here;
}

void ParkedCarController::OnTriggerEnter2D(engine::Collider2D& other) {
    // Only the first slot touched counts. It gives originSlot an early value; PreOriginSlot is not
    // set here, so an idle draggable vehicle is still bound by distance on its next Update.
    if (!isFirstTime || !carDrag || other.gameObject().tag() != "parkingLot") return;
    // A lot being replaced still touches the vehicles placed on its successor until it is gone;
    // its slots are no slots of the board.
    const ParkingLotManager* lot = ParkingLotManager::ins;
    if (!lot || other.gameObject().parent() != lot->currentInstantiatedParking.get()) return;
    carDrag->originSlot = &other.gameObject();
    isFirstTime = false;
}

// ---------------------------------------------------------------- distance search

std::vector<ParkedCarController*> ParkedCarController::CandidateVehicles(bool IsFast) const {
    std::vector<ParkedCarController*> vehicles;
    // The fast way looks at the direct children of the parked vehicles' parent, the slow way at
    // every vehicle object there is. Vehicles placed under another parent are found by the slow
    // way alone.
    if (IsFast) {
        if (engine::GameObject* parent = ParkedCarsParent())
            for (size_t i = 0; i < parent->childCount(); ++i)
                if (auto* parked = VehicleOf(*parent->GetChild(i))) vehicles.push_back(parked);
    } else {
        vehicles = engine::GameObject::FindObjectsOfType<ParkedCarController>();
    }
    // Applied to both lists, so callers never get this vehicle itself, a marked copy or an object
    // already destroyed.
    std::erase_if(vehicles, [this](const ParkedCarController* v) {
        return v == this || v->isItIllusion || v->gameObject().destroyed();
    });
    return vehicles;
}

ParkedCarController* ParkedCarController::NearestVehicle(bool IsFast) const {
    const Tolerances t = CurrentTolerances();
    const engine::Vector3 here = transform().position();
    ParkedCarController* chosen = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (ParkedCarController* vehicle : CandidateVehicles(IsFast)) {
        const float d = PlanarDistance(here, vehicle->transform().position());
        if (!Nearer(d, best, t.min, t.car)) continue;
        best = d;
        chosen = vehicle;
    }
    return chosen;
}

void ParkedCarController::FollowHoveredVehicle(ParkedCarController* chosen) {
    ParkedCarController* remembered = selectedCar.get();
    // Moving off every vehicle restores the last one and forgets it. A remembered vehicle that has
    // become a copy in the meantime keeps its look.
    if (!chosen) {
        if (remembered && !remembered->isItIllusion) remembered->MakeItLighter();
        selectedCar = {};
        return;
    }
    // The old target is lightened before the new one is darkened, so one dragged vehicle leaves no
    // trail of dark ones behind it.
    if (chosen != remembered && remembered && !remembered->isItIllusion) remembered->MakeItLighter();
    selectedCar = chosen;
    chosen->MakeItDarker();
}

engine::GameObject* ParkedCarController::NearestTagged(std::vector<engine::Ref<engine::GameObject>>& cache,
                                                       const char* tag, float maxDistance) const {
    // The tag search runs only while the cache is empty; later calls reuse what it found. Code
    // that adds or replaces such points must clear the vector to have them searched again.
    if (cache.empty())
        for (engine::GameObject* found : engine::GameObject::FindGameObjectsWithTag(tag))
            cache.emplace_back(found);
    const float min = CurrentTolerances().min;
    const engine::Vector3 here = transform().position();
    engine::GameObject* chosen = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& point : cache) {
        // A cached point may have been destroyed since the search. Its entry stays in the list and
        // is passed over.
        if (!point) continue;
        const float d = PlanarDistance(here, point->transform().position());
        if (!Nearer(d, best, min, maxDistance)) continue;
        best = d;
        chosen = point.get();
    }
    return chosen;
}

engine::GameObject* ParkedCarController::NearestFreeSlot() {
    const ParkingLotManager* lot = ParkingLotManager::ins;
    engine::GameObject* parking = lot ? lot->currentInstantiatedParking.get() : nullptr;
    if (!parking) return nullptr;
    const Tolerances t = CurrentTolerances();
    const engine::Vector3 here = transform().position();
    engine::GameObject* chosen = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < parking->childCount(); ++i) {
        engine::GameObject* slot = parking->GetChild(i);
        const auto* controller = slot->destroyed() ? nullptr : slot->GetComponent<SingleParkLotController>();
        // Fullness is asked by the controller's own index, not by the child position i, so the two
        // need not agree.
        if (!controller || lot->IsDestinationFull(controller->index)) continue;
        // The reach is centred above the slot's origin by parkingYOffset. With the defaults of 0.2
        // and 0.7, a vehicle 0.8 above the slot measures 0.6 and is in reach, while one 0.6 below
        // it measures 0.8 and is not.
        const float d =
            PlanarDistance(here, slot->transform().position() + engine::Vector3{0, t.parkingYOffset, 0});
        // Records every free slot, those out of reach included. DistanceChecker empties the list
        // before each search, so it holds the values of one pass.
        Distances.push_back(d);
        if (!Nearer(d, best, t.min, t.parking)) continue;
        best = d;
        chosen = slot;
    }
    return chosen;
}

// Undone by RefreshFreeCarLot, which finds the slot through selectedObj. The slot must therefore
// be stored there, or it stays enlarged and grey.
void ParkedCarController::HighlightSlot(engine::GameObject& slot) {
    if (auto* controller = slot.GetComponent<SingleParkLotController>())
        if (controller->bigPlate) controller->bigPlate->color = kHighlightedPlate;
    slot.transform().SetLocalScale(scaledScale);
}

// The kinds of target have a fixed priority: vehicle, race start, free slot, trash. Distance
// decides only within one kind, so a vehicle 0.6 away is chosen over a free slot 0.1 away.
void ParkedCarController::DistanceChecker(bool IsFast) {
    // Has to come before selectedObj is overwritten, since that field is the only record of which
    // slot was highlighted by the last pass.
    RefreshFreeCarLot();
    Distances.clear();
    ParkedCarController* vehicle = NearestVehicle(IsFast);
    selectedObj = vehicle ? &vehicle->gameObject() : nullptr;
    // Called with null as well, so that the vehicle hovered over before gets its normal look back.
    FollowHoveredVehicle(vehicle);
    if (vehicle) return;
    const Tolerances t = CurrentTolerances();
    if (engine::GameObject* start = NearestTagged(startPoint, "StartPointDistanceHandler", t.startPoint)) {
        selectedObj = start;
        return;
    }
    if (engine::GameObject* slot = NearestFreeSlot()) {
        selectedObj = slot;
        HighlightSlot(*slot);
        return;
    }
    if (engine::GameObject* trash = NearestTagged(trashPoint, "trashDistanceHandler", t.trash))
        selectedObj = trash;
}

void ParkedCarController::RefreshFreeCarLot() {
    engine::GameObject* slot = selectedObj.get();
    auto* controller = slot ? slot->GetComponent<SingleParkLotController>() : nullptr;
    // The last target may have been a vehicle, the race start or the trash. These carry no slot
    // controller and are left unchanged.
    if (!controller) return;
    slot->transform().SetLocalScale(normalScale);
    if (controller->bigPlate) controller->bigPlate->color = engine::Color::White();
}

void ParkedCarController::RefreshDestinationColor() {
    ParkedCarController* remembered = selectedCar.get();
    // Lightens the vehicle only if it is still the current target; once the search has moved on,
    // FollowHoveredVehicle has already dealt with it.
    if (remembered && selectedObj.get() == &remembered->gameObject()) remembered->MakeItLighter();
}

// ---------------------------------------------------------------- probe

bool ParkedCarController::ReachesStartForTutorial() {
    const TutorialManager* tutorial = TutorialManager::ins;
    if (!tutorial || tutorial->GetCurrentTutorialGuideType() != kProbeGuideType) return false;
    const int step = tutorial->GetCurrentTutorialId();
    // The same steps and slot as the race start case in ProbeForTutorial. A vehicle from any other
    // slot goes on to the ordinary point probe.
    if ((step != 8 && step != 13) || !carDrag || carDrag->OriginSlotIndex() != 1) return false;
    return NearestTagged(startPoint, "StartPointDistanceHandler", CurrentTolerances().startPoint) != nullptr;
}

void ParkedCarController::RaycastChecker() {
    // The send-to-race steps take the race start within its reach, as play does, and not only on
    // its square: a vehicle held anywhere and let go where the tutorial's hand ends is on it.
    if (ReachesStartForTutorial()) {
        // Clears first, so that the start flag ends up as the only one of the four set and a
        // vehicle lit by an earlier probe is restored.
        InactiveTriggerFlag();
        isInTriggerWithStartPoint = true;
        return;
    }
    engine::Collider2D* hit = nullptr;
    for (engine::Collider2D* c :
         engine::Physics2D::OverlapPointAll(transform().position().xy(), mask, kProbeMinDepth)) {
        // The probe point lies at this vehicle's own position, so its own collider can be among
        // the results. Copies are passed over as well, and the first remaining collider is taken.
        if (&c->gameObject() == &gameObject()) continue;
        const ParkedCarController* other = VehicleOf(c->gameObject());
        if (other && other->isItIllusion) continue;
        hit = c;
        break;
    }
    if (!hit) {
        InactiveTriggerFlag();
        return;
    }
    if (TutorialManager::ins && TutorialManager::ins->GetCurrentTutorialGuideType() == kProbeGuideType) {
        ProbeForTutorial(*hit);
    } else {
        ProbeForPlay(*hit);
    }
}

void ParkedCarController::ProbeForTutorial(engine::Collider2D& hit) {
    // The instance is used without a test because RaycastChecker calls this only after checking
    // it.
    const int step = TutorialManager::ins->GetCurrentTutorialId();
    // The -1 stands for a missing drag component. It matches neither slot 4 nor slot 1, which is
    // why carDrag can be used below without another null test.
    const int slot = carDrag ? carDrag->OriginSlotIndex() : -1;
    engine::GameObject& other = hit.gameObject();
    if ((step == 6 || step == 12) && slot == 4 && other.tag() == "parkedCar" && carDrag->isDragging) {
        const ParkedCarController* target = VehicleOf(other);
        if (target && target->carDrag && target->carDrag->carIndex == carDrag->carIndex) {
            isInTriggerWithSameCar = true;
            // The order matters: the held vehicle goes first and the one beneath it second, since
            // the merge puts its result in the second one's slot.
            MergingMechanism::SetCars(&gameObject(), &other);
        }
    }
    if ((step == 8 || step == 13) && slot == 1 && other.tag() == "StartPoint")
        isInTriggerWithStartPoint = true;
}

void ParkedCarController::ProbeForPlay(engine::Collider2D& hit) {
    engine::GameObject& other = hit.gameObject();
    if (other.tag() != "parkedCar") {
        if (other.tag() == "StartPoint") {
            isInTriggerWithStartPoint = true;
        } else if (other.tag() == "trash") {
            isinTriggerWithTrash = true;
        }
        return;
    }
    ParkedCarController* target = VehicleOf(other);
    if (!carDrag || !carDrag->isDragging || !target || !target->carDrag) return;
    if (target->carDrag->carIndex == carDrag->carIndex) {
        isInTriggerWithSameCar = true;
        MergingMechanism::SetCars(&gameObject(), &other);
    } else if (target->carDrag->originSlot) {
        isInTriggerWithAnotherCar = true;
        ChangingMechanism::SetCars(&gameObject(), &other);
    }
    // Passing straight from one vehicle to another takes two probes. The first lightens the old
    // one and clears all flags, including the one just set above; the second finds isLighter
    // empty, sets the flag again and darkens the new one.
    if (!isLighter || isLighter.get() == &hit) {
        isLighter = &hit;
        target->MakeItDarker();
    } else {
        InactiveTriggerFlag();
    }
}

// Resets the probe's flags and its hover tint. The pair already given to SetCars is not withdrawn
// here.
void ParkedCarController::InactiveTriggerFlag() {
    isinTriggerWithTrash = false;
    isInTriggerWithSameCar = false;
    isInTriggerWithAnotherCar = false;
    isInTriggerWithStartPoint = false;
    if (engine::Collider2D* lit = isLighter.get())
        if (auto* vehicle = VehicleOf(lit->gameObject())) vehicle->MakeItLighter();
    isLighter = {};
}

// ---------------------------------------------------------------- sounds

void ParkedCarController::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    // All sounds of this class pass through here, so the player's sound setting is checked in one
    // place. A missing clip or audio source means silence, not an error.
    if (!SoundManager::GetSoundState() || !clip) return;
    if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(clip);
}

void ParkedCarController::PlayMergeSound() {
    if (MergeSoundFxController::ins) PlayOneShot(MergeSoundFxController::ins->mergeSameFx);
}

void ParkedCarController::PlayChangeSound() {
    if (MergeSoundFxController::ins) PlayOneShot(MergeSoundFxController::ins->mergeOtherFx);
}

void ParkedCarController::PlayDropToRace() {
    const DropToRaceFxController* fx = DropToRaceFxController::ins;
    if (!fx) return;
    // A running speed booster timer selects the fast clip; without a SpeedBoosterManager the
    // normal one is played.
    const bool fast = SpeedBoosterManager::ins && SpeedBoosterManager::ins->isTimerRunning;
    PlayOneShot(fast ? fx->dropRaceFastFx : fx->dropRaceFx);
}
