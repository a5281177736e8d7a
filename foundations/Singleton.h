#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"

// The type's full name, as the object a singleton creates for itself is named.
std::string SingletonTypeName(const std::type_info& type);

// Base for components that must exist exactly once and survive scene loads. A T does its own
// creation work in OnSingletonAwake, which runs only for the registered instance (a losing copy
// may already be gone when Awake returns); a T that overrides OnDestroy calls the base's.
template <class T>
class Singleton : public engine::Component {
  public:
    // The registered T; else the first one found in the loaded scenes; else a new one on an
    // object of its own, kept across scene loads.
    static T* Instance();

  protected:
    void Awake() final;
    void OnDestroy() override;
    virtual void OnSingletonAwake() {}

  private:
    static T* Live();
    static void Register(T* component);

    static inline engine::Ref<T> _instance;
};

template <class T>
T* Singleton<T>::Live() {
    T* registered = _instance.get();
    return registered && !registered->destroyed() ? registered : nullptr;
}

template <class T>
void Singleton<T>::Register(T* component) {
    static engine::StaticReset reset([] { _instance = {}; });
    _instance = component;
}

template <class T>
T* Singleton<T>::Instance() {
    if (T* live = Live()) return live;
    if (T* found = engine::GameObject::FindObjectOfType<T>()) {
        Register(found);
        return found;
    }
    auto* object = engine::GameObject::Create(SingletonTypeName(typeid(T)) + " (Singleton)");
    T* created = object->AddComponent<T>();
    Register(created);
    engine::GameObject::DontDestroyOnLoad(object);
    return created;
}

template <class T>
void Singleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    T* live = Live();
    if (live && live != self) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Register(self);
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    OnSingletonAwake();
}

template <class T>
void Singleton<T>::OnDestroy() {
    if (_instance.get() == static_cast<T*>(this)) _instance = {};
}
