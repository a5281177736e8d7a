#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The leaderboard page. So far the list area whose top offset the window hub records at start;
// the boards themselves come with the leaderboard screens.
class LeaderBoardHudManager : public engine::Component {
  public:
    static inline LeaderBoardHudManager* ins = nullptr;

    // An object with a rect transform; unset until the page is built.
    engine::Ref<engine::GameObject> leaderboardScrollView;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
