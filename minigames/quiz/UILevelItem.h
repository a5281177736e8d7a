#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The view of one level button: its texts and the state objects the list switches on and off.
class UILevelItem : public engine::Component {
  public:
    engine::Ref<engine::Text> titleText, stateText, timerText, lockText, gemRewardText;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::GameObject> Completed, Locked, Timer, gemReward;

    engine::Image* BackgroundImage() const { return backgroundImage.get(); }

    void setData(const std::string& text);
    void setState(const std::string& text);
    void setTimer(const std::string& text);
    void setGemReward(const std::string& text);
    void resetState();
    void stateCompleted();
    void stateLocked(const std::string& text);
    void stateTimer();
    void enableGemReward();
};
