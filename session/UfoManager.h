#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The UFO bonus's manager. Here only the tutorial's first UFO: it flies when the guide has
// announced it.
class UfoManager : public engine::Component {
  public:
    static inline UfoManager* ins = nullptr;

    // The flying UFO's template; none, and no UFO flies.
    engine::Prefab ufoPrefab;

    // The tutorial's first UFO.
    void StartGenerateHelicopter();
    // A UFO at the manager's place under the map; the first one plays its first-flight animation
    // (main race only).
    void InstantiateHelicopter(bool isfirst);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
