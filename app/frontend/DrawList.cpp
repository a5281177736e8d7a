/*
 * Collects a frame's commands in call order, stamping each with the clip on top of the stack. Each
 * pushed clip is already cut to the one beneath it, so the top alone is enough.
 */
#include "app/frontend/DrawList.h"

#include <algorithm>

namespace frontend {

void DrawList::AddRect(RectShape shape, std::string source) {
    Add({std::move(shape), std::nullopt, std::move(source)});
}

void DrawList::AddText(TextBlock text, std::string source) {
    Add({std::move(text), std::nullopt, std::move(source)});
}

void DrawList::Add(DrawCommand command) {
    if (!clips_.empty()) command.clip = clips_.back();
    commands_.push_back(std::move(command));
}

void DrawList::PushClip(engine::Rect rect) {
    clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
}

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void DrawList::Clear() {
    commands_.clear();
    clips_.clear();
}

bool DrawList::SameDrawing(const DrawList& other) const {
    return background == other.background && commands_ == other.commands_;
}

engine::Color ContrastingLabelColor(engine::Color fill) {
    // Pure green gives 0.7152 and gets the dark label; pure red gives 0.2126 and gets white.
    float luminance = 0.2126f * fill.r + 0.7152f * fill.g + 0.0722f * fill.b;
    return luminance > 0.6f ? engine::Color{0.1f, 0.1f, 0.12f, 1} : engine::Color::White();
}

engine::Rect Intersect(engine::Rect a, engine::Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't overlap give zero width or height, so a clip pushed outside its outer
    // one stays empty.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace frontend
