/*
 * Keeps the shared list of tweens in play and builds the ready-made ones from getters and setters.
 * To makes a Tweener and Register gives it the default ease and lists it, so a factory that needs
 * another ease must set it afterwards. Update moves the listed tweens on and drops killed and
 * nested ones at its end; until then they stay in the list, which is why the queries filter them
 * out.
 */
#include "engine/anim/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
std::vector<std::shared_ptr<Tween>>& Playing() {
    static std::vector<std::shared_ptr<Tween>> playing;
    return playing;
}
StaticReset reset([] { Tweens::Reset(); });
}  // namespace

void Tweens::Register(std::shared_ptr<Tween> tween) {
    // The default ease is copied in here, so changing defaultEase later affects only tweens made
    // after that. Sequences keep the linear ease that CreateSequence gave them.
    if (!std::dynamic_pointer_cast<Sequence>(tween)) tween->SetEase(defaultEase);
    Playing().push_back(std::move(tween));
    WorldSystems::EnsureInstalled();
}

// Drops the tweens without calling Kill, so no onKill callback runs.
void Tweens::Reset() {
    Playing().clear();
    defaultEase = Ease::OutQuad;
}

std::shared_ptr<Tweener<Vector3>> Tweens::Move(Transform& transform, Vector3 to, double duration) {
    Transform* t = &transform;
    auto tween =
        To<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration);
    // The lambdas hold a raw pointer to the transform. Binding the tween to its object lets Update
    // notice the loss before it calls them again.
    tween->SetTarget(&transform.gameObject());
    return tween;
}

std::shared_ptr<Tweener<Vector3>> Tweens::MoveLocal(Transform& transform, Vector3 to, double duration) {
    Transform* t = &transform;
    auto tween = To<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                             to, duration);
    tween->SetTarget(&transform.gameObject());
    return tween;
}

std::shared_ptr<Tweener<Vector3>> Tweens::Scale(Transform& transform, Vector3 to, double duration) {
    Transform* t = &transform;
    auto tween =
        To<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration);
    tween->SetTarget(&transform.gameObject());
    return tween;
}

std::shared_ptr<Tweener<Vector3>> Tweens::Scale(Transform& transform, float to, double duration) {
    return Scale(transform, Vector3{to, to, to}, duration);
}

std::shared_ptr<Tweener<float>> Tweens::Jump(Transform& transform, Vector3 to, float power, int jumps,
                                             double duration) {
    Transform* t = &transform;
    // Shared by both lambdas: the getter fills it in when the tween starts, after any delay, and
    // the setter measures from it. The tweened value itself is only the progress from 0 to 1.
    auto from = std::make_shared<Vector3>();
    const int hops = std::max(jumps, 1);
    auto tween = To<float>(
        [t, from] {
            *from = t->position();
            return 0.f;
        },
        [t, from, to, power, hops](float progress) {
            const float along = progress * static_cast<float>(hops);
            // The fraction of the current hop. The cap makes progress 1 the end of the last hop
            // instead of the start of another: with 2 hops, along is 2, floor gives 1 and hop is
            // 1.
            const float hop = along - std::floor(std::min(along, static_cast<float>(hops) - 1e-6f));
            Vector3 at = *from + (to - *from) * progress;
            // A parabola that is 0 at both ends of a hop and `power` at its middle. With 2 hops,
            // progress 0.25 gives hop 0.5 and a rise of power * 4 * 0.25.
            at.y += power * 4 * hop * (1 - hop);
            t->SetPosition(at);
        },
        1.f, duration);
    tween->SetTarget(&transform.gameObject());
    return tween;
}

std::shared_ptr<Tweener<float>> Tweens::PunchScale(Transform& transform, Vector3 punch, double duration,
                                                   int vibrato, float elasticity) {
    Transform* t = &transform;
    auto start = std::make_shared<Vector3>(t->localScale());
    const float swings = static_cast<float>(std::max(vibrato, 1));
    const float back = std::clamp(elasticity, 0.f, 1.f);
    auto tween = To<float>(
        [t, start] {
            *start = t->localScale();
            return 0.f;
        },
        [t, start, punch, swings, back](float k) {
            // An ease that passes 1 must not start the wave again, so from there on the stored
            // scale is written back.
            if (k >= 1) {
                t->SetLocalScale(*start);
                return;
            }
            // Each swing is half a sine wave. With 10 swings, k = 0.05 is the first peak, scaled
            // to 0.95 by the fade below; k = 0.15 is the first swing back, at 0.85 times the
            // elasticity.
            float wave = std::sin(k * swings * 3.14159265f);
            if (wave < 0) wave *= back;
            t->SetLocalScale(*start + punch * (wave * (1 - k)));
        },
        1.f, duration);
    // Replaces the default ease set by Register, which could space the swings unevenly in time.
    tween->SetEase(Ease::Linear);
    tween->SetTarget(&transform.gameObject());
    return tween;
}

