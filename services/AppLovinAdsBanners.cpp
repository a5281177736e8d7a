/*
 * Manages three banner units: the HUD banner, the main-page banner and the DuriRar page banner.
 * InitializeBannerAds creates them and installs one shared listener, which records for each unit
 * whether it is loaded. A request sets a wish flag, waits for its unit's loaded flag and shows the
 * banner only if the wish still stands. The Destroy methods hide banners and withdraw wishes, so a
 * banner that loads late does not appear on a page the player has left.
 */
#include "engine/core/Debug.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/ServicesSettings.h"
#include "ui/HudEvenetHandler.h"

namespace {
platform::Ads& Sdk() {
    return platform::Ads::Current();
}

const ServicesSettings& Units() {
    return ServicesSettings::Current();
}

std::string RectText(const platform::AdRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}
}  // namespace

void AppLovinAds::InitializeBannerAds() {
    platform::Ads& sdk = Sdk();
    for (const std::string& unit :
         {Units().bannerAdUnitId, Units().bannerAdUnitIdMainPage, Units().bannerAdUnitIdDuriRarMainPage}) {
        sdk.CreateBanner(unit);
        sdk.SetBannerExtraParameter(unit, "adaptive_banner", "false");
    }
    engine::Ref<AppLovinAds> self(this);
    platform::Ads::Listener on;
    on.loaded = [self](const std::string& unit, const platform::AdInfo&) {
        LogManager::Log("Banner " + unit + " laid out at " + RectText(Sdk().GetBannerLayout(unit)));
        // One listener serves the three units, so the unit id decides which loaded flag changes.
        if (self) self->OnBannerLoaded(unit, true);
    };
    on.loadFailed = [self](const std::string& unit, const std::string& errorCode) {
        // A failed load clears the flag, and requests for that unit then wait until a later load
        // succeeds.
        if (self) self->OnBannerLoaded(unit, false);
        LogManager::Log("Banner ad failed to load with error code: " + errorCode);
    };
    on.clicked = [](const std::string&, const platform::AdInfo&) {
        LogManager::Log("Banner ad clicked");
        FirebaseAnalytics::LogEvent("ad_click");
    };
    on.revenuePaid = [self](const std::string& unit, const platform::AdInfo& info) {
        if (self) self->OnAdRevenuePaidEvent(unit, info, false);
    };
    sdk.SetListener(platform::Ads::Format::Banner, std::move(on));
}

void AppLovinAds::OnBannerLoaded(const std::string& unit, bool loaded) {
    // Separate tests instead of an else-if chain: if the settings give two placements the same id,
    // both flags follow the event.
    if (unit == Units().bannerAdUnitId) isBannerLoaded = loaded;
    if (unit == Units().bannerAdUnitIdMainPage) isBannerLoadedMainPage = loaded;
    if (unit == Units().bannerAdUnitIdDuriRarMainPage) isBannerLoadedDuriRarPage = loaded;
}

void AppLovinAds::HideRemoveBannerButton() {
    if (HudEvenetHandler::ins && HudEvenetHandler::ins->RemoveBannerAdButton)
        HudEvenetHandler::ins->RemoveBannerAdButton->SetActive(false);
}

void AppLovinAds::ShowRemoveBannerButton() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->EnableTheRemoveBannerButton(true);
}

bool AppLovinAds::TempHideBannerFor24Hours() {
    // Reads just the stored flag; the 24 hours are not measured here. A missing entry reads as -1
    // and means no removal.
    return UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::BannerUserTemporary), -1) == 1;
}

bool AppLovinAds::MainPageBannerBlocked() {
    // The main-page banner needs an explicit "true" or "True". A missing entry reads as "-1" and
    // blocks it, as does a BannerUser value of 0 or the temporary removal.
    const std::string mainBanner = UplayerPrefs::GetString(ToString(ENUM_prefsKeys::MainBanner), "-1");
    if (mainBanner != "true" && mainBanner != "True") return true;
    if (UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::BannerUser), -1) == 0) return true;
    return TempHideBannerFor24Hours();
}

engine::Routine AppLovinAds::RequestMainBanner() {
    showBanner = true;
    // The condition reads this object while the routine runs on the caller's component, so the
    // service has to outlive the wait.
    co_await engine::WaitUntil([this] { return isBannerLoaded; });
    // DestroyAllBanners may have run during the wait; without this second look the banner would
    // appear after being dismissed.
    if (!showBanner) co_return;
    Sdk().ShowBanner(Units().bannerAdUnitId);
    ShowRemoveBannerButton();
}

engine::Routine AppLovinAds::RequestMainPageBanner() {
    // Checked once, before the wait; a removal stored while the banner is still loading is not
    // noticed here.
    if (MainPageBannerBlocked()) co_return;
    showBannerMainPage = true;
    co_await engine::WaitUntil([this] { return isBannerLoadedMainPage; });
    if (!showBannerMainPage) co_return;
    Sdk().ShowBanner(Units().bannerAdUnitIdMainPage);
    ShowRemoveBannerButton();
}

engine::Routine AppLovinAds::RequestDuriRarPageBanner() {
    if (MainPageBannerBlocked()) co_return;
    // The same wish flag serves both page banners, so destroying either one also cancels a request
    // of the other that is still waiting.
    showBannerMainPage = true;
    co_await engine::WaitUntil([this] { return isBannerLoadedDuriRarPage; });
    if (!showBannerMainPage) co_return;
    Sdk().ShowBanner(Units().bannerAdUnitIdDuriRarMainPage);
    ShowRemoveBannerButton();
}

void AppLovinAds::DestroyAllBanners() {
    // Hiding alone would not stop a RequestMainBanner that is still waiting for its load; clearing
    // the wish does.
    showBanner = false;
    Sdk().HideBanner(Units().bannerAdUnitId);
    Sdk().HideBanner(Units().bannerAdUnitIdMainPage);
    HideRemoveBannerButton();
}

void AppLovinAds::DestroyMainPageBanner() {
    showBannerMainPage = false;
    // A std::exception from hiding is logged and goes no further, so the caller's own steps
    // continue. The button is then left as it was.
    try {
        Sdk().HideBanner(Units().bannerAdUnitIdMainPage);
        HideRemoveBannerButton();
    } catch (const std::exception& e) {
        LogManager::Error(std::string("DestroyMainPageBanner: ") + e.what());
    }
}

void AppLovinAds::DestroyDuriRarPageBanner() {
    showBannerMainPage = false;
    Sdk().HideBanner(Units().bannerAdUnitIdDuriRarMainPage);
    HideRemoveBannerButton();
}

platform::AdRect AppLovinAds::GetMainBannerLayout() const {
    for (const std::string& unit :
         {Units().bannerAdUnitId, Units().bannerAdUnitIdMainPage, Units().bannerAdUnitIdDuriRarMainPage}) {
        const platform::AdRect rect = Sdk().GetBannerLayout(unit);
        // A rectangle without a positive width and height counts as not laid out, and the next
        // unit is tried: HUD first, then main page, then DuriRar page.
        if (rect.width > 0 && rect.height > 0) return rect;
    }
    return {0, 0, 393, 50};
}
