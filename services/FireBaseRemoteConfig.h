#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Shortly after start-up: gives the configuration service its defaults, fetches and activates,
// stores the main-banner switch and decides whether this build must or may be updated. Runs once
// per component; the component is kept across scene loads.
class FireBaseRemoteConfig : public engine::Component {
  public:
    static constexpr const char* VERSION_CONTROLS_KEY = "version_controls";
    static constexpr const char* VERSION_OPTIONAL_KEY = "android_optional";
    static constexpr const char* VERSION_FORCE_KEY = "android_force";
    static constexpr const char* VERSION_SPECIFIC_KEY = "android_specific";
    static constexpr const char* MAIN_BANNER = "main_banner";
    static constexpr const char* kDefaultVersion = "1.0.0";
    static constexpr double kStartDelaySeconds = 2;
    static constexpr double kWaitForSessionSeconds = 0.3;

    std::string base_url;
    std::string update_service;
    std::string adUnitId;

    // The default of "version_controls": every entry "1.0.0".
    static std::string DefaultVersionControls();

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine StartUp();
    engine::Routine SetData();
};
