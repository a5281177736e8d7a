#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class GameObject;

// A template: fills a fresh object (components, children, values). Lifecycle calls of
// everything it builds run after it returns, as when a scene is loaded.
using Prefab = std::function<void(GameObject&)>;

class GameObject final : public Object {
  public:
    ~GameObject() override;

    // Creates an object under parent, or at the root of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Destroyed at the end of the frame (after delaySeconds of scaled time, when given);
    // asked for outside a frame, once the outermost engine call has returned.
    static void Destroy(GameObject* object, double delaySeconds = 0);
    static void Destroy(Component* component);
    // At once, callbacks included. Refs turn null now; the memory is kept until the end of the
    // frame, so whatever callback is running may still read the object.
    static void DestroyImmediate(GameObject* object);
    static void DontDestroyOnLoad(GameObject* object);

    // An active object by name or path ("Top/Coins" ends at any object whose parent is "Top";
    // "/Canvas/Top/Coins" must start at a root). Loaded scenes in order, parents first.
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;
    // A descendant by relative path ("Top/Coins"), active or not.
    GameObject* FindChild(std::string_view path) const;
    // "Canvas/Top/Coins"
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Counts components added to or destroyed on this object: a component found on it stays the
    // one GetComponent gives while the count stays the same.
    uint64_t componentsVersion() const { return componentsVersion_; }

    // Counts changes of the tree of layout nodes (objects with a component that takes part in
    // layout, such as a UI rectangle): their parents, sibling order, activation, components
    // added, destroyed, enabled or disabled. What layout derives from that tree (positions,
    // cached rectangles) stays valid while the count stays the same.
    static uint64_t structureVersion() { return structureVersion_; }
    bool layoutNode() const { return layoutNode_; }
    void NoteStructureChange() const {
        if (layoutNode_) ++structureVersion_;
    }

    // Pre-order walk over this object and its descendants.
    void ForEachInTree(const std::function<void(GameObject&)>& visit);

  private:
    friend class Runtime;
    friend class Scene;
    friend class Component;

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    // The live components that are a T, as T pointers, in the order they were added. Kept per
    // type until a component is added or destroyed, so a look-up is a short scan of type keys.
    template <class T>
    const std::vector<void*>& Matches() const;
    void ForgetComponentTypes() const {
        typeCache_.clear();
        ++componentsVersion_;
    }
    void RefreshActive(bool parentActive);
    // A destroy of this object or of an ancestor has been asked for and not yet carried out.
    bool Doomed() const;
    void ReleaseDestroyed();
    std::unique_ptr<GameObject> Detach();
    void Adopt(std::unique_ptr<GameObject> child, int index = -1);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroyRequested_ = false;
    bool layoutNode_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct TypeMatches {
        const std::type_info* type;
        std::vector<void*> matches;
    };
    mutable std::vector<TypeMatches> typeCache_;
    mutable uint64_t componentsVersion_ = 1;
    static inline uint64_t structureVersion_ = 1;
};

// Every object of every loaded scene, including the kept ones.
void ForEachLoadedObject(const std::function<void(GameObject&)>& visit);

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
}

template <class T>
const std::vector<void*>& GameObject::Matches() const {
    const std::type_info* type = &typeid(T);
    for (const TypeMatches& entry : typeCache_)
        if (entry.type == type) return entry.matches;
    std::vector<void*> matches;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) matches.push_back(t);
    typeCache_.push_back({type, std::move(matches)});
    return typeCache_.back().matches;
}

template <class T>
T* GameObject::GetComponent() const {
    const std::vector<void*>& matches = Matches<T>();
    return matches.empty() ? nullptr : static_cast<T*>(matches.front());
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    const std::vector<void*>& matches = Matches<T>();
    std::vector<T*> out;
    out.reserve(matches.size());
    for (void* t : matches) out.push_back(static_cast<T*>(t));
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachLoadedObject([&](GameObject& o) {
        if (found || o.destroyPending_ || (!includeInactive && !o.activeInHierarchy_)) return;
        found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachLoadedObject([&](GameObject& o) {
        if (o.destroyPending_ || (!includeInactive && !o.activeInHierarchy_)) return;
        for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace engine
