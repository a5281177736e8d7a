/*
 * Checks the typed address, starts the account recovery and builds the mail link that asks for it.
 * SendRecoveryEmail checks the field and starts the platform sign-in; SetEmailDetailsAndSend
 * checks the field again, gathers the player's ids, wraps them as JSON and hands an escaped mailto
 * link to the platform. ChangeUsernameButton reads the same input field, but as a name.
 */
#include "progression/EmailHudManager.h"

#include <cctype>
#include <cstdio>

#include "backend/GooglePlayServiceManager.h"
#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Links.h"
#include "progression/UsernameHudManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { EmailHudManager::ins = nullptr; });

constexpr const char* kOwnerIdKey = "ownerid";
constexpr std::string_view kLocalSpecials = "!#$%&'*+-/=?^_`{|}~";

// The cast comes first because isalnum is undefined for negative char values; the 0x80 bound keeps
// out letters a locale might add.
bool AsciiAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
}

// Dots may only separate non-empty runs, so ".a", "a." and "a..b" all fail. A domain takes
// letters, digits, dots and hyphens, while the local part also takes kLocalSpecials.
bool DotAtom(std::string_view part, bool domain) {
    if (part.empty() || part.front() == '.' || part.back() == '.') return false;
    if (part.find("..") != std::string_view::npos) return false;
    for (char c : part) {
        if (AsciiAlnum(c) || c == '.' || c == '-') continue;
        if (!domain && kLocalSpecials.find(c) != std::string_view::npos) continue;
        return false;
    }
    return true;
}

bool DomainLabels(std::string_view domain) {
    size_t start = 0;
    // The last label ends at size(), which moves start one past it and ends the loop.
    // "mail.example" (12 characters) gives "mail", start 5, then "example", start 13. With start
    // equal to size() the label is empty and fails.
    while (start <= domain.size()) {
        size_t dot = domain.find('.', start);
        if (dot == std::string_view::npos) dot = domain.size();
        const std::string_view label = domain.substr(start, dot - start);
        // 63 characters is the DNS limit for one label.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        start = dot + 1;
    }
    return true;
}
}  // namespace

void EmailHudManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void EmailHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// A missing field reads as empty, which fails the address check and makes ChangeUsernameButton do
// nothing.
std::string EmailHudManager::Field() const {
    return emailAddress ? emailAddress->text() : std::string();
}

void EmailHudManager::OnWindowShown() {
    Closeloading();
    if (!emailAddress) return;
    emailAddress->contentType = engine::ContentType::EmailAddress;
    emailAddress->characterLimit = characterLimit;
    emailAddress->SetText("");
}

// A name, an address: one "@" with a dotted domain after it, within the lengths mail takes.
bool EmailHudManager::IsValidEmailAddress(std::string_view address) {
    if (address.empty() || address.size() > static_cast<size_t>(kAddressLimit)) return false;
    const size_t at = address.find('@');
    // A second "@" is refused, so the split below has one possible place.
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (local.size() > kLocalPartLimit || !DotAtom(local, false)) return false;
    if (domain.find('.') == std::string_view::npos || !DotAtom(domain, true)) return false;
    return DomainLabels(domain);
}

// Only ever disables the button; a valid text does not enable it again, which is left to
// InteractableButton.
void EmailHudManager::CheckedInputText() {
    const std::string text = Field();
    isvalid = IsValidEmailAddress(text);
    if (!isvalid) NotInteractableButton();
}

void EmailHudManager::InteractableButton() {
    if (continueBtn) continueBtn->SetInteractable(true);
}

void EmailHudManager::NotInteractableButton() {
    if (continueBtn) continueBtn->SetInteractable(false);
}

void EmailHudManager::Closeloading() {
    if (loading) loading->SetActive(false);
}

void EmailHudManager::SendRecoveryEmail() {
    CheckedInputText();
    if (isvalid) {
        // Set before the connect call, so that a sign-in completing inside that call already finds
        // it.
        isRecoveryClicked = true;
        if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->OnConnectClick(true);
    }
    InteractableButton();
    isvalid = true;
}

