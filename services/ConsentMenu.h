#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The privacy-consent page. Other parts wait while `staticMenu` is shown.
class ConsentMenu : public engine::Component {
  public:
    static constexpr const char* kPrivacyPolicyKey = "PrivacyPolicy";

    // The menu of the latest ConsentMenu created.
    static inline engine::Ref<engine::GameObject> staticMenu;
    // Opens the privacy policy; the mail and links component sets it when it exists.
    static inline std::function<void()> openPrivacyPolicy;

    ConsentMenu() = default;
    // The page as the builder sets it, before the component wakes.
    explicit ConsentMenu(engine::GameObject* page) : menu(page) {}

    engine::Ref<engine::GameObject> menu;

    // Stores the consent in the plain preferences and hides the page.
    void ConsentBtn();
    void PrivacyPolicyBtn();
    static bool Consented();

  protected:
    void Awake() override;
};
