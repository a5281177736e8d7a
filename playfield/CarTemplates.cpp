/*
 * Builds the vehicle objects of a level piece by piece: picture, optional rotor, collider,
 * controllers and animator states. ParkedCar and RacingCar return closures that hold only the
 * level, so the name, colour and event check are read from CarRepository when the closure runs,
 * not when it is made. The catalogue tables therefore have to be filled before a vehicle is
 * created. Both closures share the same helpers for the picture and the rotor and differ in size,
 * sorting order and components.
 */
#include "playfield/CarTemplates.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "foundations/CommonFunctions.h"
#include "playfield/BoxController.h"
#include "playfield/CarController.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/RacePathManager.h"
#include "playfield/ReturningCarController.h"
#include "ui/ChangeBladeScript.h"

namespace {

constexpr float kPixelsPerUnit = 100;
// Sizes are in world units. AddArt multiplies them by kPixelsPerUnit, so a parked picture is 80 by
// 56 pixels and a racing one 56 by 34.
constexpr engine::Vector2 kParkedSize{0.8f, 0.56f};
constexpr engine::Vector2 kRacingSize{0.56f, 0.34f};
constexpr engine::Color kBoxColor{0.85f, 0.45f, 0.2f, 1};

// Puts the picture on a child of its own instead of on the parent, and returns the sprite so that
// a caller can go on working with that child, as ParkedCar does for the gift box.
engine::SpriteRenderer* AddArt(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                               engine::Color color, const std::string& label, int order) {
    engine::GameObject* art = engine::GameObject::Create(name, &parent);
    auto* sprite = art->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::SpriteRef{name, size * kPixelsPerUnit, color, label, kPixelsPerUnit};
    sprite->sortingOrder = order;
    return sprite;
}

constexpr int kRotorBlades = 4;
constexpr float kRotorTurnDegrees = 45;
constexpr engine::Color kRotorColor{0.85f, 0.87f, 0.9f, 0.85f};
constexpr std::string_view kQuadCopterFamily = "Quad ";

// The picture names of a level: "car3" parked and "raceCar3" racing, "motor3" and "raceMotor3" in
// an event race.
std::string ParkedName(int carIndex) {
    return (CarRepository::EventVehicles() ? "motor" : "car") + std::to_string(carIndex);
}

std::string RacingName(int carIndex) {
    return (CarRepository::EventVehicles() ? "raceMotor" : "raceCar") + std::to_string(carIndex);
}

}  // namespace

bool CarTemplates::IsQuadCopter(int carIndex) {
    try {
        // The added space lets a record named just "Quad" match the prefix "Quad ", while "Quadro"
        // still fails because its fifth character is not a space.
        const std::string name = CarRepository::GetCarByIndex(carIndex).name + " ";
        return name.starts_with(kQuadCopterFamily);
    } catch (const std::exception&) {
        // A level whose record cannot be read is built without a rotor instead of stopping the
        // whole vehicle.
        return false;
    }
}

void CarTemplates::AddRotor(engine::GameObject& car, engine::Vector2 artSize, int order) {
    engine::GameObject* rotor = engine::GameObject::Create("Rotor", &car);
    // The offset follows the picture's height: 0.56 * 0.3 puts the rotor of a parked vehicle 0.168
    // units above its centre.
    rotor->transform().SetLocalPosition({0, artSize.y * 0.3f, 0});
    for (int i = 0; i < kRotorBlades; ++i) {
        engine::GameObject* blade = engine::GameObject::Create("Blade" + std::to_string(i), rotor);
        // The four bars stand at 0, 45, 90 and 135 degrees.
        blade->transform().SetLocalEulerZ(kRotorTurnDegrees * static_cast<float>(i));
        auto* sprite = blade->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::SpriteRef{"rotor_blade", engine::Vector2{artSize.x * 0.9f, 6}, kRotorColor,
                                           "", kPixelsPerUnit};
        sprite->sortingOrder = order;
    }
    // Added last, when all the bars are already children of the rotor.
    rotor->AddComponent<ChangeBladeScript>();
}

