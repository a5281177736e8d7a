/*
 * Refits the camera whenever the component's rectangle changes. Update compares the rectangle with
 * the last size seen, and a change only marks a fit as due, so Fit runs on the next frame. The
 * starting size of -1 by -1 makes the first real rectangle count as a change.
 */
#include "minigames/rescue/OrthographicCameraSize.h"

#include <algorithm>
#include <limits>

#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "minigames/rescue/Parking.h"

float OrthographicCameraSize::SizeFor(float currentSize, float span, float minimum) {
    return std::max(minimum, currentSize * span);
}

float OrthographicCameraSize::BoardYFor(float size) {
    return size > 5 ? -size / 2 : kBoardLow;
}

void OrthographicCameraSize::Fit() {
    if (!cam) return;
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (const auto& marker : positionBounds) {
        if (!marker) continue;
        const float x = cam->WorldToViewportPoint(marker->transform().position()).x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    // A span of 1.2 at size 5 gives size 6 and a board height of -3; without markers the span is
    // negative infinity, so the minimum wins.
    const float size = SizeFor(cam->orthographicSize, high - low, minOrthoGraphicSize);
    cam->orthographicSize = size;
    if (Parking::Instance) {
        engine::Transform& board = Parking::Instance->transform();
        const engine::Vector3 at = board.position();
        board.SetPosition({at.x, BoardYFor(size), at.z});
    }
}

void OrthographicCameraSize::Update() {
    if (_due) {
        _due = false;
        Fit();
    }
    auto* own = gameObject().GetComponent<engine::RectTransform>();
    if (!own) return;
    const engine::Rect r = own->rect();
    if (r.width == _seen.x && r.height == _seen.y) return;
    _seen = {r.width, r.height};
    _due = true;
}
