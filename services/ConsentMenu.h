#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ConsentMenu : public engine::Component {
  public:
    static inline engine::Ref<engine::GameObject> staticMenu;
};
