#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The career page: the player's name above three tabs, statistics (level, income, coins earned,
// rank, the owned upgrades and the platform sign-in), glory (the rank medals) and settings (the
// sound and music switches). Every showing reads the statistics afresh.
class CareerHudManager : public engine::Component, public engine::StateSource {
  public:
    static inline CareerHudManager* ins = nullptr;
    static constexpr engine::Color kTabBack{88 / 255.f, 146 / 255.f, 237 / 255.f, 1};
    static constexpr engine::Color kTitleBack{24 / 255.f, 86 / 255.f, 170 / 255.f, 1};
    static constexpr const char* kSignedOutGoogle = "Save Progress";

    std::string shownName;

    // The profile block.
    engine::Ref<engine::Image> profile;
    engine::Ref<engine::Image> flag;
    engine::Ref<engine::Text> countryName;
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> userId;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> earningPerSec;
    engine::Ref<engine::Text> totalEarning;
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Text> lastDiscountText;
    engine::Ref<engine::Text> discountInfoText;
    engine::Ref<engine::Image> discountBack;
    engine::Ref<engine::Text> earningInfoText;
    engine::Ref<engine::Image> earningsBack;
    engine::Ref<engine::Image> StatsNavBackground;
    engine::Ref<engine::Image> GloryNavBackground;
    engine::Ref<engine::Image> SettingNavBackgorund;
    engine::Ref<engine::Image> statsBackTitle;
    engine::Ref<engine::Image> gloryBackTitle;
    engine::Ref<engine::Image> settingBackTitle;
    engine::Ref<engine::Text> stateTitle;
    engine::Ref<engine::Text> gloryTitle;
    engine::Ref<engine::Text> settingTitle;
    engine::Ref<engine::GameObject> stats;
    engine::Ref<engine::GameObject> glory;
    engine::Ref<engine::GameObject> setting;
    engine::Ref<engine::Animator> musicSlider;
    engine::Ref<engine::Animator> soundSlider;
    engine::Ref<engine::Text> googleButtonText;
    engine::Ref<engine::GameObject> GooglePlaySignIn;
    engine::Ref<engine::GameObject> GameCenterSignIn;
    engine::Ref<engine::Text> gameCenterButtonText;
    // The word of the discount text.
    std::string Type = "Cars";
    // The upgrade pictures by rung index.
    std::vector<std::string> discountSprite;
    std::vector<std::string> earningSprite;

    void ChangeUsername(const std::string& name);
    // The profile block from the player's picture and flag.
    void SetProfileImage();
    void SetProfileFlag();
    void SetCountryName();
    // A gallery choice: the block shows it, and the profile and the API take it.
    void ChangeProfilePicture(const std::string& picture, int id);
    void ChangeProfileFlag(const std::string& picture, int id);
    void UpdateStatsInfo();
    void OpenStats();
    void OpenGlory();
    void OpenSetting();
    void CloseAll();
    void ChangeSoundState();
    void ChangeMusicState();

    // The sign-in buttons' captions as the platform sign-ins write them while the page exists;
    // a page without the label takes nothing.
    static void WriteGoogleButtonText(const std::string& text);
    static void WriteGameCenterButtonText(const std::string& text);

    // "--" for no rank: none stored, or a place of 0 or below.
    static std::string RankShown(const std::string& stored);

    std::string StateName() const override { return "CareerHudManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void PaintTabs(engine::Image* background, engine::Image* title);
    void ShowUpgrades();
    void ShowSignIn();
};
