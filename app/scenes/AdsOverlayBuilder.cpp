/*
 * Builds one canvas that outlives scene loads, with a component on it that mirrors the state of
 * the local ads layer. Each Update finds the current layer, shows or hides the break page from the
 * break it reports, then brings the banner strips in line with its visible banners. The break's
 * text is checked every frame, while the strips are laid out again only when the layer, its banner
 * version or the screen size changes. The close button works the other way: it calls the layer
 * directly and leaves the page to follow at a later Update.
 */
#include "app/scenes/AdsOverlayBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "app/scenes/UiKit.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Ads.h"

namespace {

constexpr int kSortOrder = 950;
constexpr float kCanvasWidth = 1080;
constexpr engine::Color kDim{0.02f, 0.03f, 0.08f, 0.94f};
constexpr engine::Color kStrip{0.95f, 0.93f, 0.85f, 0.92f};
constexpr engine::Color kStripText{0.25f, 0.25f, 0.3f, 1};

// Assigns only on a difference, so a label that already shows the value is not written again each
// frame; a null label is skipped.
void SetText(engine::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

// Follows the stand-in network each frame: the break page while a full-screen ad runs, and one
// strip per banner on screen.
class SponsoredAdsView : public engine::Component {
  public:
    engine::GameObject* breakPage = nullptr;
    engine::Text* kind = nullptr;
    engine::Text* countdown = nullptr;
    engine::GameObject* banners = nullptr;

  protected:
    void Update() override {
        platform::LocalAds* ads = Local();
        ShowBreak(ads ? ads->Showing() : std::nullopt);
        ShowBanners(ads);
    }

  private:
    // The current ads layer when it is the local one; cast again only when another layer (at
    // another place, or of another type) is current.
    platform::LocalAds* Local() {
        platform::Ads* current = &platform::Ads::Current();
        // Dereferencing makes typeid report the dynamic type, so a layer of another type built at
        // the old one's address is still noticed.
        const std::type_info* type = &typeid(*current);
        if (current != seenAds_ || type != seenType_) {
            seenAds_ = current;
            seenType_ = type;
            localAds_ = dynamic_cast<platform::LocalAds*>(current);
        }
        return localAds_;
    }

    // The last lookup's result: localAds_ is null both before the first lookup and while the
    // current layer is not a local one.
    platform::Ads* seenAds_ = nullptr;
    const std::type_info* seenType_ = nullptr;
    platform::LocalAds* localAds_ = nullptr;

    void ShowBreak(const std::optional<platform::LocalAds::Break>& shown) {
        engine::SetShown(breakPage, shown.has_value());
        if (!shown) return;
        const bool rewarded = shown->format == platform::Ads::Format::Rewarded;
        // Rounds up: 4.2 seconds left reads 5 s, and 0 s appears only once no time is left.
        const int seconds = static_cast<int>(std::ceil(shown->secondsLeft));
        SetText(kind, rewarded ? "Watch to the end for your reward" : "A word from our sponsor");
        SetText(countdown,
                (rewarded ? "Reward in " : "Back to the game in ") + std::to_string(seconds) + " s");
    }

    // What the strips were last laid out from.
    struct StripsKey {
        // Kept for comparison only; without it, two layers with equal version numbers would look
        // the same and the old strips would stay.
        platform::LocalAds* ads;
        uint64_t banners;
        int screenWidth;
        int screenHeight;
        bool operator==(const StripsKey&) const = default;
    };
    std::optional<StripsKey> stripsKey_;

    void ShowBanners(platform::LocalAds* ads) {
        const StripsKey key{ads, ads ? ads->bannersVersion() : 0, engine::Screen::width,
                            engine::Screen::height};
        // The key is empty before the first call, so the first layout runs even when there is no
        // layer.
        if (stripsKey_ && *stripsKey_ == key) return;
        stripsKey_ = key;
        const auto visible =
            ads ? ads->VisibleBanners() : std::vector<std::pair<std::string, platform::AdRect>>{};
        // Only strips whose banner has gone are hidden: one still on screen stays shown, and is
        // not switched off and on again every frame.
        for (size_t i = 0; i < banners->childCount(); ++i) {
            engine::GameObject* strip = banners->GetChild(i);
            const bool shown = std::any_of(visible.begin(), visible.end(),
                                           [&](const auto& banner) { return banner.first == strip->name(); });
            if (!shown) engine::SetShown(strip, false);
        }
        const float scale = kCanvasWidth / platform::LocalAds::kScreenPoints;
        // The canvas is taken as 1080 wide with the screen's proportions: 540 by 960 gives a
        // height of 1920. A width of zero counts as 1 to avoid dividing by zero.
        const float canvasHeight = kCanvasWidth * static_cast<float>(engine::Screen::height) /
                                   static_cast<float>(std::max(engine::Screen::width, 1));
        for (const auto& [unit, rect] : visible) {
            // A strip carries its unit's name, which is how this lookup and the hiding loop above
            // find it again instead of building a second one.
            engine::GameObject* strip = banners->FindChild(unit);
            if (!strip) strip = BuildStrip(unit);
            auto* place = strip->GetComponent<engine::RectTransform>();
            place->SetSizeDelta({rect.width * scale, rect.height * scale});
            // Banner rectangles count y down from the top, but strips are anchored at the bottom
            // left, so the lower edge is flipped. With a scale of 2 and a height of 1920, y 900
            // and height 50 give 1920 - 1900 = 20.
            place->SetAnchoredPosition({rect.x * scale, canvasHeight - (rect.y + rect.height) * scale});
            engine::SetShown(strip, true);
        }
    }

    engine::GameObject* BuildStrip(const std::string& unit) {
        // A banner lets taps through: the pages beneath keep their controls.
        engine::Image* strip = uikit::Box(banners, unit, uikit::kBottomLeft, {0, 0}, {0, 0}, kStrip);
        strip->raycastTarget = false;
        engine::Text* label = uikit::Label(&strip->gameObject(), "Text", uikit::kCenter, {0, 0}, {900, 110},
                                           "Sponsored", 44, engine::TextAnchor::MiddleCenter, kStripText);
        label->rectTransform().StretchToParent();
        return &strip->gameObject();
    }
};

}  // namespace

void BuildAdsOverlay() {
    engine::GameObject* canvas = &uikit::Canvas("AdsCanvas", kSortOrder)->gameObject();
    engine::GameObject::DontDestroyOnLoad(canvas);
    auto* view = canvas->AddComponent<SponsoredAdsView>();
    view->banners = &uikit::Fill(canvas, "Banners")->gameObject();

    engine::Image* page = uikit::Box(canvas, "SponsoredBreak", uikit::kCenter, {0, 0}, {0, 0}, kDim);
    page->rectTransform().StretchToParent();
    view->breakPage = &page->gameObject();
    engine::GameObject* box =
        &uikit::Box(view->breakPage, "Box", uikit::kCenter, {0, 0}, {900, 760}, uikit::kPanel)->gameObject();
    uikit::TitleBar(box, 900, "Sponsored break");
    view->kind = uikit::Label(box, "Kind", uikit::kCenter, {0, 90}, {820, 120}, "", 44);
    view->countdown = uikit::Label(box, "Countdown", uikit::kCenter, {0, -40}, {820, 130}, "", 64);
    engine::Button* close =
        uikit::ButtonBox(box, "Close", uikit::kBottom, {0, 60}, {360, 120}, "Close", uikit::kClose);
    close->onClick.AddListener([] {
        // Looks the layer up at the click, since the current one may have changed after the page
        // was built; with a layer that is not local the click does nothing.
        if (auto* ads = dynamic_cast<platform::LocalAds*>(&platform::Ads::Current())) ads->CloseBreak();
    });
    view->breakPage->SetActive(false);
}
