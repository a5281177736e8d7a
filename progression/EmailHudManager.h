#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

// The recovery request window: a player who lost an account enters an e-mail address and sends
// a prepared mail to the recovery mailbox.
class EmailHudManager : public engine::Component, public engine::StateSource {
  public:
    // The longest address mail servers take (RFC 5321), and the longest part before the "@".
    static constexpr int kAddressLimit = 254;
    static constexpr size_t kLocalPartLimit = 64;
    static constexpr const char* kSubject = "Do Not Edit this email. This is an automated message.";
    // A name typed here follows the name window's rule.
    static constexpr int kNameLimit = 15;
    static constexpr const char* kNameRule = "A name is 1 to 15 letters and digits.";
    static inline EmailHudManager* ins = nullptr;

    engine::Ref<engine::InputField> emailAddress;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::GameObject> loading;
    // An address is longer than a name: the field takes a whole one.
    int characterLimit = kAddressLimit;
    // Read and cleared by the account restore after the next platform sign-in.
    bool isRecoveryClicked = false;
    bool isvalid = true;
    // The recovery mailbox (configuration).
    std::string recoveryAddress;

    // Each showing: the busy indicator hidden, the field emptied for an address.
    void OnWindowShown();
    void SendRecoveryEmail();
    void SetEmailDetailsAndSend();
    void CheckedInputText();
    void InteractableButton();
    void NotInteractableButton();
    void Closeloading();
    void ChangeUsernameButton();

    // Form-style URL encoding with every space as "%20".
    static std::string MyEscapeURL(std::string_view text);
    static bool IsValidEmailAddress(std::string_view address);
    // The mail's JSON text; each value is a JSON string, escaped as JSON.
    static std::string MailBody(const std::string& userId, const std::string& name,
                                const std::string& nakamaId, const std::string& email);
    // The mail link; the game-server id is the player's public owner id, never the device id the
    // game signs in to the server with.
    std::string MailLink(const std::string& userId, const std::string& name, const std::string& ownerId,
                         const std::string& email) const;

    std::string StateName() const override { return "EmailHudManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::string Field() const;
    int mailsPrepared_ = 0;
};