engine::Color CarTemplates::LevelColor(int carIndex) {
    try {
        // Channels from 0 to 255 become fractions, so 51 gives 0.2. A colour text or record that
        // throws ends in the neutral grey below.
        const auto rgb = CommonFunctions::GetRgbFromHex(CarRepository::GetCarByIndex(carIndex).hexColor);
        return {rgb[0] / 255.f, rgb[1] / 255.f, rgb[2] / 255.f, 1};
    } catch (const std::exception&) {
        return {0.6f, 0.6f, 0.6f, 1};
    }
}

// Repeats the values that ParkedCar hands to AddArt. Change both together, or this picture stops
// matching the vehicle on the lot.
engine::SpriteRef CarTemplates::ParkedArt(int carIndex) {
    const std::string level = std::to_string(carIndex);
    return {ParkedName(carIndex), kParkedSize * kPixelsPerUnit, LevelColor(carIndex), level, kPixelsPerUnit};
}

engine::Prefab CarTemplates::ParkedCar(int carIndex) {
    return [carIndex](engine::GameObject& car) {
        const std::string level = std::to_string(carIndex);
        car.SetName("Car" + level);
        car.SetTag("parkedCar");
        car.SetLayer(kParkedCarLayer);
        // Created before the rotor and the gift box, so this stays the vehicle's first sprite, the
        // one ParkedArt describes.
        AddArt(car, ParkedName(carIndex), kParkedSize, LevelColor(carIndex), level, 5);
        if (IsQuadCopter(carIndex)) AddRotor(car, kParkedSize, 6);
        // Two nested objects: the outer "GiftBox" is what gets switched on and off and what the
        // parked controller holds, the inner "giftBox" carries the picture and the box behaviour.
        // It starts hidden.
        engine::GameObject* box = engine::GameObject::Create("GiftBox", &car);
        BoxController::Build(AddArt(*box, "giftBox", kParkedSize, kBoxColor, "?", 6)->gameObject());
        box->SetActive(false);
        car.AddComponent<engine::BoxCollider2D>()->size = kParkedSize;
        car.AddComponent<CarDrag>()->carIndex = carIndex;
        auto* parked = car.AddComponent<ParkedCarController>();
        parked->giftBox = box;
        // The lot template draws its slots at scale 1; the drop highlight enlarges a slot by the
        // same 13 % as the slots of the original proportions.
        parked->normalScale = {1, 1, 1};
        parked->scaledScale = {kHighlightedSlotScale, kHighlightedSlotScale, kHighlightedSlotScale};
        car.AddComponent<ReturningCarController>();
        auto* animator = car.AddComponent<engine::Animator>();
        // MergingMechanism plays the two shake states by these exact names and skips a name it
        // does not find, so a renamed state would end the shake without any error.
        animator->AddState("Idle", 0, false);
        animator->AddState("ZoomIn", kZoomInSeconds, false);
        animator->AddState("rightMergeShake", kMergeShakeSeconds, false);
        animator->AddState("leftMergeShake", kMergeShakeSeconds, false);
        car.AddComponent<engine::AudioSource>()->playOnAwake = false;
    };
}

engine::Prefab CarTemplates::RacingCar(int carIndex) {
    return [carIndex](engine::GameObject& car) {
        const std::string level = std::to_string(carIndex);
        car.SetName("RaceCar" + level);
        // Orders 8 and 9 draw racing vehicles and their rotors above the parked ones, which use 5
        // and 6.
        AddArt(car, RacingName(carIndex), kRacingSize, LevelColor(carIndex), level, 8);
        if (IsQuadCopter(carIndex)) AddRotor(car, kRacingSize, 9);
        engine::GameObject* exhaust = engine::GameObject::Create("exhaustPosition", &car);
        // Half the picture's width to the left of the centre, at x = -0.28.
        exhaust->transform().SetLocalPosition({-kRacingSize.x / 2, 0, 0});
        auto* controller = car.AddComponent<CarController>();
        controller->carIndex = carIndex;
        controller->exhaustPosition = exhaust;
        auto* animator = car.AddComponent<engine::Animator>();
        // The state lasts one lap at speed one and moves the vehicle through its callback, which
        // passes the lap fraction to FollowPath. The callback keeps a plain pointer to the
        // controller, which sits on the same object as the animator, so the controller must not be
        // removed on its own.
        animator->AddState("Round", static_cast<float>(RacePathManager::kLapSecondsAtSpeedOne), true, 0,
                           [controller](float lapFraction) { controller->FollowPath(lapFraction); });
    };
}
