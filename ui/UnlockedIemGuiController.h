#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The feature-unlocked popup: fills its title, picture and buttons for the occasion, marks which
// HUD icon to reveal and which feature waits for its first-open explanation, and on close moves
// the tutorial on or restores its tabs. With 111 it re-reveals what the level has unlocked,
// without showing the window.
class UnlockedIemGuiController : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kLuckySpinStep = 19;
    static constexpr int kQuestStep = 29;
    static constexpr int kTimeWarpStep = 39;
    static constexpr int kBoosterStep = 40;
    static constexpr int kRestoreAll = 111;

    static inline UnlockedIemGuiController* ins = nullptr;

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    // The line under the picture: a tutorial popup's step text, otherwise kDefaultBody.
    engine::Ref<engine::Text> body;
    static constexpr const char* kDefaultBody = "Something new is ready.";
    engine::Ref<engine::Button> eventButton;
    engine::Ref<engine::Button> miniGameButton;
    engine::Sprite luckySpine;
    engine::Sprite boosterSpr;
    engine::Sprite eventIcon;
    engine::Sprite tournament;
    engine::Sprite duriRarMiniGame;
    std::vector<engine::Ref<engine::GameObject>> unlockTabs;
    engine::Sprite miniGameSprite;
    engine::Ref<engine::GameObject> MiniGameButton;
    bool isEvent = false;
    bool isMini = false;

    void SetGuiItem(int id);
    void SetEventGui();
    void SetMiniGameGui();
    void SetIdleMiniGameGui();
    void CloseWindow(bool flag);

    std::string StateName() const override { return "UnlockedIemGuiController"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void RestoreByLevel() const;
    void SetBody(const std::string& text) const;
    void SetStepBody(int id) const;
    void FillMiniGame(const std::string& text, const engine::Sprite& picture);
    void SetPicture(const engine::Sprite& picture) const;
    // The picture of the first image among the children of a tutorial element.
    void SetPictureOfElement(int element) const;
    void SetTitle(const std::string& text) const;
};
