#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Called by animations: hides a group of objects and later shows again the one that was visible.
class animationEventScript : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> obj;
    engine::Ref<engine::GameObject> activeOne;

    void CheckAtstart();
    void ActiveObject();
};
