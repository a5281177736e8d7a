/*
 * Places root canvases over the screen, keeps the list of active canvases and works out the order
 * their graphics are drawn in. At the end of a frame UpdateAll gathers the roots, lets ApplyScreen
 * size those whose placement may be out of date, then runs layout if it is stale. Listing graphics
 * runs the same pass first, then sorts the canvases and walks each one's batch. Cached roots,
 * scalers and placements are trusted only while the version counters they were taken under still
 * match, so code that changes the active list must also raise activeCanvasesVersion.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<Canvas*>& ActiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
// Counts changes of the active canvases.
uint64_t activeCanvasesVersion = 0;
// Counts the placements forgotten.
uint64_t placementsForgotten = 0;

struct CanvasUpdater final : System {
    void OnEndOfFrame() override { Canvas::UpdateAll(); }
};
CanvasUpdater updater;

// Sibling indices from the scene down to the object, for ordering in the hierarchy.
std::vector<int> HierarchyKey(const GameObject& object, const std::map<const Scene*, int>& sceneRank) {
    // Collected from the object upwards with the scene's rank last, then reversed so the scene
    // counts first. Sibling index 2 under a root at index 1 in scene rank 0 gives {0, 1, 2}; the
    // root's own {0, 1} is a prefix of that and sorts before it.
    std::vector<int> key;
    const GameObject* o = &object;
    for (; o->parent(); o = o->parent()) key.push_back(o->GetSiblingIndex());
    key.push_back(o->GetSiblingIndex());
    auto rank = sceneRank.find(o->scene());
    key.push_back(rank == sceneRank.end() ? 0 : rank->second);
    std::reverse(key.begin(), key.end());
    return key;
}

// Unlike ==, this tells 0 from -0 and finds a NaN equal to the same NaN.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Goes depth first, an object's own graphics before its children's, which gives back to front.
// Below the start, an active canvas that sorts on its own ends the walk for its whole subtree,
// since that belongs to another batch; isStart lets the starting canvas past this test.
void VisitBatch(GameObject& object, bool isStart, const std::function<void(Graphic&)>& visit) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    if (!isStart)
        if (auto* c = object.GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isSortingCanvas())
            return;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) visit(*g);
    for (size_t i = 0; i < object.childCount(); ++i) VisitBatch(*object.GetChild(i), false, visit);
}
}  // namespace

void Canvas::Awake() {
    rect_ = &RectTransform::Require(gameObject());
    rect_->drivingCanvas_ = this;
}

void Canvas::OnEnable() {
    ForgetPlacement();
    auto& all = ActiveCanvases();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    ++activeCanvasesVersion;
    Runtime::Get().AddSystem(&updater);
    ApplyScreen();
}

void Canvas::OnDisable() {
    std::erase(ActiveCanvases(), this);
    ++activeCanvasesVersion;
}

void Canvas::OnDestroy() {
    std::erase(ActiveCanvases(), this);
    ++activeCanvasesVersion;
    // Cleared only while it still points here, as another canvas may have taken the link over.
    if (rect_ && rect_->drivingCanvas_ == this) rect_->drivingCanvas_ = nullptr;
}

// Walks the ancestors once per structure version and answers from isRoot_ until that version
// moves. An enabled canvas on an ancestor makes this one nested.
bool Canvas::isRootCanvas() const {
    if (rootCheckedAt_ == GameObject::structureVersion()) return isRoot_;
    isRoot_ = true;
    for (GameObject* o = gameObject().parent(); o && isRoot_; o = o->parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->enabled()) isRoot_ = false;
    rootCheckedAt_ = GameObject::structureVersion();
    return isRoot_;
}

bool Canvas::isSortingCanvas() const {
    return overrideSorting || isRootCanvas();
}

// The walk does not stop at the first match, so the topmost enabled canvas wins; with none above,
// the result is this canvas.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

// The root is asked to place itself first, so a screen change since the last pass already shows in
// the scale.
float Canvas::scaleFactor() {
    Canvas* root = rootCanvas();
    root->ApplyScreen();
    return root->scaleFactor_;
}

Vector2 Canvas::size() {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) {
    return screen / scaleFactor();
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) {
    return canvasPoint * scaleFactor();
}

void Canvas::ForgetPlacement() {
    placed_ = {};
    ++placementsForgotten;
}

Canvas::Placed Canvas::Inputs() const {
    // structure and canvases cover being a root (and the scaler switched on or off); components the
    // scaler found on the object; pose a write straight into the transform, or the parent moving.
    return {Screen::width,
            Screen::height,
            CanvasScaler::settingsVersion(),
            GameObject::structureVersion(),
            activeCanvasesVersion,
            gameObject().componentsVersion(),
            transform().poseVersion()};
}

bool Canvas::ApplyScreen() {
    if (!rect_ || !enabled()) return false;
    // Only a root is placed, so a placement still holding means it still is one.
    if (placed_ == Inputs()) return true;
    if (!isRootCanvas()) return false;
    // The scaler pointer is kept between calls and looked up again once the object's component
    // version differs. Whether it is enabled is asked at each placement; a disabled one gives
    // scale 1.
    if (scalerAt_ != gameObject().componentsVersion()) {
        scaler_ = gameObject().GetComponent<CanvasScaler>();
        scalerAt_ = gameObject().componentsVersion();
    }
    CanvasScaler* scaler = scaler_;
    float s = scaler && scaler->enabled() ? scaler->ComputeScaleFactor() : 1.f;
    // Written as a negation so that NaN, which is not greater than 0 either, also becomes 1.
    if (!(s > 0)) s = 1;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // A 1920 x 1080 screen at scale 1.5 gives a size of 1280 x 720 units and a centre at pixel
    // (960, 540).
    const Vector2 size{w / s, h / s}, centre{w / 2, h / 2};
    Transform& t = transform();
    // Most frames find everything as the last pass left it: then there is nothing to write.
    if (SameBits(s, scaleFactor_) && rect_->initialised_ && SameBits(rect_->sizeDelta_, size) &&
        SameBits(rect_->anchoredPosition_, centre) && SameBits(rect_->written_, centre) &&
        SameBits(rect_->anchorMin_, Vector2{}) && SameBits(rect_->anchorMax_, Vector2{}) &&
        SameBits(rect_->pivot_, Vector2{0.5f, 0.5f}) &&
        SameBits(t.localPosition(), Vector3{centre.x, centre.y, t.localPosition().z}) &&
        SameBits(t.localScale(), Vector3{s, s, 1}) && SameBits(t.localEulerZ(), 0.f)) {
        placed_ = Inputs();
        return true;
    }
    // This must come before the assignments below, which overwrite the old values it compares
    // with.
    if (s != scaleFactor_ || rect_->sizeDelta_ != Vector2{w / s, h / s} || rect_->anchorMin_ != Vector2{} ||
        rect_->anchorMax_ != Vector2{} || rect_->pivot_ != Vector2{0.5f, 0.5f})
        RectTransform::NoteGeometryChange();
    scaleFactor_ = s;
    rect_->anchorMin_ = rect_->anchorMax_ = {0, 0};
    rect_->pivot_ = {0.5f, 0.5f};
    rect_->sizeDelta_ = size;
    rect_->anchoredPosition_ = centre;
    rect_->written_ = rect_->anchoredPosition_;
    rect_->initialised_ = true;
    t.SetLocalPosition({centre.x, centre.y, t.localPosition().z});
    t.SetLocalScale({s, s, 1});
    t.SetLocalEulerZ(0);
    // Taken after the writes above, because the transform's pose version is part of the record; a
    // copy taken earlier could be out of date at once.
    placed_ = Inputs();
    return true;
}

// Stops at the first active canvas going up, whereas rootCanvas goes on to the topmost.
Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* c = Of(object);
    return c ? c->rootCanvas() : nullptr;
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> sorting;
    for (Canvas* c : ActiveCanvases())
        if (c->isActiveAndEnabled() && !c->gameObject().destroyed() && c->isSortingCanvas())
            sorting.push_back(c);
    std::map<const Scene*, int> sceneRank;
    SceneManager::Get().ForEachScene(
        [&](Scene& s) { sceneRank.emplace(&s, static_cast<int>(sceneRank.size())); });
    // Built once before sorting, so that comparisons need not walk the hierarchy again.
    std::map<const Canvas*, std::vector<int>> keys;
    for (Canvas* c : sorting) keys[c] = HierarchyKey(c->gameObject(), sceneRank);
    std::stable_sort(sorting.begin(), sorting.end(), [&](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return keys[a] < keys[b];
    });
    return sorting;
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&)>& visit) {
    VisitBatch(gameObject(), true, visit);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
    UpdateAll();
    std::vector<Graphic*> out;
    for (Canvas* c : SortedCanvases()) c->ForEachGraphic([&](Graphic& g) { out.push_back(&g); });
    return out;
}

void Canvas::UpdateAll() {
    // The roots are kept between calls and found again only when the canvases or the tree of
    // layout nodes (which holds every canvas) changed; a nested call finds them taken and makes
    // its own.
    static std::vector<Canvas*> kept;
    static bool keptValid = false;
    static uint64_t keptStructure = 0, keptCanvases = 0;
    std::vector<Canvas*> roots = std::move(kept);
    // Read before the pass: if layout changes the tree or the canvases, the values stored at the
    // end are already old and the next call searches again.
    const uint64_t structure = GameObject::structureVersion(), canvases = activeCanvasesVersion;
    if (!keptValid || keptStructure != structure || keptCanvases != canvases) {
        roots.clear();
        for (Canvas* c : ActiveCanvases())
            if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    }
    // While the screen, the scalers, the roots and their rectangles are as the last pass found
    // them, a root whose transform did not move is still placed.
    struct Shared {
        int screenWidth, screenHeight;
        uint64_t scalers, structure, canvases, forgotten;
        bool operator==(const Shared&) const = default;
    };
    static Shared keptShared{};
    const Shared shared{Screen::width, Screen::height, CanvasScaler::settingsVersion(),
                        structure,     canvases,       placementsForgotten};
    const bool same = keptValid && shared == keptShared;
    // Stays false while the pass runs, because kept has been moved from: a nested call that
    // trusted it would go over an empty list and place nothing.
    keptValid = false;
    // A screen or scaler change shows here, as a change of the root rectangles.
    for (Canvas* c : roots)
        if (!same || c->placed_.pose != c->gameObject().transform().poseVersion()) c->ApplyScreen();
    keptShared = shared;
    // Layout comes after the placing, so that it works from root rectangles that suit the current
    // screen and scale.
    if (LayoutRebuilder::LayoutStale()) {
        LayoutRebuilder::BeginPass();
        for (Canvas* c : roots) LayoutRebuilder::ForceRebuildLayoutImmediate(c->rect_);
        LayoutRebuilder::EndPass();
    }
    kept = std::move(roots);
    keptValid = true;
    keptStructure = structure;
    keptCanvases = canvases;
}

}  // namespace engine
