/*
 * Supplies the blends and the tween that moves a single value. Tween decides when to play and at
 * which position; Tweener turns that position into an eased fraction, blends from start to end and
 * hands the result to the setter.
 */
#pragma once

#include <functional>

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace engine {

// Linear blends that let back eases overshoot.
inline float TweenLerp(float a, float b, float t) {
    // The fraction is not clamped: from 0 to 10 with t at 1.1 gives 11.
    return a + (b - a) * t;
}
inline double TweenLerp(double a, double b, float t) {
    return a + (b - a) * t;
}
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(Color a, Color b, float t) {
    return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}

// Drives one value from where it is when the tween starts to endValue, through a getter and a
// setter.
template <class T>
class Tweener final : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(Getter getter, Setter setter, T endValue, double duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue), duration_(duration) {}

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

  protected:
    // Read once, when the tween first plays, so changes made to the value during the delay count.
    void Startup() override { start_ = getter_(); }
    double LoopDuration() const override { return duration_ > 0 ? duration_ : 0; }
    void Render(double position, double, bool) override {
        // A duration of zero or less shows the end value at once and avoids dividing by zero.
        float t = duration_ > 0 ? static_cast<float>(position / duration_) : 1.f;
        setter_(TweenLerp(start_, end_, EaseValue(ease(), t)));
    }

  private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    double duration_;
};

}  // namespace engine
