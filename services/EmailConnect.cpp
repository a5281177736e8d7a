/*
 * Builds mailto links and page links from the service settings and hands them to the platform's
 * link opener. Start prepares the address and an already escaped subject and body, and SendEmail
 * only joins those fields, so Start has to run first. The recovery mail, the social page and the
 * privacy policy use none of the prepared fields.
 */
#include "services/EmailConnect.h"

#include "platform/DeviceInfo.h"
#include "platform/Links.h"
#include "playfield/CarRepository.h"
#include "progression/EmailHudManager.h"
#include "services/ServicesSettings.h"
#include "session/LevelManager.h"

std::string EmailConnect::MyEscapeURL(std::string_view text) {
    return EmailHudManager::MyEscapeURL(text);
}

std::string EmailConnect::FeedbackSubject() {
    const platform::DeviceInfo::Description device = platform::DeviceInfo::Describe();
    // Level 0 stands in while no LevelManager exists, so the subject can be built in a scene
    // without a session.
    const int level = LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
    return "Feedback from vorlith , Device Model : " + device.model + " , " +
           "Device Os : " + device.operatingSystem + " , User Level : " + std::to_string(level) + " , " +
           "LastPlane : " + std::to_string(CarRepository::lastFreeCar);
}

void EmailConnect::Start() {
    const ServicesSettings& settings = ServicesSettings::Current();
    email = settings.feedbackEmail;
    // Escaped here because the raw subject holds blanks, commas and colons; SendEmail adds the
    // result to the link unchanged, so escaping it there again would turn "%20" into "%2520".
    subject = MyEscapeURL(FeedbackSubject());
    body = MyEscapeURL("");
    instagram = settings.instagram;
}

void EmailConnect::SendEmail() {
    platform::Links::Current().Open("mailto:" + email + "?subject=" + subject + "&body=" + body);
}

// The address comes from the control, which carries the maker's recovery mailbox.
void EmailConnect::SendRecoveryEmail(const std::string& address) {
    // An address that fails the check ends the call with no mail app opened and no message.
    if (!EmailHudManager::IsValidEmailAddress(address)) return;
    platform::Links::Current().Open("mailto:" + address + "?subject=" + MyEscapeURL("Recovery email") +
                                    "&body=" + MyEscapeURL("Please send me a recovery email"));
}

void EmailConnect::OpenInstagram() {
    platform::Links::Current().Open(ServicesSettings::Current().instagramLink);
}

void EmailConnect::OpenPrivacyPolicy() {
    // The path brings its own leading slash, so the configured host is expected without a trailing
    // one.
    platform::Links::Current().Open(ServicesSettings::Current().webHost + kPrivacyPolicyPath);
}
