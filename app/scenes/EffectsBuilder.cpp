/*
 * Equips the scene's ParticleManager with its visual effects. Most of its fields receive a
 * function that builds the effect on an empty object at the moment it is spawned, so setting them
 * creates nothing yet. The booster label and the level bar's sparkle are real objects made during
 * the build and kept idle until they are wanted. BuildSceneEffects runs all the steps and does
 * nothing in a scene without a ParticleManager.
 */
#include "app/scenes/EffectsBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "app/scenes/UiKit.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/world/SortingLayer.h"
#include "ui/BoosterAnimLableController.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/NormalExhaustController.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleController.h"
#include "ui/ParticleManager.h"

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kGold{1, 0.84f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 0.9f};
constexpr Color kSmoke{0.55f, 0.55f, 0.6f, 0.8f};
constexpr Color kRed{1, 0.35f, 0.25f, 1};
constexpr Color kCyan{0.45f, 0.9f, 1, 1};
constexpr Color kFire{1, 0.55f, 0.1f, 0.9f};

// Filled by position, so the order of the fields matters: {kGold, 8, 0.5f, 1.2f, 0.12f, 0.6f}
// means 8 gold particles that live 0.5 seconds in a cycle of 0.6. The looks used here keep the
// duration longer than the lifetime, so the particles fade before the cycle ends.
struct BurstLook {
    Color color;
    int count;
    float lifetime;
    float speed;
    float size;
    float duration;
};

// A one-shot burst: every particle at once, the system's cycle as long as its particles live.
engine::Prefab Burst(std::string name, BurstLook look) {
    // The name and the look are stored inside the returned function, which can then be run for any
    // number of spawns.
    return [name = std::move(name), look](GameObject& object) {
        object.SetName(name);
        auto* system = object.AddComponent<engine::ParticleSystem>();
        system->looping = false;
        system->duration = look.duration;
        // With no steady rate, the particles come solely from the burst at time 0.
        system->rateOverTime = 0;
        system->bursts = {{0, look.count}};
        system->startLifetime = look.lifetime;
        system->startSpeed = look.speed;
        system->startSize = look.size;
        system->startColor = look.color;
    };
}

// A steady stream while it lives.
engine::Prefab Stream(std::string name, Color color, float rate, float lifetime, float speed, float size) {
    // About rate times lifetime particles are alive at once: the turbo trail's 24 per second
    // living 0.6 seconds make roughly 14.
    return [name = std::move(name), color, rate, lifetime, speed, size](GameObject& object) {
        object.SetName(name);
        auto* system = object.AddComponent<engine::ParticleSystem>();
        system->looping = true;
        system->duration = 1;
        system->rateOverTime = rate;
        system->startLifetime = lifetime;
        system->startSpeed = speed;
        system->startSize = size;
        system->startColor = color;
    };
}

void SetBursts(ParticleManager& fx) {
    fx.endPointParticle = Burst("EndPointParticle", {kGold, 8, 0.5f, 1.2f, 0.12f, 0.6f});
    fx.removingCarParticle = Burst("RemovingCarParticle", {kSmoke, 14, 0.6f, 1.5f, 0.18f, 0.7f});
    fx.removingCarParticle2 = Burst("RemovingCarParticle2", {kRed, 10, 0.5f, 2, 0.12f, 0.6f});
    fx.roundingFX = Burst("RoundingFX", {kWhite, 16, 0.6f, 1.4f, 0.14f, 1});
    // The merge glow flies up to the level bar: over the top bar, not under it.
    fx.afterMergeFX = [](GameObject& object) {
        // Stream returns a function, which is called on this object right away. The particle
        // system exists only after that call, so the sorting layer has to be set afterwards.
        Stream("AfterMergeFX", kCyan, 30, 0.3f, 0.3f, 0.16f)(object);
        object.GetComponent<engine::ParticleSystem>()->sortingLayerName = engine::SortingLayer::kOverUi;
    };
    fx.BoxParticle = Burst("BoxParticle", {kGold, 18, 0.8f, 1.8f, 0.14f, 1});
    fx.poofStart = Burst("PoofStar", {kWhite, 12, 0.7f, 2.2f, 0.12f, 1});
    fx.startPointParticle = Burst("StartPointParticle", {kCyan, 12, 0.6f, 1.6f, 0.12f, 1.2f});
    fx.diamondCollectFx = Burst("DiamondCollectFx", {kCyan, 12, 0.6f, 1, 0.12f, 1});
    fx.coinCollectFx = Burst("CoinCollectFx", {kGold, 12, 0.6f, 1, 0.12f, 1});
}

// The exhaust trails a racing vehicle wears: turbo while fast, fire otherwise.
void SetExhausts(ParticleManager& fx) {
    fx.turboParticle = [](GameObject& object) {
        Stream("TurboParticle", kCyan, 24, 0.6f, 0.12f, 0.1f)(object);
        auto* trail = object.AddComponent<ParticleController>();
        // The controller drives the system that Stream has just added to the same object, so this
        // must come after the Stream call.
        trail->turboParticle = object.GetComponent<engine::ParticleSystem>();
    };
    fx.fireParticle = [](GameObject& object) {
        Stream("FireParticle", kFire, 10, 0.3f, 0.3f, 0.08f)(object);
        object.AddComponent<NormalExhaustController>();
    };
}

