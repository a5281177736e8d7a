#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The rescue game's own guide. So far it answers whether a guide is on screen and takes the
// requests, showing none.
class Tutorial : public engine::Component {
  public:
    static inline Tutorial* instance = nullptr;
    static inline bool isInTutorial = false;

    // True when the request is dropped: a guide is shown or the level is not running.
    bool TutorialConditions(const std::vector<int>& ids, const std::vector<engine::GameObject*>& objects);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
