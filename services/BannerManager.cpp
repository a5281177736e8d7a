/*
 * Chooses the banner for the current page and fits the camera and the HUD around it.
 * CheckForBanner takes the decision and records it in hudBannerRoom; Update compares the wanted
 * layout with the one in force and calls AdaptUIOnBannerLoad only when they differ. That method
 * drives FitCamera and Lift, which work from remembered values, so that repeated calls do not add
 * up. Layout calls made before Start has run return without effect.
 */
#include "services/BannerManager.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "platform/Ads.h"
#include "services/AppLovinAds.h"
#include "services/ServicesSettings.h"
#include "ui/OptimizationResolution.h"
#include "ui/TutorialManager.h"

namespace IAP {
namespace {
engine::StaticReset reset([] { BannerManager::ins = nullptr; });

// Holds what the cached on-screen answer depends on. The defaulted comparison covers each field,
// so a change in one of them forces a new lookup; the pointer tells two ad services apart even
// when their version counts agree.
struct OnScreenKey {
    const platform::Ads* ads;
    uint64_t banners;
    uint64_t settings;
    int screenWidth;
    int screenHeight;
    bool operator==(const OnScreenKey&) const = default;
};
// Empty until the first question, which therefore does a real lookup.
std::optional<OnScreenKey> onScreenKey;
bool onScreen = false;

// A key that was never stored reads as -1 and so counts as off; only 1 turns a flag on.
bool Flag(ENUM_prefsKeys key) {
    return UplayerPrefs::GetInt(ToString(key), -1) == 1;
}

// Without a tutorial manager the step is 0, which keeps the HUD banner waiting.
int TutorialStep() {
    return TutorialManager::ins ? TutorialManager::ins->GetCurrentTutorialId() : 0;
}

// Null both for a missing object and for one without a rectangle, so callers need a single test.
engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void BannerManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void BannerManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void BannerManager::Start() {
    SetFlags();
    // The camera is recorded before isInitialized lets the first layout through. Recorded later, a
    // banner's own shift could become the position that FitCamera returns to.
    if (const engine::Camera* camera = engine::Camera::main()) {
        startCameraPosition_ = camera->transform().position();
        normalCameraSize_ = camera->orthographicSize;
        cameraRecorded_ = true;
    }
    isInitialized = true;
    AdaptUIOnBannerLoad(false);
}

void BannerManager::Update() {
    if (!isInitialized) return;
    // Kept room counts even when no banner shows. A mini-game overrides both reasons, and the
    // layout returns by itself on the first frame after it ends.
    const bool wanted = !MiniGameManager::IsInMiniGame() && (hudBannerRoom || BannerOnScreen());
    if (wanted != laidOutWithBanner) AdaptUIOnBannerLoad(wanted);
}

void BannerManager::SetFlags() {
    bannerInMainPage = Flag(ENUM_prefsKeys::BannerMain);
    bannerInSubPage = Flag(ENUM_prefsKeys::BannerSub);
    bannerOfUser = Flag(ENUM_prefsKeys::BannerUser);
}

// Asked every frame: the layouts are looked up again only when the banners, the settings or
// the screen changed.
bool BannerManager::BannerOnScreen() {
    const platform::Ads& sdk = platform::Ads::Current();
    const OnScreenKey key{&sdk, sdk.bannersVersion(), ServicesSettings::Version(), engine::Screen::width,
                          engine::Screen::height};
    if (onScreenKey && *onScreenKey == key) return onScreen;
    const ServicesSettings& units = ServicesSettings::Current();
    onScreen = false;
    // Either of the two units is enough; a layout height above 0 counts as being on screen.
    for (const std::string* unit : {&units.bannerAdUnitId, &units.bannerAdUnitIdMainPage})
        if (sdk.GetBannerLayout(*unit).height > 0) onScreen = true;
    onScreenKey = key;
    return onScreen;
}

void BannerManager::CheckForBanner(bool isItSubPage, bool destroyBanner) {
    // The value 1 means the banner is removed for today. It holds back new requests below, while
    // banners of the other kind are still destroyed.
    const int temp = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::BannerUserTemporary), -1);
    AppLovinAds* ads = AppLovinAds::ins;
    if (destroyBanner) {
        LogManager::Log("Banner check: no banner on this page");
        if (ads) {
            ads->DestroyAllBanners();
            ads->DestroyMainPageBanner();
        }
        hudBannerRoom = false;
        AdaptUIOnBannerLoad(false);
        return;
    }
    // Each page kind needs its own flag: with only bannerInMainPage set, a sub page gives false
    // and falls through to the main-page banner.
    const bool pageAllows = (bannerInMainPage && !isItSubPage) || (bannerInSubPage && isItSubPage);
    // The comparison is strict: step 12 still waits and step 13 is the first to get the HUD
    // banner.
    if (pageAllows && bannerOfUser && TutorialStep() > kLastTutorialStepWithoutBanner) {
        LogManager::Log(std::string("Banner check: HUD banner") + (temp == 1 ? ", removed for today" : ""));
        if (ads) {
            if (temp != 1) StartCoroutine(ads->RequestMainBanner());
            ads->DestroyMainPageBanner();
        }
        // The room stays kept during a one-day removal, when no banner shows.
        hudBannerRoom = true;
        AdaptUIOnBannerLoad(true);
        return;
    }
    LogManager::Log("Banner check: main-page banner");
    if (ads) {
        ads->DestroyAllBanners();
        if (temp == 1)
            ads->DestroyMainPageBanner();
        else
            StartCoroutine(ads->RequestMainPageBanner());
    }
    hudBannerRoom = false;
    // The banner requested just above may not be laid out yet, so the present state is used;
    // Update makes room once it appears.
    AdaptUIOnBannerLoad(BannerOnScreen());
}