// The x5 glow around the end line, where the coins are paid.
void SetEarningsGlow(ParticleManager& fx, GameObject& playfield) {
    GameObject* line = playfield.FindChild("EndLine");
    // The position is read once, during the build, and copied into the effect. An end line moved
    // later would not take the glow with it, and without an end line the glow falls back to x and
    // y of 0.
    const engine::Vector3 at = line ? line->transform().position() : engine::Vector3{};
    fx.earningsParticle = [at](GameObject& object) {
        Stream("EarningsParticle", kGold, 14, 1.2f, 0.8f, 0.14f)(object);
        object.transform().SetPosition({at.x, at.y, -0.5f});
    };
}

struct LabelIcon {
    const char* sprite;
    const char* caption;
    Color color;
};

// By the index the boosters and boxes pass: 0 speed, 1 earnings, 2 bonus box, 8 free plane.
constexpr LabelIcon kLabelIcons[] = {
    {"booster_label_speed", "Speed x2", kCyan},
    {"booster_label_earning", "Earnings x5", kGold},
    {"booster_label_bonus_box", "Bonus boxes", {0.9f, 0.75f, 0.2f, 1}},
    {"booster_label_reward", "Reward", kWhite},
    {"booster_label_reward", "Reward", kWhite},
    {"booster_label_reward", "Reward", kWhite},
    {"booster_label_reward", "Reward", kWhite},
    {"booster_label_reward", "Reward", kWhite},
    {"booster_label_free_plane", "Free plane", {0.95f, 0.3f, 0.4f, 1}},
};

void BuildBoosterLabel(ParticleManager& fx, GameObject& canvas) {
    engine::Image* panel =
        uikit::Box(&canvas, "BoosterLabel", uikit::kCenter, {0, 420}, {640, 200}, uikit::kPanel);
    panel->raycastTarget = false;
    GameObject* label = &panel->gameObject();
    auto* controller = label->AddComponent<BoosterAnimLableController>();
    // As large as the label itself, and the icons built below take the same 640 by 200, so they
    // cover the panel exactly.
    controller->iconParent = &uikit::Rect(label, "Icon", uikit::kCenter, {0, 0}, {640, 200})->gameObject();
    // The functions are added in table order, so a row's position becomes its index in the
    // controller's list. Rows 3 to 7 repeat the reward picture and keep the free plane at index 8;
    // removing one would shift it.
    for (const LabelIcon& icon : kLabelIcons) {
        controller->icon.push_back([icon](GameObject& object) {
            object.SetName(icon.sprite);
            engine::RectTransform::Require(object).SetSizeDelta({640, 200});
            uikit::Box(&object, "Picture", uikit::kCenter, {-220, 0}, {150, 150}, icon.color, icon.sprite)
                ->raycastTarget = false;
            uikit::Label(&object, "Caption", uikit::kCenter, {80, 0}, {420, 140}, icon.caption, 60)
                ->raycastTarget = false;
        });
    }
    label->SetActive(false);
    // Despite the field's name, this label carries the pictures for all the rows of the table, not
    // just the speed booster.
    fx.speedx2AnimLabel = label;
}

void SetWaitedWindows(ParticleManager& fx, GameObject& canvas) {
    fx.offlineEarningGo = canvas.FindChild("FullPages/OfflineEarningPage");
    // Instances register when the build ends; look the hub up in the scene.
    if (const auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true)) {
        fx.dailyRewardGo = hub->dailyRewardsWindow;
        fx.limitedOfferGo = hub->LimitedTimeOfferObject;
    }
}

// The level bar's sparkle, played in the world where the merge glow arrives, drawn over the bar.
void BuildLevelBarSparkle(ParticleManager& fx) {
    if (const auto* hud = GameObject::FindObjectOfType<GameHudController>(true))
        fx.levelInfoPos = hud->levelBar;
    const auto* parents = GameObject::FindObjectOfType<ParentsRepository>(true);
    // Unlike the other bursts, this one is instantiated right now and reused. Without a
    // ParentsRepository it gets no parent.
    GameObject* sparkle = GameObject::Instantiate(Burst("LevelBarFx", {kCyan, 20, 0.7f, 1.5f, 0.12f, 1}),
                                                  parents ? parents->particles.get() : nullptr);
    // Keeps the sparkle from going off when the scene starts; it waits until it is played through
    // lvlFx.
    sparkle->GetComponent<engine::ParticleSystem>()->playOnAwake = false;
    sparkle->GetComponent<engine::ParticleSystem>()->sortingLayerName = engine::SortingLayer::kOverUi;
    fx.lvlFx = sparkle->GetComponent<engine::ParticleSystem>();
}

}  // namespace

void BuildSceneEffects(GameObject& playfield, GameObject& canvas) {
    auto* fx = GameObject::FindObjectOfType<ParticleManager>(true);
    if (!fx) return;
    SetBursts(*fx);
    SetExhausts(*fx);
    SetEarningsGlow(*fx, playfield);
    // These two fields keep the objects themselves, not a copied position as the earnings glow
    // does.
    fx->endPointTransform = playfield.FindChild("EndLine");
    fx->trashPosition = playfield.FindChild("Trash/TrashBin");
    BuildBoosterLabel(*fx, canvas);
    SetWaitedWindows(*fx, canvas);
    BuildLevelBarSparkle(*fx);
}
