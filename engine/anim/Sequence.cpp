/*
 * Lays tweens and callbacks out on one timeline and drives them from the position passed to
 * Render. While building, Adopt checks and claims a tween, and Place stores its begin and length
 * and extends duration_. While playing, Render eases the position over the whole sequence and
 * walks the items forward or backward. Once started_ is set, the timeline is closed to changes.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

bool Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
    if (started_) {
        Debug::LogWarning("Sequence: cannot change a sequence that has started");
        return false;
    }
    if (!tween || tween.get() == this || tween->nested_ || tween->started_ || tween->killed_) {
        Debug::LogWarning("Sequence: a tween that has started, is nested or is killed cannot be added");
        return false;
    }
    // Makes a later Adopt refuse this tween, so it cannot be placed on two timelines.
    tween->nested_ = true;
    // An endless tween would give Place no end to extend duration_ to.
    if (tween->loops_ < 0) tween->loops_ = 1;
    return true;
}

void Sequence::Place(double at, std::shared_ptr<Tween> tween) {
    // With at = 2, a delay of 0.5 and a length of 1, the item begins at 2.5 and duration_ becomes
    // at least 3.5.
    double begin = at + tween->delay_;
    double length = tween->TotalDuration();
    duration_ = std::max(duration_, begin + length);
    items_.push_back({begin, length, std::move(tween), {}});
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return *this;
    // Taken before Place extends duration_, and without the tween's delay, so a joined tween waits
    // only for its own.
    lastStart_ = duration_;
    Place(duration_, std::move(tween));
    return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return *this;
    Place(lastStart_, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(double atSeconds, std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return *this;
    Place(std::max(0.0, atSeconds), std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    // Adds no item; it only moves the end, where the next Append begins.
    if (!started_ && seconds > 0) duration_ += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    return InsertCallback(duration_, std::move(call));
}

Sequence& Sequence::InsertCallback(double atSeconds, std::function<void()> call) {
    if (started_) {
        Debug::LogWarning("Sequence: cannot change a sequence that has started");
        return *this;
    }
    double at = std::max(0.0, atSeconds);
    duration_ = std::max(duration_, at);
    items_.push_back({at, 0, nullptr, std::move(call)});
    return *this;
}

bool Sequence::TargetLost() const {
    if (Tween::TargetLost()) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [](const Item& i) { return i.tween && i.tween->TargetLost(); });
}

double Sequence::Eased(double position) const {
    // A position before 0 stays negative, because PlayForward fires a callback at 0 only if the
    // previous position lies before it.
    if (position < 0 || duration_ <= 0) return position;
    // Cuts off the overshoot of the back eases, so the position stays within the timeline.
    return std::clamp(
        static_cast<double>(EaseValue(ease(), static_cast<float>(position / duration_))) * duration_, 0.0,
        duration_);
}

void Sequence::Render(double position, double previous, bool jump) {
    if (jump) {
        // Earlier tweens rewind last, so their start values win on a shared target.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (it->tween && it->tween->started_) it->tween->Rewind();
        return;
    }
    position = Eased(position);
    previous = Eased(previous);
    if (position >= previous) {
        PlayForward(position, previous);
    } else {
        PlayBackward(position, previous);
    }
}

void Sequence::PlayForward(double position, double previous) {
    // killed_ is tested on each round because a callback may kill this sequence.
    for (size_t i = 0; i < items_.size() && !killed_; ++i) {
        Item& item = items_[i];
        if (item.callback) {
            // A callback at 1.0 fires in the step from 0.9 to 1.0 and not again in the one from
            // 1.0 to 1.1.
            if (item.begin > previous + kEpsilon && item.begin <= position + kEpsilon) item.callback();
            continue;
        }
        double local = position - item.begin;
        // A tween that has not completed is still visited after its end has passed, so a long step
        // cannot skip a short tween.
        if (local < -kEpsilon || (item.tween->completed_ && local + kEpsilon >= item.length)) continue;
        item.tween->Goto(std::max(0.0, local));
    }
}

void Sequence::PlayBackward(double position, double previous) {
    // Last item first, so on a shared target the earlier tween writes last.
    for (size_t i = items_.size(); i-- > 0 && !killed_;) {
        Item& item = items_[i];
        if (item.callback) {
            // The near end counts and the far end does not: going from 1.0 back to 0.8 fires a
            // callback at 0.8 but not one at 1.0.
            if (item.begin >= position - kEpsilon && item.begin < previous - kEpsilon) item.callback();
            continue;
        }
        if (!item.tween->started_) continue;
        // A tween that begins after the position is held at 0, its own start.
        item.tween->Goto(std::clamp(position - item.begin, 0.0, item.length));
    }
}

}  // namespace engine