void BannerManager::DestroyBannerAfterPurchase() {
    // The flags are read again because later page checks use the members and not the preferences.
    SetFlags();
    CheckForBanner(false, true);
}

// The rescue game plays on the same camera and covers the HUD: it keeps the plain layout.
void BannerManager::AdaptUIOnBannerLoad(bool hasBanner) {
    if (!isInitialized) return;
    // Update applies the same mini-game condition. Were laidOutWithBanner to store the unmasked
    // request, the two would disagree and the layout would be redone on each frame of the
    // mini-game.
    hasBanner = hasBanner && !MiniGameManager::IsInMiniGame();
    const float pixels = hasBanner ? BannerHeightPixels() : 0;
    FitCamera(hasBanner, pixels);
    // The camera works in screen pixels but the HUD in canvas units: 150 pixels at a scale of 2
    // lift the controls by 75 units.
    Lift(pixels / CanvasScale());
    laidOutWithBanner = hasBanner;
    if (myOptRes) myOptRes->SetSliderCoinPlacemanet(0, 0);
}

// Screen pixels per canvas unit of the HUD's canvas.
float BannerManager::CanvasScale() const {
    engine::GameObject* canvas = layoutRect ? layoutRect->parent() : nullptr;
    const engine::RectTransform* rect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    // A missing or flat canvas gives a scale of 1, which also keeps the caller from dividing by
    // zero.
    if (!rect || rect->rect().height <= 0) return 1;
    return static_cast<float>(engine::Screen::height) / rect->rect().height;
}

float BannerManager::BannerHeightPixels() const {
    // Without the ads component the standard strip stands in. On a screen 1179 pixels wide, its 50
    // points become 50 * 1179 / 393 = 150 pixels.
    const platform::AdRect rect = AppLovinAds::ins ? AppLovinAds::ins->GetMainBannerLayout()
                                                   : platform::AdRect{0, 0, kScreenPoints, kBannerPoints};
    return rect.height * static_cast<float>(engine::Screen::width) / kScreenPoints;
}

// With a banner the camera widens and moves so that the playfield keeps its top edge under the
// top bar and ends the banner's height above the screen's bottom.
void BannerManager::FitCamera(bool hasBanner, float liftPixels) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The size goes back to its value without a banner before anything is widened; starting from
    // the current size would widen it further on each call. The recorded size serves when there is
    // no resolution helper or a mini-game runs.
    if (myOptRes && !MiniGameManager::IsInMiniGame()) {
        myOptRes->SetCameraorthographicSize();
        normalCameraSize_ = camera->orthographicSize;
    } else if (normalCameraSize_ > 0) {
        camera->orthographicSize = normalCameraSize_;
    }
    if (cameraRecorded_) camera->transform().SetPosition(startCameraPosition_);
    const auto height = static_cast<float>(engine::Screen::height);
    if (!hasBanner || height <= 0) return;
    float top = height;
    // The playfield's upper limit in pixels from the bottom of the screen: the bar's lower edge,
    // or the full height without a bar.
    if (engine::RectTransform* bar = RectOf(statisticTextParent)) top = std::min(height, bar->screenRect().y);
    // A strip that reaches the upper limit leaves no playfield, and the division below would give
    // an infinite or negative size.
    if (top - liftPixels <= 0) return;
    const float size = camera->orthographicSize;
    // The world span that filled the pixels from 0 to top must now fit between liftPixels and top.
    // With height 2000, top 1650, lift 150, size 5 and y 0, the size becomes 5.5 and y becomes
    // -0.325: world -5 then sits at pixel 150, and world 3.25 stays at pixel 1650.
    const float wider = size * top / (top - liftPixels);
    const engine::Vector3 at = camera->transform().position();
    const float bottom = at.y - size;
    camera->orthographicSize = wider;
    camera->transform().SetPosition({at.x, bottom + wider - 2 * wider * liftPixels / height, at.z});
}

// Moves by the change since the last lift, so that what others placed meanwhile keeps its place.
void BannerManager::Lift(float canvasUnits) {
    // Going from 0 to 75 units moves things by 75, a repeated 75 moves nothing, and 0 brings them
    // back by -75.
    const float delta = canvasUnits - bannerLift;
    bannerLift = canvasUnits;
    if (delta == 0) return;
    for (const engine::Ref<engine::GameObject>& button : buttomButtons)
        if (engine::RectTransform* rect = RectOf(button)) {
            const engine::Vector2 at = rect->anchoredPosition();
            rect->SetAnchoredPosition({at.x, at.y + delta});
        }
    if (engine::RectTransform* rect = RectOf(layoutRect)) {
        // Only the lower edge moves, so the layer shrinks from below while its top stays in place.
        const engine::Vector2 min = rect->offsetMin();
        rect->SetOffsetMin({min.x, min.y + delta});
    }
    for (const engine::Ref<engine::GameObject>& page : exceptionPages)
        if (engine::RectTransform* rect = RectOf(page)) {
            const engine::Vector2 min = rect->offsetMin();
            rect->SetOffsetMin({min.x, min.y - delta});
        }
}

nlohmann::json BannerManager::DumpState() const {
    const engine::Camera* camera = engine::Camera::main();
    return {{"bannerInMainPage", bannerInMainPage},
            {"bannerInSubPage", bannerInSubPage},
            {"bannerOfUser", bannerOfUser},
            {"isInitialized", isInitialized},
            {"hudBannerRoom", hudBannerRoom},
            {"laidOutWithBanner", laidOutWithBanner},
            {"bannerLift", bannerLift},
            {"bannerOnScreen", BannerOnScreen()},
            {"cameraSize", camera ? camera->orthographicSize : 0.f},
            {"cameraY", camera ? camera->transform().position().y : 0.f}};
}

}  // namespace IAP
