#include <gtest/gtest.h>

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "playfield/CarController.h"
#include "playfield/RacePathManager.h"
#include "support/BoardWorld.h"
#include "ui/ParticleController.h"
#include "ui/ParticleManager.h"

namespace {

// What the vehicle's exhaust point holds, by name, leaving out effects on their way out.
std::string Exhausts(const CarController& car) {
    std::string names;
    for (size_t i = 0; i < car.exhaustPosition->childCount(); ++i)
        if (!car.exhaustPosition->GetChild(i)->destroyed())
            names += car.exhaustPosition->GetChild(i)->name() + " ";
    return names;
}

// A new vehicle runs its launch lap with the turbo trail in its level colour, then the fire.
TEST(Exhaust, TheLaunchLapWearsTheTurboTrailThenTheFire) {
    test::BoardWorld board(test::BoardWorld::Options{.cars = {test::TestCar{10, 1.5f}}});
    auto* fx = board.world.Object("Effects")->AddComponent<ParticleManager>();
    fx->turboParticle = [](engine::GameObject& object) {
        object.SetName("Turbo");
        auto* trail = object.AddComponent<ParticleController>();
        trail->turboParticle = object.AddComponent<engine::ParticleSystem>();
    };
    fx->fireParticle = [](engine::GameObject& object) { object.SetName("Fire"); };
    board.Build();
    board.StartUp();
    board.race().AddToRace(1, 1);
    board.world.Frames(2);
    CarController* car = board.race().GetCarInSlot(1);
    EXPECT_EQ(Exhausts(*car), "Turbo ");
    const auto* trail = car->exhaustPosition->GetChild(0)->GetComponent<ParticleController>();
    EXPECT_NEAR(trail->turboParticle->startLifetime, ParticleController::StartLifeTimeFor(3), 1e-6);
    ASSERT_TRUE(trail->turboParticle->startColorGradient.has_value());
    EXPECT_NEAR(trail->turboParticle->startColorGradient->Evaluate(0).b, 0xCC / 255.f, 1e-6);
    board.world.Advance(60 / 1.5 / 2 + 0.5);  // the launch lap at double speed
    board.world.Frames(1);
    EXPECT_EQ(Exhausts(*car), "Fire ");
}

}  // namespace