// Blends the plain numbers and does not look for the shorter way round: from 350 to 10 it turns
// back through 180.
std::shared_ptr<Tweener<float>> Tweens::Rotate(Transform& transform, float degrees, double duration) {
    Transform* t = &transform;
    auto tween = To<float>([t] { return t->localEulerZ(); }, [t](float v) { t->SetLocalEulerZ(v); }, degrees,
                           duration);
    tween->SetTarget(&transform.gameObject());
    return tween;
}

std::shared_ptr<Tweener<float>> Tweens::Fade(std::function<Color()> get, std::function<void(Color)> set,
                                             float alpha, double duration) {
    auto getAlpha = [get] { return get().a; };
    // Reads the colour again for each write, so red, green and blue changed by other code during
    // the fade are kept. This overload binds no target; a caller whose accessors reach into an
    // object must call SetTarget.
    auto setAlpha = [get, set](float a) { set(get().WithAlpha(a)); };
    return To<float>(getAlpha, setAlpha, alpha, duration);
}

std::shared_ptr<Tweener<float>> Tweens::Fade(SpriteRenderer& renderer, float alpha, double duration) {
    SpriteRenderer* r = &renderer;
    auto tween = Fade([r] { return r->color; }, [r](Color c) { r->color = c; }, alpha, duration);
    // Bound to the renderer, not its game object, so Kill with a transform does not match this
    // fade.
    tween->SetTarget(&renderer);
    return tween;
}

std::shared_ptr<Sequence> Tweens::CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    sequence->SetEase(Ease::Linear);
    Register(sequence);
    return sequence;
}

int Tweens::Kill(const Object* target, bool complete) {
    int killed = 0;
    // Completion callbacks may start new tweens; walk a copy.
    auto playing = Playing();
    // The copy also keeps each tween alive during its callbacks. IsActive is tested at each step
    // because an earlier callback may have killed a later tween.
    for (auto& tween : playing)
        if (tween->IsActive() && !tween->IsNested() && tween->HasTarget(target)) {
            tween->Kill(complete);
            ++killed;
        }
    return killed;
}

int Tweens::Kill(const Transform& target, bool complete) {
    return Kill(&target.gameObject(), complete);
}

void Tweens::KillAll(bool complete) {
    auto playing = Playing();
    for (auto& tween : playing)
        if (!tween->IsNested()) tween->Kill(complete);
}

bool Tweens::IsTweening(const Object* target) {
    return std::any_of(Playing().begin(), Playing().end(), [target](const std::shared_ptr<Tween>& t) {
        return t->IsActive() && !t->IsNested() && t->HasTarget(target);
    });
}

size_t Tweens::activeCount() {
    return std::count_if(Playing().begin(), Playing().end(),
                         [](const std::shared_ptr<Tween>& t) { return t->IsActive() && !t->IsNested(); });
}

void Tweens::Update() {
    auto& playing = Playing();
    // Fixed before the loop, so tweens added by callbacks wait for the next update.
    size_t count = playing.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that registers a tween can make the vector
        // reallocate.
        std::shared_ptr<Tween> tween = playing[i];
        if (tween->killed_ || tween->nested_) continue;
        if (tween->TargetLost()) {
            // Sets the flag directly instead of calling Kill, so onKill does not run for a lost
            // target.
            tween->killed_ = true;
            continue;
        }
        try {
            tween->Advance(tween->independent_ ? Time::unscaledDeltaTime : Time::deltaTime);
            // Runs onKill after onComplete. A tween restarted by its own onComplete is no longer
            // completed here and plays on.
            if (tween->completed_) tween->Kill(false);
        } catch (const std::exception& e) {
            // One failing tween must not stop the others. Only exceptions derived from
            // std::exception are caught.
            Debug::LogError(std::string("Tween failed and was killed: ") + e.what());
            tween->killed_ = true;
        }
    }
    std::erase_if(playing, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->nested_; });
}

}  // namespace engine
