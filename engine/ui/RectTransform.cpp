/*
 * Converts between anchored layout values and the Transform's position, in both directions.
 * TakeOverTransform reads a position that other code wrote to the Transform back into
 * anchoredPosition_, and WriteTransform does the reverse; written_ holds the last position
 * written, which tells the two cases apart. Setters bring the anchored position up to date, note
 * what changed, then store and write. World and screen queries run SyncChain first, so that the
 * ancestors are in place before this object is read.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
    return &Require(*GameObject::Create(std::move(name), parent));
}

// Adds the component when it is missing, so a call that looks like a read can change the object.
RectTransform& RectTransform::Require(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// The raised version makes a rectangle cached under the old one invalid.
void RectTransform::NoteGeometryChange() {
    ++geometryVersion_;
    LayoutRebuilder::MarkLayoutDirty();
}

// A move matters to the layout only when an active group on the parent places this object; moving
// a free element costs no pass.
void RectTransform::NotePositionChange() const {
    GameObject* p = gameObject().parent();
    if (!p) return;
    for (LayoutGroup* g : p->GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) return LayoutRebuilder::MarkLayoutDirty();
}

bool RectTransform::CachedRectValid() const {
    return cachedGeometry_ == geometryVersion_ && cachedStructure_ == GameObject::structureVersion() &&
           cachedScreenWidth_ == Screen::width && cachedScreenHeight_ == Screen::height;
}

// A root canvas gets an empty parent rectangle even when its object has a parent.
Rect RectTransform::ParentRect() const {
    if (drivingCanvas_ && drivingCanvas_->isRootCanvas()) return {};
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// The point anchoredPosition_ is measured from: the pivot's share of the way between the anchors.
// For a parent at x -100 and 200 wide, anchors 0 and 1 and pivot 0.5, it is -100 + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 origin{parent.x, parent.y};
    Vector2 size{parent.width, parent.height};
    Vector2 low = origin + Mul(anchorMin_, size);
    Vector2 high = origin + Mul(anchorMax_, size);
    return low + Mul(high - low, pivot_);
}

// A fresh rectangle on an object still at the origin starts at its anchor point; one added
// to an object that was already placed keeps the place.
void RectTransform::TakeOverTransform() const {
    const Vector3& local = transform().localPosition();
    Vector2 now{local.x, local.y};
    if (!initialised_) {
        initialised_ = true;
        if (now == Vector2{}) return;
    } else if (now == written_) {
        // The Transform still holds what was written last, so the anchored position stands, and
        // the next write follows a parent that was resized.
        return;
    }
    anchoredPosition_ = now - AnchorReference(ParentRect());
}

void RectTransform::WriteTransform() const {
    // Every setter ends here: a canvas's rectangle written to is placed again when next asked.
    if (drivingCanvas_) drivingCanvas_->ForgetPlacement();
    Vector2 p = AnchorReference(ParentRect()) + anchoredPosition_;
    // Layout works in x and y only; the depth set on the Transform is kept.
    const float z = transform().localPosition().z;
    transform().SetLocalPosition({p.x, p.y, z});
    written_ = p;
}

void RectTransform::Sync() const {
    if (drivingCanvas_ && drivingCanvas_->ApplyScreen()) return;
    TakeOverTransform();
    WriteTransform();
}

void RectTransform::SyncChain() const {
    std::vector<const RectTransform*> chain;
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rt = o->GetComponent<RectTransform>()) chain.push_back(rt);
    // Walked from the topmost ancestor down, as each reference point is worked out from the
    // parent's rectangle.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

// With anchored x 10, size delta -20 and pivot 0.5 this gives 20, and offsetMax gives 0: the left
// edge lies 20 inside its anchor, the right edge on its own.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, anchorMax_);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(anchorMin_, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Must come before the anchors change: a position written from outside has to be measured from
    // the old reference point.
    TakeOverTransform();
    if (min != anchorMin_ || max != anchorMax_) NoteGeometryChange();
    anchorMin_ = min;
    anchorMax_ = max;
    WriteTransform();
}

void RectTransform::SetPivot(Vector2 value) {
    TakeOverTransform();
    if (value != pivot_) NoteGeometryChange();
    pivot_ = value;
    WriteTransform();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    TakeOverTransform();
    if (value != sizeDelta_) NoteGeometryChange();
    sizeDelta_ = value;
    WriteTransform();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    TakeOverTransform();
    if (value != anchoredPosition_) NotePositionChange();
    anchoredPosition_ = value;
    WriteTransform();
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // offsetMin() syncs, which replaces the take-over of the other setters. The opposite corner
    // stays: from anchored x 0, size delta 100 and pivot 0.5, moving offsetMin from -50 to -30
    // gives size 80 and anchored 10, so offsetMax is still 50.
    Vector2 shift = value - offsetMin();
    if (shift != Vector2{}) {
        NoteGeometryChange();
        NotePositionChange();
    }
    sizeDelta_ = sizeDelta_ - shift;
    anchoredPosition_ = anchoredPosition_ + Mul(shift, Vector2{1, 1} - pivot_);
    WriteTransform();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 shift = value - offsetMax();
    if (shift != Vector2{}) {
        NoteGeometryChange();
        NotePositionChange();
    }
    sizeDelta_ = sizeDelta_ + shift;
    // The pivot point moves by the pivot's share of the growth, which keeps offsetMin where it
    // was.
    anchoredPosition_ = anchoredPosition_ + Mul(shift, pivot_);
    WriteTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent = ParentRect();
    float span = axis == Axis::Horizontal ? (anchorMax_.x - anchorMin_.x) * parent.width
                                          : (anchorMax_.y - anchorMin_.y) * parent.height;
    Vector2 delta = sizeDelta_;
    // The anchors already supply the span: stretched over a parent 200 wide, a size of 150 needs a
    // delta of -50.
    AxisOf(delta, axis) = size - span;
    SetSizeDelta(delta);
}

void RectTransform::StretchToParent() {
    TakeOverTransform();
    // Compared before the fields are overwritten, so stretching an already stretched rectangle
    // marks nothing dirty.
    if (anchorMin_ != Vector2{0, 0} || anchorMax_ != Vector2{1, 1} || sizeDelta_ != Vector2{})
        NoteGeometryChange();
    if (anchoredPosition_ != Vector2{}) NotePositionChange();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {};
    anchoredPosition_ = {};
    WriteTransform();
}

Rect RectTransform::rect() const {
    // A canvas places itself over the screen first; that counts as a change when it moved.
    if (drivingCanvas_) drivingCanvas_->ApplyScreen();
    if (CachedRectValid()) return cachedRect_;
    Rect parent = ParentRect();
    Vector2 size = Mul(anchorMax_ - anchorMin_, Vector2{parent.width, parent.height}) + sizeDelta_;
    // The origin is the pivot: 100 wide with pivot 0.25 runs from -25 to 75.
    cachedRect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    cachedGeometry_ = geometryVersion_;
    cachedStructure_ = GameObject::structureVersion();
    cachedScreenWidth_ = Screen::width;
    cachedScreenHeight_ = Screen::height;
    return cachedRect_;
}

Vector2 RectTransform::size() const {
    Rect r = rect();
    return {r.width, r.height};
}

Rect RectTransform::rectInParent() const {
    Sync();
    Rect r = rect();
    const Vector3& local = transform().localPosition();
    return {local.x + r.x, local.y + r.y, r.width, r.height};
}

Vector3 RectTransform::localPosition() const {
    Sync();
    return transform().localPosition();
}

void RectTransform::SetLocalPosition(Vector3 value) {
    const Vector3 before = transform().localPosition();
    transform().SetLocalPosition(value);
    // Sync finds the Transform away from written_ and derives the anchored position from it.
    Sync();
    if (before.x != value.x || before.y != value.y) NotePositionChange();
}

Vector3 RectTransform::position() const {
    SyncChain();
    return transform().position();
}

void RectTransform::SetPosition(Vector3 world) {
    // Puts the ancestors in place for the world to local conversion, and makes the anchored
    // position current for the comparison below.
    SyncChain();
    const Vector2 before = anchoredPosition_;
    transform().SetPosition(world);
    Sync();
    if (anchoredPosition_ != before) NotePositionChange();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    Rect r = rect();
    const Transform& t = transform();
    // In local terms the order is lower left, upper left, upper right, lower right.
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.y, 0})};
}

// For a rotated element this is the upright box around its corners, larger than the element
// itself.
Rect RectTransform::screenRect() const {
    auto corners = GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect RectTransform::canvasRect() const {
    Rect r = screenRect();
    Canvas* root = Canvas::RootOf(gameObject());
    float scale = root ? root->scaleFactor() : 1.f;
    // Without a usable scale the result stays in pixels; otherwise 300 pixels at scale 1.5 become
    // 200 units.
    if (scale <= 0) return r;
    return {r.x / scale, r.y / scale, r.width / scale, r.height / scale};
}

bool RectTransform::Degenerate() const {
    Vector3 scale = transform().lossyScale();
    return scale.x == 0 || scale.y == 0;
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPoint(Vector2 screen) const {
    SyncChain();
    // A zero scale on x or y has no inverse, so no local point exists.
    if (Degenerate()) return std::nullopt;
    // The point is given the element's own world depth, since a screen position has none.
    Vector3 local = transform().InverseTransformPoint({screen.x, screen.y, transform().position().z});
    return Vector2{local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    auto local = ScreenPointToLocalPoint(screen);
    // An element scaled to nothing has no local point and so contains no screen point.
    return local && rect().Contains(*local);
}

}  // namespace engine
