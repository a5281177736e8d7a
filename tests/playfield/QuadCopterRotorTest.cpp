#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "support/TestWorld.h"
#include "ui/ChangeBladeScript.h"

namespace {

// The catalogue's quad-copters, parked and racing, wear a rotor whose bars show one at a time and
// take turns every frame (the blade period is shorter than a frame); other vehicles wear none.
TEST(QuadCopterRotor, QuadCoptersTurnTheirRotorOthersHaveNone) {
    test::TestWorld world;
    world.runtime().BeginBuild();
    auto* cars = world.Object("Cars")->AddComponent<CarRepository>();
    cars->carAssetsUrl = "Jsons/REPO_cars";
    cars->carOrderAssetsUrl = "Jsons/REPO_carOrder";
    world.runtime().EndBuild();
    struct Case {
        int level;
        bool racing;
        bool rotor;
    };
    // Levels 51 to 55 are the "Quad Bug" family.
    for (const Case& c : {Case{51, false, true}, Case{55, true, true}, Case{50, false, false},
                          Case{56, true, false}, Case{1, false, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.racing ? " racing" : " parked"));
        engine::GameObject* car = engine::GameObject::Instantiate(
            c.racing ? CarTemplates::RacingCar(c.level) : CarTemplates::ParkedCar(c.level));
        world.Frames(1);
        engine::GameObject* rotor = car->FindChild("Rotor");
        ASSERT_EQ(rotor != nullptr, c.rotor);
        if (!rotor) continue;
        auto* flipBook = rotor->GetComponent<ChangeBladeScript>();
        ASSERT_NE(flipBook, nullptr);
        ASSERT_EQ(flipBook->blades.size(), 4u);
        std::vector<int> shown;
        for (int frame = 0; frame < 5; ++frame) {
            int active = 0;
            for (const auto& blade : flipBook->blades) active += blade->activeSelf();
            EXPECT_EQ(active, 1) << "frame " << frame;
            shown.push_back(flipBook->curIndex);
            world.Frames(1);
        }
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], (shown[i - 1] + 1) % 4);
        engine::GameObject::Destroy(car);
    }
}

}  // namespace
