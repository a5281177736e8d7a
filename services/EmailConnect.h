#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

// Opens the mail app with a prepared feedback mail or recovery request, and the game's social
// page and privacy policy, through the device's links.
class EmailConnect : public engine::Component {
  public:
    static constexpr const char* kPrivacyPolicyPath = "/privacyPolicy";

    std::string email;
    std::string subject;
    std::string body;
    std::string instagram;

    void SendEmail();
    void SendRecoveryEmail(const std::string& address);
    void OpenInstagram();
    static void OpenPrivacyPolicy();
    // URL-escaped as a form value, every blank as "%20" (never "+").
    static std::string MyEscapeURL(std::string_view text);
    // The feedback mail's subject before escaping.
    static std::string FeedbackSubject();

  protected:
    void Start() override;
};
