// The remove-banner button and its popup.
#include <chrono>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/Screen.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/Ads.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "services/FirebaseAnalytics.h"
#include "session/RewardBoxManager.h"
#include "store/IAPManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

// The default for flags never written. It differs from both 0 and 1, so a test against 0 also
// leaves out players who have no flag yet.
constexpr int kMissing = -1;
}  // namespace

// The window is a day long from its first call; a running removal (the flag 1, or never
// written) is left alone inside it.
void HudEvenetHandler::EnableTheRemoveBannerButton(bool ShowTheButton) {
    // The network date is preferred. The device clock stands in when there is no WebRequest, cut
    // to microseconds to match the NetworkDate type.
    const WebRequest::NetworkDate now =
        WebRequest::ins
            ? WebRequest::ins->currentDate()
            : std::chrono::time_point_cast<std::chrono::microseconds>(engine::DeviceClock::UtcNow());
    const std::optional<WebRequest::NetworkDate> windowStart =
        WebRequest::ParseIso8601(engine::Preferences::GetString(kLastRefreshTimeKey));
    // A start that is absent or cannot be parsed counts as expired. With a start at 10:00, a call
    // at 09:59 the next day is still inside the window, and one at 10:00 opens a new one.
    if (!windowStart || now - *windowStart >= std::chrono::hours(24)) {
        if (ShowTheButton) EnableTheRemoveButtonChecker();
        ResetBannerFlags();
        // The start moves only here, so calls inside the window do not lengthen it.
        engine::Preferences::SetString(kLastRefreshTimeKey, WebRequest::ToIso8601(now));
        return;
    }
    if (UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RemoveBannerAdButtonFlag), kMissing) != 0) return;
    if (ShowTheButton) EnableTheRemoveButtonChecker();
    ResetBannerFlags();
}

void HudEvenetHandler::ResetBannerFlags() {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::BannerUserTemporary), 0);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::RemoveBannerAdButtonFlag), 0);
}

// The button keeps the height it was given and stands at the banner's right edge.
void HudEvenetHandler::EnableTheRemoveButtonChecker() {
    engine::RectTransform* button =
        RemoveBannerAdButton ? RemoveBannerAdButton->GetComponent<engine::RectTransform>() : nullptr;
    if (!button) return;
    // The height is saved once, before the first positioning moves the button. A later call would
    // otherwise read the raised height and climb one unit each time: from 40 the button goes to 41
    // and stays there.
    if (!originalPositionSaved) {
        originalButtonY = button->anchoredPosition().y;
        originalPositionSaved = true;
    }
    PositionRemoveBannerButton();
    // Only the x worked out by PositionRemoveBannerButton is kept; the y goes back to the saved
    // height plus one.
    button->SetAnchoredPosition({button->anchoredPosition().x, originalButtonY + 1});
    RemoveBannerAdButton->SetActive(true);
}

// Puts the button's far corner on the banner's bottom right corner.
void HudEvenetHandler::PositionRemoveBannerButton() {
    // The caller must have checked RemoveBannerAdButton, since it is dereferenced here without a
    // test.
    engine::RectTransform* button = RemoveBannerAdButton->GetComponent<engine::RectTransform>();
    engine::RectTransform* parent = button ? button->parentRectTransform() : nullptr;
    if (!parent) return;
    const platform::AdRect banner =
        AppLovinAds::ins
            ? AppLovinAds::ins->GetMainBannerLayout()
            : platform::AdRect{0, 0, IAP::BannerManager::kScreenPoints, IAP::BannerManager::kBannerPoints};
    // The banner's layout is in points, so this ratio turns it into screen pixels.
    const float pixelsPerPoint =
        static_cast<float>(engine::Screen::width) / IAP::BannerManager::kScreenPoints;
    // The banner's y runs down from the top while the screen's runs up from the bottom, hence the
    // subtraction. On a screen 2400 high at 3 pixels per point, a banner at y 0 and 50 high has
    // its bottom edge at 2400 - 150 = 2250.
    const engine::Vector2 corner{
        (banner.x + banner.width) * pixelsPerPoint,
        static_cast<float>(engine::Screen::height) - (banner.y + banner.height) * pixelsPerPoint};
    const std::optional<engine::Vector2> local = parent->ScreenPointToLocalPoint(corner);
    if (!local) return;
    const engine::Rect area = parent->rect();
    // An anchored position is measured from the anchor, so the anchor's place in the parent is
    // worked out to be subtracted below.
    const engine::Vector2 anchor{area.x + button->anchorMin().x * area.width,
                                 area.y + button->anchorMin().y * area.height};
    // A button with no laid-out width yet falls back on its sizeDelta.
    const engine::Vector2 size = button->rect().width > 0
                                     ? engine::Vector2{button->rect().width, button->rect().height}
                                     : button->sizeDelta();
    // The pivot term moves the button back by the part of it that lies beyond the pivot. With
    // pivot 0.5 and width 100 it goes 50 to the left, which puts its right edge on the corner.
    button->SetAnchoredPosition({local->x - anchor.x - (1 - button->pivot().x) * size.x,
                                 local->y - anchor.y - (1 - button->pivot().y) * size.y});
}

void HudEvenetHandler::OpenBannerRemover() {
    Click();
    engine::SetShown(HideBannerAdPopUp, true);
    if (HideBannerAdPopUp) HideBannerAdPopUp->SetAsLastSibling();
}

void HudEvenetHandler::CloseBannerRemover() {
    Click();
    engine::SetShown(HideBannerAdPopUp, false);
}

void HudEvenetHandler::RemoveBannerAdByWatchVideo() {
    if (!AppLovinAds::ins) return;
    // The ad's answer can come after the hub is gone, so the callback holds a Ref and tests it
    // before touching any member.
    engine::Ref<HudEvenetHandler> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool rewarded) {
        // The result is logged before the test, so unrewarded views are recorded too.
        FirebaseAnalytics::LogEvent("Speed_booster_by_Ads", "Ads_Callback", rewarded ? "True" : "False");
        if (!rewarded || !self) return;
        engine::SetShown(self->HideBannerAdPopUp, false);
        self->RemoveBannerForOneDay();
        if (RewardBoxManager::ins) RewardBoxManager::ins->GiveRewardForRemoveBanner();
        FirebaseAnalytics::LogEvent("Remove_banner_by_video");
    });
}

void HudEvenetHandler::RemoveBannerForEver() {
    // No flag is set here: this only starts the purchase.
    if (IAPManager::Instance) IAPManager::Instance->Buy30Diamond();
}

void HudEvenetHandler::RemoveBannerForOneDay() {
    // The second flag, at 1, is what makes EnableTheRemoveBannerButton leave the removal alone
    // until its window runs out.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::BannerUserTemporary), 1);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::RemoveBannerAdButtonFlag), 1);
    // The banner check runs after both flags are stored, so it can see the removal.
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, true);
}
