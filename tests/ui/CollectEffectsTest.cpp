/*
 * Drives the coin and diamond collect effects of ParticleManager in a test world and checks when
 * the spawned objects move and when they are gone. The fixture supplies the target positions, the
 * parent for spawned objects and two callbacks that build a coin and a diamond effect in code.
 * Each test starts one effect, advances game time in steps and inspects the children of that
 * parent.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "playfield/ImportantPointsRepository.h"
#include "support/TestWorld.h"
#include "ui/CollectCoins.h"
#include "ui/CollectDiamonds.h"
#include "ui/ParticleManager.h"

namespace {

class CollectEffectsTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    ParticleManager* particles = nullptr;
    engine::GameObject* parent = nullptr;

    void SetUp() override {
        auto* points = world.Object("Points")->AddComponent<ImportantPointsRepository>();
        points->topCoin = world.Object("TopCoin");
        points->topCoin->transform().SetPosition({300, 800, 0});
        points->centerCoin = world.Object("CenterCoin");
        points->diamond = world.Object("DiamondCounter");
        points->diamond->transform().SetPosition({-200, 700, 0});
        particles = world.Object("Particles")->AddComponent<ParticleManager>();
        parent = world.Object("Collect");
        particles->collectParent = parent;
        particles->coinParticle = [](engine::GameObject& coin) {
            coin.AddComponent<CollectCoins>()->speed = 0.2f;
        };
        particles->diamondCollectParticle = [](engine::GameObject& effect) {
            auto* fly = effect.AddComponent<CollectDiamonds>();
            for (int i = 0; i < 9; ++i) fly->diamonds.push_back(engine::GameObject::Create("D", &effect));
        };
    }
};

TEST_F(CollectEffectsTest, CoinsWaitASecondThenFlyToTheTopBarAndGo) {
    particles->CollectCoins(ENUM_coinParticleMode::topPos);
    ASSERT_EQ(parent->childCount(), static_cast<size_t>(ParticleManager::kCoinsPerCollect));
    engine::GameObject* coin = parent->GetChild(0);
    // The Ref is taken while the coin exists, so it can still be asked after the coin is
    // destroyed, when the raw pointer must not be used.
    const engine::Ref<engine::GameObject> alive(coin);
    // At 0.9 s the coin is still waiting at x 0. At 1.1 s it is on its way, between 0 and the 300
    // of topCoin, and 2 more seconds cover the rest of the flight.
    world.Advance(0.9);
    EXPECT_FLOAT_EQ(coin->transform().position().x, 0);
    world.Advance(0.2);
    EXPECT_GT(coin->transform().position().x, 0);
    EXPECT_LT(coin->transform().position().x, 300);
    world.Advance(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(parent->childCount(), 0u);
}

TEST_F(CollectEffectsTest, DiamondsFlyOneAfterAnotherAndTheEffectEnds) {
    particles->CollectDiamonds();
    ASSERT_EQ(parent->childCount(), 1u);
    engine::GameObject* effect = parent->GetChild(0);
    const engine::Ref<engine::GameObject> alive(effect);
    world.Frames(2);
    EXPECT_EQ(effect->childCount(), 9u);
    // The 30 s are an upper bound for the whole sequence, not its exact length.
    world.Advance(30);
    EXPECT_FALSE(alive);
}

}  // namespace
