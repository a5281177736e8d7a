#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a GameObject and driven by the runtime's lifecycle:
// Awake (first activation), OnEnable, Start (before the first Update), Update, LateUpdate,
// OnDisable, OnDestroy, and the application's pause and quit signals.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, not destroyed and on an object that is active in the hierarchy. Kept as a flag,
    // refreshed by every change of those three.
    bool isActiveAndEnabled() const { return live_; }
    bool awoken() const { return awoken_; }
    bool destroyed() const { return destroyed_; }
    // Later-created components have higher numbers; the runtime calls them in this order.
    uint64_t creationOrder() const { return order_; }
    // Counts the components destroyed so far: a Ref to a component turns null only when it moves.
    static uint64_t destroyedCount() { return destroyedCount_; }

    // Runs the routine at once up to its first wait; refused (with a warning) when the
    // object is inactive. Routines end when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRunning(RoutineHandle handle) const;

    // Delayed calls by name, in scaled seconds. They survive deactivation, not destruction.
    void Invoke(const std::string& name, double delaySeconds, std::function<void()> call);
    void InvokeRepeating(const std::string& name, double delaySeconds, double rateSeconds,
                         std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults tell the runtime that the component has no such callback, so it stops
    // calling it; an override must not call them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A component with nothing to do each frame for a while leaves the Update pass (false) until
    // it has again (true): the runtime then skips it at no cost.
    void SetUpdating(bool updating);

    // True for components that take part in layout; their object's tree changes are counted
    // (GameObject::structureVersion).
    virtual bool takesPartInLayout() const { return false; }

    // Called each time isActiveAndEnabled turns.
    virtual void LiveChanged() {}

  public:
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class Runtime;

    void DoAwake();
    void DoEnable();
    void DoDisable();
    void DoStart();
    void DoDestroy();
    // Works the flag isActiveAndEnabled gives out again.
    void RefreshLive();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    bool tearingDown_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool live_ = false;
    // The runtime's phase lists this component is on.
    bool inStarts_ = false;
    bool inUpdates_ = false;
    bool inLateUpdates_ = false;
    uint64_t order_ = 0;
    static inline uint64_t destroyedCount_ = 0;
};

}  // namespace engine
