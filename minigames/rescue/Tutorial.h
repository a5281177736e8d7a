#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/StateDump.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class Exp;
class PopUps;
class Timer;

// The rescue game's own guide: a start tip at every level start, a four-step
// walk-through until it has been finished once, and one highlight for the first
// box of each kind. A guide on screen pauses the level.
class Tutorial : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kStartTip = 0;
    static constexpr int kTimerBox = 200;
    static constexpr int kTrapBox = 202;
    static constexpr int kBombBox = 204;
    static constexpr int kXpBox = 210;
    static constexpr int kXpTrapBox = 212;
    static constexpr double kShrinkSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.2;
    static constexpr double kTrapHideSeconds = 5;
    static constexpr float kCircleStartScale = 20;
    static constexpr float kFullScreenScale = 100;

    static inline Tutorial* instance = nullptr;
    static inline bool isInTutorial = false;

    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::GameObject> showTop;
    engine::Ref<engine::GameObject> talkBox;
    engine::Ref<engine::RectTransform> showCircle;
    engine::Ref<engine::RectTransform> showCircle2;
    engine::Ref<engine::RectTransform> talkCloud;
    engine::Ref<engine::Text> talkText;
    engine::Ref<engine::Image> talkImage;
    engine::Ref<engine::Button> clickButton;

    // True when the request is dropped: a guide is shown or the level is not
    // running.
    bool TutorialConditions(const std::vector<int>& ids, const std::vector<engine::GameObject*>& objects);
    // Draws one highlight step at a world position; its taps count only once the
    // circle has shrunk.
    void ShowTutorial(engine::Vector3 position, engine::Vector2 tScale, const std::string& tText,
                      bool fullScreenButton, bool hasSecondMask = false, engine::Vector3 secMaskPos = {},
                      engine::Vector2 tScale2 = {1, 1});
    void ShowStartTip();
    void HideTutorial();
    // `action` becomes the click button's only listener, run once on the next
    // tap.
    void ClickListener(std::function<void()> action);
    // The experience bar's news that experience was added: the walk-through's
    // merge steps.
    void XpAdded();

    // The guides shown so far, by id or walk-through step ("A" to "D"), for the
    // state dump.
    const std::vector<std::string>& Shown() const { return _shown; }
    const std::string& CurrentText() const { return _text; }

    std::string StateName() const override { return "Tutorial"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void StepA();
    void StepB();
    void StepC();
    void StepD();
    void BoxGuide(int id, engine::GameObject* box, const std::string& text);
    void TrapGuide(int id, engine::GameObject* box, const std::string& text);
    void FindParts();
    // Screen pixels of a world position, or of a canvas object's own position.
    engine::Vector3 ScreenOf(engine::Vector3 world) const;
    engine::Vector3 ScreenOf(const engine::GameObject& object, engine::Vector3 worldOffset) const;

    engine::Ref<Timer> _timer;
    engine::Ref<Exp> _exp;
    engine::Ref<PopUps> _popUps;
    std::function<void()> _onXp;
    std::vector<std::string> _shown;
    std::string _text;
};
