#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"

namespace engine {

// Tweens and callbacks laid out on one timeline and played as one tween. Build it before its
// first frame: a sequence that has started, or a tween that has started or is already nested,
// is refused with a warning. Nested endless loops count as one loop.
class Sequence final : public Tween {
  public:
    Sequence() = default;

    // After everything so far.
    Sequence& Append(std::shared_ptr<Tween> tween);
    // At the start of the last appended or joined tween.
    Sequence& Join(std::shared_ptr<Tween> tween);
    Sequence& Insert(double atSeconds, std::shared_ptr<Tween> tween);
    // The same for a tween reached through its chained settings.
    Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
    Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
    Sequence& Insert(double atSeconds, Tween& tween) { return Insert(atSeconds, tween.shared_from_this()); }
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(double atSeconds, std::function<void()> call);

  protected:
    double LoopDuration() const override { return duration_; }
    void Render(double position, double previous, bool jump) override;
    bool TargetLost() const override;

  private:
    struct Item {
        double begin;
        double length;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
    };

    bool Adopt(const std::shared_ptr<Tween>& tween);
    void Place(double at, std::shared_ptr<Tween> tween);
    void PlayForward(double position, double previous);
    void PlayBackward(double position, double previous);
    double Eased(double position) const;

    std::vector<Item> items_;
    double duration_ = 0;
    double lastStart_ = 0;
};

}  // namespace engine
