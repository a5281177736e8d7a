/*
 * On start, sizes and places dark bars around a 400-unit span when the canvas is about 1600 wide
 * or 2560 high; other canvases leave the bars untouched.
 */
#include "ui/SizeManager.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace {

constexpr float kNear = 2;
constexpr float kWideCanvas = 1600;
constexpr float kTallCanvas = 2560;
constexpr float kGameSpan = 400;
constexpr float kSideBarHeight = 1080;

bool Near(float a, float b) {
    return std::abs(a - b) < kNear;
}

void Place(const engine::Ref<engine::GameObject>& bar, engine::Vector2 size, engine::Vector2 at) {
    if (!bar) return;
    auto& rect = engine::RectTransform::Require(*bar);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
}

}  // namespace

bool SizeManager::SizeAreEqual(engine::Vector2 size1, engine::Vector2 size2) {
    return Near(size1.x, size2.x) && Near(size1.y, size2.y);
}

void SizeManager::Start() {
    if (!parentCanves) return;
    const engine::Rect canvas = engine::RectTransform::Require(*parentCanves).rect();
    const float w = canvas.width, h = canvas.height;
    // Width is tested first, so a 1600 x 2560 canvas takes this branch and its side bars are not
    // placed.
    if (Near(w, kWideCanvas)) {
        // A height of 2400 gives bars of 1000, shifted by 500 each.
        const float bar = (h - kGameSpan) * 0.5f;
        Place(topDark, {kWideCanvas, bar}, {0, -bar * 0.5f});
        Place(bottomDark, {kWideCanvas, bar}, {0, bar * 0.5f});
    } else if (Near(h, kTallCanvas)) {
        // Two bars of 1080 leave 400 of the 2560 height free.
        Place(topDark, {w, kSideBarHeight}, {0, 0});
        Place(bottomDark, {w, kSideBarHeight}, {0, 0});
        // A width of 1400 gives side bars of 500, shifted inward by 250.
        const float side = (w - kGameSpan) * 0.5f;
        Place(rightDark, {side, kGameSpan}, {-side * 0.5f, 0});
        Place(leftDark, {side, kGameSpan}, {side * 0.5f, 0});
    }
}
