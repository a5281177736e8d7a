/*
 * Waits for the opening animation, then moves the listed diamonds to the target one by one,
 * shrinking or growing and turning them on the way. Awake finds the target, Start reads its
 * position once, and Fly awaits FlyOne for each diamond before destroying the whole object. A
 * target that moves later is not followed.
 */
#include "ui/CollectDiamonds.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "playfield/ImportantPointsRepository.h"
#include "ui/ParticleManager.h"

namespace {

constexpr float kEndRotation = 26;
constexpr engine::Vector2 kEndSize{50, 50};

// Plain linear blend: from 0 to 26 with fraction 0.1 gives 2.6.
float Towards(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

}  // namespace

void CollectDiamonds::Awake() {
    if (ImportantPointsRepository::ins) target = ImportantPointsRepository::ins->diamond;
}

void CollectDiamonds::Start() {
    thisAnimator = gameObject().GetComponent<engine::Animator>();
    if (target) targetPos = target->transform().position();
    StartCoroutine(Fly());
}

engine::Routine CollectDiamonds::Fly() {
    while (thisAnimator) {
        const engine::AnimatorStateInfo state = thisAnimator->GetCurrentAnimatorStateInfo();
        if (!(state.length > state.normalizedTime)) break;
        co_await engine::NextFrame();
    }
    // Switched off so that the animator no longer drives what FlyOne is about to move.
    if (thisAnimator) thisAnimator->SetEnabled(false);
    // The loop stays suspended inside the vector across many frames, so `diamonds` must not be
    // resized while it runs.
    for (const auto& diamond : diamonds)
        if (diamond) co_await FlyOne(*diamond);
    co_await engine::WaitForEndOfFrame();
    engine::GameObject::Destroy(&gameObject());
}

engine::Routine CollectDiamonds::FlyOne(engine::GameObject& diamond) {
    // The reference parameter cannot tell that its object is gone. This handle is tested after
    // each wait, before the diamond is touched again.
    engine::Ref<engine::GameObject> alive(&diamond);
    while (alive) {
        // At speed 4 a frame of 1/60 s covers about 0.067 of the gap. The clamp keeps a frame
        // longer than 0.25 s from overshooting.
        const float fraction = std::clamp(static_cast<float>(engine::Time::deltaTime) * speed, 0.0f, 1.0f);
        engine::Transform& t = diamond.transform();
        engine::Vector3 p = t.position();
        t.SetPosition({Towards(p.x, targetPos.x, fraction), Towards(p.y, targetPos.y, fraction),
                       Towards(p.z, targetPos.z, fraction)});
        t.SetLocalEulerZ(Towards(t.localEulerZ(), kEndRotation, fraction));
        if (auto* rect = diamond.GetComponent<engine::RectTransform>()) {
            const engine::Vector2 size = rect->sizeDelta();
            rect->SetSizeDelta(
                {Towards(size.x, kEndSize.x, fraction), Towards(size.y, kEndSize.y, fraction)});
        }
        p = t.position();
        if (std::hypot(p.x - targetPos.x, p.y - targetPos.y, p.z - targetPos.z) < kArrivalDistance) {
            engine::GameObject::Destroy(&diamond);
            // The flag is never cleared here, so later arrivals skip the effect.
            if (!isTopParticleRunning) {
                isTopParticleRunning = true;
                if (ParticleManager::ins) ParticleManager::ins->PlayCollectFx();
            }
            co_return;
        }
        co_await engine::NextFrame();
    }
}
