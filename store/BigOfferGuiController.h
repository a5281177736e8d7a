#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The big-offer page: a downloaded banner, the diamond packs and the big-offer product's button.
// It starts invisible and shows itself once its banner is in; a page that could not show itself
// within 5 s, or whose banner cannot be had, is destroyed.
class BigOfferGuiController : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kBannerSprite = "big_offer_banner";
    static constexpr double kTimeOutSeconds = 5;
    static constexpr int kDownloadTimeoutSeconds = 15;

    // Fetches a picture: the body, or none on any failure. Unset: DownloadPicture.
    using Fetch =
        std::function<void(const std::string& url, std::function<void(std::optional<std::string>)>)>;
    static inline Fetch fetch;
    // The game's web requests: a GET of at most the picture size cap, with the download time-out.
    static void DownloadPicture(const std::string& url, std::function<void(std::optional<std::string>)> done);
    // Asks for the offer: the banner address, or none. Unset: the API client's offer request.
    using AskOffer = std::function<void(std::function<void(std::optional<std::string>)>)>;
    static inline AskOffer askOffer;

    static inline BigOfferGuiController* ins = nullptr;

    std::vector<engine::Ref<engine::GameObject>> offItems;
    std::vector<engine::Ref<engine::Text>> diamondCount;
    std::vector<engine::Ref<engine::Text>> price;
    engine::Ref<engine::Image> offerImg;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::string icon_name = "offer_icon.png";

    // Makes the page from the manager's template under `parent`, once per run and only online.
    static BigOfferGuiController* OpenOnce(engine::GameObject& parent);

    void Get30Diamond();
    void Get180Diamond();
    void Get420Diamond();
    void Get960Diamond();
    void Get2550Diamond();
    void Get5700Diamond();
    void GetOfferbutton();
    void CloseWindow();

    bool shown() const { return shown_; }
    std::string StateName() const override { return "BigOfferGuiController"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine TimeOut();
    void OnOffer(const std::optional<std::string>& cover);
    // Shows the picture; false when the bytes are no picture.
    bool TakePicture(const std::string& bytes);
    void ShowPage();
    void DestroyPage();

    bool shown_ = false;
    bool destroying_ = false;
};

// On the diamond shop window: each time it opens, the big-offer page is asked for.
class BigOfferOpener : public engine::Component {
  protected:
    void OnEnable() override {
        if (gameObject().activeInHierarchy()) BigOfferGuiController::OpenOnce(gameObject());
    }
};
