#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A rotor drawn as a flip-book: one child shows at a time and the next takes over each period.
class ChangeBladeScript : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> blades;
    int curIndex = 0;
    float startTime = 0;

  protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    void RotateBlade();

    // Which blade shows first is cosmetic: its own stream, never the game's.
    std::minstd_rand cosmetic_{0x51de};
};
