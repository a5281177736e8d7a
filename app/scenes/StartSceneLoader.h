#pragma once

#include <string>

#include "engine/core/Component.h"

// Stand-in content of the start scene: a few frames in, loads the next scene asynchronously.
class StartSceneLoader : public engine::Component {
  public:
    int framesBeforeLoad = 3;
    std::string nextScene = "mainScene";

  protected:
    void Start() override;

  private:
    engine::Routine LoadAfterFrames();
};
