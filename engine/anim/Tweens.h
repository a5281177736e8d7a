#pragma once

#include <functional>
#include <memory>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tweener.h"

namespace engine {

class Transform;
class SpriteRenderer;

// The tween engine. Tweens made here play from the next animation phase (including the frame
// they were made in, when made before it), on scaled time unless set independent. Tweens of a
// transform or renderer are bound to its object or component and die with it.
class Tweens {
  public:
    static inline Ease defaultEase = Ease::OutQuad;

    template <class T>
    static std::shared_ptr<Tweener<T>> To(std::function<T()> getter, std::function<void(T)> setter,
                                          T endValue, double duration) {
        auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
        Register(tween);
        return tween;
    }
    // From `from` to `to`, handing each value to onValue.
    template <class T>
    static std::shared_ptr<Tweener<T>> Value(T from, T to, double duration, std::function<void(T)> onValue) {
        return To<T>([from] { return from; }, std::move(onValue), to, duration);
    }

    // World position.
    static std::shared_ptr<Tweener<Vector3>> Move(Transform& transform, Vector3 to, double duration);
    static std::shared_ptr<Tweener<Vector3>> MoveLocal(Transform& transform, Vector3 to, double duration);
    static std::shared_ptr<Tweener<Vector3>> Scale(Transform& transform, Vector3 to, double duration);
    static std::shared_ptr<Tweener<Vector3>> Scale(Transform& transform, float to, double duration);
    // World position along `jumps` hops that each rise `power` above the straight line; the
    // tween's ease paces the way along the line.
    static std::shared_ptr<Tweener<float>> Jump(Transform& transform, Vector3 to, float power, int jumps,
                                                double duration);
    // Shakes the local scale away from where it stands and back: `vibrato` swings over the
    // duration, shrinking to nothing; elasticity 0 keeps every swing on the punch's side, 1 lets
    // it swing as far past the start.
    static std::shared_ptr<Tweener<float>> PunchScale(Transform& transform, Vector3 punch, double duration,
                                                      int vibrato = 10, float elasticity = 1);
    // Local rotation about z, in degrees.
    static std::shared_ptr<Tweener<float>> Rotate(Transform& transform, float degrees, double duration);
    // The alpha of a colour reached through an accessor; red, green and blue are left alone.
    static std::shared_ptr<Tweener<float>> Fade(std::function<Color()> get, std::function<void(Color)> set,
                                                float alpha, double duration);
    static std::shared_ptr<Tweener<float>> Fade(SpriteRenderer& renderer, float alpha, double duration);
    static std::shared_ptr<Sequence> CreateSequence();

    // Kills the playing tweens bound to target; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static size_t activeCount();

    // Advances every playing tween by the frame's time; runs in the animation phase.
    static void Update();
    static void Reset();

  private:
    static void Register(std::shared_ptr<Tween> tween);
};

}  // namespace engine