std::string EmailHudManager::MyEscapeURL(std::string_view text) {
    std::string out;
    // A byte grows to three characters at most, so the output never has to reallocate.
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (AsciiAlnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else if (c == ' ') {
            // Form encoding writes "+", which a mail client would show as it stands.
            out += "%20";
        } else {
            // Holds "%", two hex digits and the terminating null. The unsigned byte keeps the
            // value at two digits: the UTF-8 bytes C3 A9 become "%C3%A9".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            out += hex;
        }
    }
    return out;
}

// Keys are written unescaped, so they must stay plain literals. The replace handler swaps invalid
// UTF-8 in a value for U+FFFD, where dump would otherwise throw.
std::string EmailHudManager::MailBody(const std::string& userId, const std::string& name,
                                      const std::string& nakamaId, const std::string& email) {
    auto member = [](const char* key, const std::string& value) {
        return std::string("    \"") + key +
               "\": " + nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    return "{\n" + member("userID", userId) + ",\n" + member("name", name) + ",\n" +
           member("nakamaId", nakamaId) + ",\n" + member("email", email) + "\n}";
}

// Subject and body are escaped so that an "&", "=" or line break in them cannot split the query.
// The recovery address goes in as it stands and must already fit a link.
std::string EmailHudManager::MailLink(const std::string& userId, const std::string& name,
                                      const std::string& ownerId, const std::string& email) const {
    return "mailto:" + recoveryAddress + "?subject=" + MyEscapeURL(kSubject) +
           "&body=" + MyEscapeURL(MailBody(userId, name, ownerId, email));
}

// Only a valid address is mailed: the mailbox cannot answer any other.
void EmailHudManager::SetEmailDetailsAndSend() {
    // Read afresh, since isvalid tells nothing about the text now in the field.
    const std::string email = Field();
    if (!IsValidEmailAddress(email)) {
        isvalid = false;
        NotInteractableButton();
        LogManager::Log("recovery mail: not sent, the address is not valid");
        return;
    }
    GooglePlayServiceManager* play = GooglePlayServiceManager::ins;
    const std::string userId = play ? play->PlayerId() : "";
    const std::string name = play ? play->PlayerName() : "";
    std::string ownerId = UplayerPrefs::GetString(kOwnerIdKey, "-1");
    // "-1" stands for no stored id; the mail then carries an empty string.
    if (ownerId == "-1") ownerId.clear();
    // Records that a mail was prepared; nothing here learns whether the player sent it.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::hasSentDataRecoveryRequest), 1);
    platform::Links::Current().Open(MailLink(userId, name, ownerId, email));
    ++mailsPrepared_;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseRecoveryRequestWindow();
}

void EmailHudManager::ChangeUsernameButton() {
    const std::string text = Field();
    if (text.empty()) return;
    // The name goes into the store and every leaderboard record: the name window's rule holds.
    if (!UsernameHudManager::IsValidName(text, kNameLimit)) {
        if (GameHudController::ins) GameHudController::ins->ShowMsg(kNameRule);
        return;
    }
    // Stays visible when this method returns; Closeloading hides it, at the latest on the next
    // OnWindowShown.
    if (loading) loading->SetActive(true);
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->ChangeUsername(text));
}

// mailsPrepared counts for this object only, while hasSentDataRecoveryRequest is read from the
// stored preference and can be 1 with a count of 0.
nlohmann::json EmailHudManager::DumpState() const {
    return {{"email", Field()},
            {"isvalid", isvalid},
            {"isRecoveryClicked", isRecoveryClicked},
            {"continueInteractable", continueBtn && continueBtn->interactable()},
            {"mailsPrepared", mailsPrepared_},
            {"hasSentDataRecoveryRequest",
             UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::hasSentDataRecoveryRequest), 0)}};
}
