#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "ui/ENUM_coinParticleMode.h"

namespace engine {
class ParticleSystem;
}

// The scene's one-shot effects: where each template is created, under which parent, for how long,
// and the booster label that pops up after a grant. Templates and anchors come from the builder.
class ParticleManager : public engine::Component {
  public:
    static constexpr int kCoinsPerCollect = 6;
    // Where collected coins fly from.
    static constexpr int centerPos = 0;
    static constexpr double kStartPointSeconds = 1.2;
    static constexpr double kEndParticleLockSeconds = 0.3;
    static constexpr double kSecondRemovalDelaySeconds = 0.2;
    static constexpr double kBehindNewCarSeconds = 1;
    static constexpr double kBoxParticleSeconds = 2;
    static constexpr double kPoofSeconds = 2;
    static constexpr double kDiamondFxSeconds = 4;
    static constexpr double kCoinFxSeconds = 2;
    static constexpr float kInputBackDelaySeconds = 2;
    static constexpr double kGlowStepSeconds = 0.01;
    static constexpr float kGlowSpeed = 25;
    static constexpr float kGlowTargetDepth = -5;
    static constexpr double kGlowArrivedSeconds = 0.4;
    static constexpr double kGlowLingerSeconds = 1.5;
    static constexpr double kLabelSeconds = 3;
    static constexpr double kSeriesLabelSeconds = 2.5;
    static constexpr double kSeriesPauseSeconds = 1.5;

    static inline ParticleManager* ins = nullptr;

    // ---- templates ----
    engine::Prefab endPointParticle;
    engine::Prefab removingCarParticle;
    engine::Prefab removingCarParticle2;
    engine::Prefab roundingFX;
    engine::Prefab afterMergeFX;
    engine::Prefab BoxParticle;
    // The sparkle under a quest item whose requirement is met.
    engine::Prefab UnderClimeItem;
    engine::Prefab fireParticle;
    engine::Prefab turboParticle;
    engine::Prefab earningsParticle;
    engine::Prefab poofStart;
    engine::Prefab diamondCollectFx;
    engine::Prefab coinCollectFx;
    engine::Prefab startPointParticle;
    // The marker effect of the level-up page's milestone bar.
    engine::Prefab circleStarParticle;
    // A flying coin (with CollectCoins) and the diamond-collect effect (with CollectDiamonds).
    engine::Prefab coinParticle;
    engine::Prefab diamondCollectParticle;
    // The glow of a collectable speed-reward item in the speed-x2 window.
    engine::Prefab speedBoosterRewardFx;
    engine::Ref<engine::GameObject> collectParent;

    // ---- interface objects and anchors ----
    // The booster label; its BoosterAnimLableController shows the icon it is given.
    engine::Ref<engine::GameObject> speedx2AnimLabel;
    // Windows the label waits for; an unset one is not waited for.
    engine::Ref<engine::GameObject> dailyRewardGo;
    engine::Ref<engine::GameObject> offlineEarningGo;
    engine::Ref<engine::GameObject> limitedOfferGo;
    engine::Ref<engine::ParticleSystem> lvlFx;
    engine::Ref<engine::GameObject> endPointTransform;
    engine::Ref<engine::GameObject> trashPosition;
    // An interface object: the glow flies to the world point under it.
    engine::Ref<engine::GameObject> levelInfoPos;

    // ---- state ----
    engine::Ref<engine::GameObject> earningParticleObject;
    // The daily-reward label series is free.
    bool myLock = true;
    bool playEndparticle = false;
    bool playCollectCoin = false;

    void PlayStartPointParticle();
    void PlayParticle(const engine::Prefab& particle, engine::Vector3 position);
    void EndPointParticle();
    // At the trash bin; `position` stands in when the scene has no bin anchor.
    void CarDeletingParticle(engine::Vector3 position);
    void PlayFxBehindNewCar(engine::Vector3 position);
    void playFx(const engine::Prefab& particle, engine::Vector3 position, float lifeTime);
    void PlayFxAfterMerge(engine::Vector3 position);
    void PlayBoxParticle(engine::Vector3 position);
    void PlayPoofStar(engine::Vector3 position);
    void playEarningsParticle();
    void DestroyEarningsParticle();
    void CollectDiamonds();
    void CollectCoins(ENUM_coinParticleMode mode);
    void CollectCoins(int mode) { CollectCoins(static_cast<ENUM_coinParticleMode>(mode)); }
    void PlayCollectFx();
    void PlayCoinCollectFx(int mode);
    // A caption, when given, replaces the icon's own: what a grant paid ("+12.2M").
    void PlayBoosterLabel(int indexIcon, const std::string& caption = "");

    // The last icon the label was asked for, -1 before any, and its caption ("" for the icon's own).
    int lastBoosterLabel = -1;
    std::string lastBoosterCaption;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::GameObject* Create(const engine::Prefab& particle, engine::GameObject* parent,
                               engine::Vector3 position) const;
    engine::Routine ReleaseEndParticle();
    engine::Routine SecondRemovalParticle(engine::Vector3 at);
    engine::Routine MoveGlow(engine::Ref<engine::GameObject> glow, engine::Vector3 target);
    engine::Routine GlowArrived(engine::Ref<engine::GameObject> glow, engine::Vector3 at);
    engine::Routine BoosterLabel(int indexIcon, std::string caption);
    bool LabelMustWait() const;
    engine::Vector3 LevelBarWorldPoint() const;
    void ShowLabel(int indexIcon, const std::string& caption) const;
};
