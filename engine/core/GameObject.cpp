/*
 * Keeps the tree of game objects and drives component lifecycles as that tree changes. An object
 * in the tree is owned by one unique_ptr, in its parent's children_ or, for a root, in its scene's
 * roots_; moves go through Detach and then Adopt or a push onto roots_, with parent_ and scene_
 * kept in step. activeInHierarchy_ is a stored result that RefreshActive brings up to date after
 * SetActive and SetParent. Destroying is handed to Runtime, and changes that matter to layout are
 * counted through NoteStructureChange.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        parent->Adopt(std::move(object));
        // A new object has no components to call, so the flag is copied directly rather than
        // through RefreshActive.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        Scene& scene = SceneManager::Get().GetActiveScene();
        raw->scene_ = &scene;
        scene.roots_.push_back(std::move(object));
        raw->activeInHierarchy_ = true;
    }
    return raw;
}

GameObject* GameObject::Instantiate(const Prefab& prefab, GameObject* parent) {
    Runtime& rt = Runtime::Get();
    // Between BeginBuild and EndBuild, Attach and RefreshActive queue Awake instead of calling it,
    // so a component does not wake while the prefab is still filling the object. The catch keeps
    // the pair matched when the prefab throws.
    rt.BeginBuild();
    GameObject* object = Create("Clone", parent);
    try {
        if (prefab) prefab(*object);
    } catch (...) {
        rt.EndBuild();
        throw;
    }
    rt.EndBuild();
    return object;
}

void GameObject::Destroy(GameObject* object, double delaySeconds) {
    if (object) Runtime::Get().QueueDestroy(object, delaySeconds);
}

void GameObject::Destroy(Component* component) {
    if (component) Runtime::Get().QueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (object) Runtime::Get().DestroyNow(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    Scene& kept = SceneManager::Get().keptScene();
    if (root->scene_ == &kept) return;
    // Detach finds a root through scene_, so it has to run before scene_ is changed to the kept
    // scene.
    std::unique_ptr<GameObject> owned = root->Detach();
    root->scene_ = &kept;
    root->ForEachInTree([&](GameObject& o) { o.scene_ = &kept; });
    kept.roots_.push_back(std::move(owned));
}

void ForEachLoadedObject(const std::function<void(GameObject&)>& visit) {
    SceneManager::Get().ForEachScene([&](Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects()) root->ForEachInTree(visit);
    });
}

namespace {
// "Top/Coins" gives {"Top", "Coins"}, and "Top/" gives {"Top", ""}. The parts point into the
// caller's text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        path.remove_prefix(slash + 1);
    }
}

// Whether o ends the chain of names in parts (and, when anchored, that chain starts at a root).
bool EndsPath(const GameObject& o, const std::vector<std::string_view>& parts, bool anchored) {
    const GameObject* at = &o;
    // Compares from the last name upwards. On the object Canvas/Top/Coins, the parts {"Top",
    // "Coins"} match with `at` left on Canvas: accepted when not anchored, refused when anchored,
    // since a root's parent is null.
    for (size_t i = parts.size(); i-- > 0;) {
        if (!at || at->name() != parts[i]) return false;
        at = at->parent();
    }
    return !anchored || at == nullptr;
}

GameObject* FindActive(GameObject& o, const std::vector<std::string_view>& parts, bool anchored) {
    // An inactive object ends the search of its branch, since the objects below it count as
    // inactive too.
    if (!o.activeInHierarchy() || o.destroyed()) return nullptr;
    if (EndsPath(o, parts, anchored)) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* found = FindActive(*o.GetChild(i), parts, anchored)) return found;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto parts = SplitPath(path);
    GameObject* found = nullptr;
    SceneManager::Get().ForEachScene([&](Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects())
            if (!found) found = FindActive(*root, parts, anchored);
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachLoadedObject([&](GameObject& o) {
        if (o.activeInHierarchy_ && !o.destroyPending_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    Runtime::Scope scope(Runtime::Get());
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent the result stays false,
    // so only activeSelf_ changes and no callback runs.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Walks the subtree after a change of activation, calling the lifecycle in the order an
// engine does: parents before children, components in the order they were added. A callback
// may flip the activation again; that inner walk then has the last word.
void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_ || destroyPending_) return;
    // Stored before the callbacks, so they see the new state and a nested change can be told by
    // comparing with `now`.
    activeInHierarchy_ = now;
    NoteStructureChange();
    Runtime& rt = Runtime::Get();
    for (auto& c : components_)
        if (!c->destroyed_) rt.SyncPhases(c.get());
    // Indexed because a callback may attach a component and so reallocate components_.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (rt.building()) {
                rt.QueueAwake(c);
                continue;
            }
            c->DoAwake();
            // DoAwake may disable the component or deactivate the object, so both are read after
            // it.
            if (c->enabled_ && activeInHierarchy_) c->DoEnable();
        } else {
            c->DoDisable();
            rt.StopRoutines(c);
        }
    }
    // A copy of the pointers, because a callback may add, reorder or move children; one that has
    // moved to another parent is skipped below.
    std::vector<GameObject*> children;
    for (auto& child : children_) children.push_back(child.get());
    for (GameObject* child : children)
        if (activeInHierarchy_ == now && child->parent_ == this) child->RefreshActive(now);
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    int current = GetSiblingIndex();
    if (current < 0) return;
    auto owned = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    NoteStructureChange();
    // The range is that of the list without this object. Moving A to 1 in [A, B, C] leaves [B, C]
    // and then gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    // A number past the end is clamped to the end by SetSiblingIndex.
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// The caller receives the only owner and must store it, or the subtree is deleted. scene_ is left
// alone, which SetParent relies on when it makes the object a root.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    int index = GetSiblingIndex();
    if (index < 0) throw std::logic_error("CUSTOM ERROR! '" + name_ + "' is missing from its parent");
    auto owned = std::move(siblings[index]);
    siblings.erase(siblings.begin() + index);
    parent_ = nullptr;
    transform_.ParentChanged();
    NoteStructureChange();
    return owned;
}

void GameObject::Adopt(std::unique_ptr<GameObject> child, int index) {
    child->NoteStructureChange();
    child->parent_ = this;
    child->transform_.ParentChanged();
    child->ForEachInTree([&](GameObject& o) { o.scene_ = scene_; });
    if (index < 0 || index > static_cast<int>(children_.size())) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || destroyPending_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Debug::LogError("SetParent: an object cannot become a child of its own descendant");
        return;
    }
    if (newParent && newParent->destroyPending_) {
        Debug::LogError("SetParent: '" + newParent->name_ + "' has been destroyed");
        return;
    }
    Runtime::Scope scope(Runtime::Get());
    // Read before Detach, while the old parent still counts: an object at world x 15 is set to 15
    // again under the new parent.
    Vector3 world = transform_.position();
    float worldRotation = transform_.eulerZ();
    std::unique_ptr<GameObject> owned = Detach();
    if (newParent) {
        newParent->Adopt(std::move(owned));
    } else {
        // A root stays in the scene it was in (a kept object stays kept).
        scene_->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        transform_.SetPosition(world);
        transform_.SetEulerZ(worldRotation);
    }
    // Comes last, so that callbacks find the new parent, scene and position already in place.
    RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

bool GameObject::Doomed() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->destroyRequested_) return true;
    return false;
}

// Starts at parent_, so an object is not its own child; SetParent tests that case separately.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Each level takes the first matching child that is not marked destroyed and does not go back: if
// two are named "Top" and only the second holds "Coins", "Top/Coins" gives null. An empty path
// gives this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : current->children_)
            if (!child->destroyPending_ && child->name_ == head) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& visit) {
    visit(*this);
    // The size is read again on each turn, so children appended by visit are walked too.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(visit);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // Cached matches would otherwise miss the new component.
    ForgetComponentTypes();
    // Set before NoteStructureChange, which counts layout nodes only.
    if (raw->takesPartInLayout()) layoutNode_ = true;
    NoteStructureChange();
    Runtime& rt = Runtime::Get();
    Runtime::Scope scope(rt);
    rt.Register(raw);
    if (activeInHierarchy_ && !destroyPending_) {
        if (rt.building()) {
            rt.QueueAwake(raw);
        } else {
            raw->DoAwake();
            if (raw->enabled_ && activeInHierarchy_) raw->DoEnable();
        }
    }
    return raw;
}

void GameObject::ReleaseDestroyed() {
    Runtime& rt = Runtime::Get();
    // Stable, so the live components keep their order, on which GetComponent's first match
    // depends: [A, dead, B] becomes [A, B, dead]. Bury takes over the dead ones, and the erase
    // removes the emptied slots.
    auto dead = std::stable_partition(components_.begin(), components_.end(),
                                      [](const std::unique_ptr<Component>& c) { return !c->destroyed_; });
    for (auto it = dead; it != components_.end(); ++it) rt.Bury(std::move(*it));
    components_.erase(dead, components_.end());
}

}  // namespace engine
