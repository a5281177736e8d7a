/*
 * Evaluates a gradient whose colour and alpha are separate key lists, both sampled at the same
 * time by one template and joined into a Color. SetKeys sorts the lists by time, and Sample relies
 * on that order.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>

namespace engine {
namespace {
// Scans for the first key at or after `time` and blends from the key before it. With value 0 at
// 0.2 and 10 at 0.6, time 0.3 gives t = 0.25 and the result 2.5.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        float span = keys[i].time - keys[i - 1].time;
        float t = span > 0 ? (time - keys[i - 1].time) / span : 1;
        Value a = get(keys[i - 1]), b = get(keys[i]);
        return a + (b - a) * t;
    }
    return get(keys.back());
}

struct Rgb {
    float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float k) const { return {r * k, g * k, b * k}; }
};
}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, so keys that share a time keep their given order and form a hard step: the first is
    // the value at that time, and the last starts the next blend.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    time = std::clamp(time, 0.f, 1.f);
    Rgb rgb = Sample(colorKeys_, time, Rgb{1, 1, 1}, [](const GradientColorKey& k) {
        return Rgb{k.color.r, k.color.g, k.color.b};
    });
    float alpha = Sample(alphaKeys_, time, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
