#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/UiEvent.h"
#include "minigames/quiz/LiveDemoContentSO.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

// The quiz's intro demo on its overlay above the screens: slides of a picture, figures walking in
// and a talk box; a tap once the figures have arrived moves on, the skip button ends it. Its end
// is stored for good, so it runs once.
class DemoManager : public engine::Component, public engine::StateSource {
  public:
    // The demos by index, loaded at creation from `demoAssets`.
    std::vector<std::string> demoAssets;
    std::vector<LiveDemoContentSO> demoLiveContent;
    engine::Ref<engine::CanvasGroup> demoLivePanel;
    engine::Ref<engine::GameObject> scenarioArea;
    engine::Ref<engine::Text> slideText;
    engine::Ref<engine::Image> slideImage, slideImage2;
    engine::Ref<engine::Button> nextButtonDemoLive, skipButtonDemoLive;
    double fadeDuration = 0.5;
    engine::UiEvent<int> OnDemoDeactivated;

    int currentIndex = 0;
    int selectedDemo = 0;
    std::string currentImageName;
    bool FromShowAnimateDemo = false;

    // Starts demo demoId; true when it did not start.
    bool ShowStory(int demoId);
    void HideLiveDemo();
    void SkipDuriRarScenario() { HideLiveDemo(); }
    void ButtonClick() {}
    // A tap: the next slide, or the end after the last, while the slide's figures have arrived.
    void Advance();

    std::string StateName() const override { return "DemoManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void ShowSlide();
    void ShowSlideContent();
    const LiveDemoContentSO* Demo() const;
    bool running_ = false;
    bool ended_ = false;
};
