/*
 * Builds the settings of the outside services from a JSON table, testing each entry with a rule
 * for its kind. Current loads the table on first use and caches the result, Use replaces that
 * cache, and the class-level reset empties it. Read starts from the built-in values and overwrites
 * a field only with a fitting entry, so one bad entry does not spoil the rest; the ad units are
 * the exception, as they must also differ from each other.
 */
#include "services/ServicesSettings.h"

#include <cctype>
#include <optional>
#include <set>

#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Statics.h"
#include "progression/EmailHudManager.h"

namespace {
// Current hands out a reference into this object: Use changes what it shows, and a reset ends its
// life, so it should not be held across either.
std::optional<ServicesSettings> cached;
// Never reset: a version is not seen twice.
uint64_t version = 1;
engine::StaticReset reset([] {
    cached.reset();
    // The reset moves the version itself, because the later load in Current does not.
    ++version;
});

constexpr const char* kResource = "Settings/services";

void Unfit(const std::string& entry) {
    engine::Debug::LogWarning(std::string("Service settings: entry \"") + entry +
                              "\" is missing or unfit; the built-in one stays");
}

bool IsHost(const std::string& text) {
    for (const char* scheme : {"https://", "http://"}) {
        const std::string s(scheme);
        if (text.rfind(s, 0) != 0 || text.size() == s.size()) continue;
        const std::string rest = text.substr(s.size());
        // The cast matters here and in the checks below: std::isalnum is undefined for a negative
        // char, which a non-ASCII byte can be.
        for (char c : rest)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':'))
                return false;
        return true;
    }
    return false;
}

bool IsUnitId(const std::string& text) {
    if (text.empty() || text.size() > 128) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

bool IsStoreId(const std::string& text) {
    // Stricter than a unit id: a leading dot and any hyphen are refused.
    if (text.empty() || text.size() > 128 || text.front() == '.') return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
    return true;
}

bool IsAccount(const std::string& text) {
    return IsStoreId(text);
}

bool IsMailbox(const std::string& text) {
    return EmailHudManager::IsValidEmailAddress(text);
}

// An https address whose path holds only unreserved characters and "/": nothing in it can end
// the link or start another part of it.
bool IsPageLink(const std::string& text) {
    const std::string scheme = "https://";
    if (text.rfind(scheme, 0) != 0 || text.size() == scheme.size() || text.size() > 256) return false;
    const std::string rest = text.substr(scheme.size());
    const size_t slash = rest.find('/');
    if (!IsHost(scheme + rest.substr(0, slash))) return false;
    if (slash == std::string::npos) return true;
    for (char c : rest.substr(slash))
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' || c == '_' ||
              c == '~'))
            return false;
    return true;
}

bool IsKeyText(const std::string& text) {
    return !text.empty() && text.size() <= 256;
}

template <class Fit>
void Take(const nlohmann::json& table, const char* entry, std::string& field, Fit fit) {
    const auto it = table.find(entry);
    // The order of the tests matters: get throws on a value that is not a string, so is_string has
    // to come before the fit test.
    if (it == table.end() || !it->is_string() || !fit(it->get<std::string>())) {
        Unfit(entry);
        return;
    }
    field = it->get<std::string>();
}
}  // namespace

bool ServicesSettings::IsGuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // The dashes part the text into groups of 8, 4, 4, 4 and 12; upper-case digits are
        // refused.
        if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

ServicesSettings ServicesSettings::Read(const std::string& text) {
    ServicesSettings settings;
    const std::optional<nlohmann::json> table =
        engine::BoundedJson::Parse(text, "Service settings", engine::BoundedJson::kTable);
    if (!table || !table->is_object()) {
        engine::Debug::LogWarning("Service settings: not a JSON object; the built-in ones stay");
        return settings;
    }
    // The ad units go into a copy first, since whether they differ can be judged only when all
    // five are known.
    ServicesSettings read = settings;
    Take(*table, "adUnitIdReward", read.adUnitIdReward, IsUnitId);
    Take(*table, "bannerAdUnitId", read.bannerAdUnitId, IsUnitId);
    Take(*table, "bannerAdUnitIdMainPage", read.bannerAdUnitIdMainPage, IsUnitId);
    Take(*table, "bannerAdUnitIdDuriRarMainPage", read.bannerAdUnitIdDuriRarMainPage, IsUnitId);
    Take(*table, "interstitialadUni", read.interstitialadUni, IsUnitId);
    // The set drops duplicates, so a size below five means two units share an id. Built-in ids
    // kept for unfit entries count too: an entry that repeats one of them makes all five fall
    // back.
    const std::set<std::string> units = {read.adUnitIdReward, read.bannerAdUnitId,
                                         read.bannerAdUnitIdMainPage, read.bannerAdUnitIdDuriRarMainPage,
                                         read.interstitialadUni};
    if (units.size() != 5) {
        engine::Debug::LogWarning(
            "Service settings: the five ad units are not distinct; the built-in ones stay");
    } else {
        settings.adUnitIdReward = read.adUnitIdReward;
        settings.bannerAdUnitId = read.bannerAdUnitId;
        settings.bannerAdUnitIdMainPage = read.bannerAdUnitIdMainPage;
        settings.bannerAdUnitIdDuriRarMainPage = read.bannerAdUnitIdDuriRarMainPage;
        settings.interstitialadUni = read.interstitialadUni;
    }
    // From here on the entries stand alone and are written straight into the result.
    Take(*table, "adRevenueHost", settings.adRevenueHost, IsHost);
    Take(*table, "adRevenueKey", settings.adRevenueKey, IsGuid);
    Take(*table, "attributionDevKey", settings.attributionDevKey, IsKeyText);
    Take(*table, "attributionAppId", settings.attributionAppId, IsKeyText);
    Take(*table, "appPackageId", settings.appPackageId, IsStoreId);
    Take(*table, "firstCrossStoreId", settings.firstCrossStoreId, IsStoreId);
    Take(*table, "secondCrossStoreId", settings.secondCrossStoreId, IsStoreId);
    Take(*table, "feedbackEmail", settings.feedbackEmail, IsMailbox);
    Take(*table, "instagram", settings.instagram, IsAccount);
    Take(*table, "instagramLink", settings.instagramLink, IsPageLink);
    Take(*table, "webHost", settings.webHost, IsHost);
    return settings;
}

void ServicesSettings::Use(ServicesSettings settings) {
    cached = std::move(settings);
    // Moves even when the new settings equal the old ones.
    ++version;
}

uint64_t ServicesSettings::Version() {
    return version;
}

const ServicesSettings& ServicesSettings::Current() {
    if (!cached) {
        // Both outcomes fill the cache, so a missing table is logged once and not on every call.
        const std::optional<std::string> text = engine::Resources::LoadText(kResource);
        if (text) {
            cached = Read(*text);
        } else {
            engine::Debug::LogWarning("Service settings: no table; the built-in ones stay");
            cached = ServicesSettings{};
        }
    }
    return *cached;
}
