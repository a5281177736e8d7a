/*
 * Brings up the offer page and decides whether it may be seen. OpenOnce creates it, and Start sets
 * a time limit running beside the request for the banner address. The answer goes to OnOffer,
 * which takes the picture from the cache file or downloads it, and ends in ShowPage or
 * DestroyPage. Replies can arrive after the page is gone, so callbacks hold a Ref and destroying_
 * turns late work away.
 */
#include "store/BigOfferGuiController.h"

#include "backend/ServerApi.h"
#include "engine/core/FileInput.h"
#include "engine/core/FileOutput.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Bitmaps.h"
#include "foundations/LogManager.h"
#include "foundations/WebRequest.h"
#include "platform/Pictures.h"
#include "playfield/BoxManager.h"
#include "store/DiamondShopHudManager.h"
#include "store/DiamondShopManager.h"
#include "store/StoreManager.h"
#include "ui/EventHandleManager.h"

namespace {
bool openedThisRun = false;
// Clearing openedThisRun along with the hooks lets OpenOnce make a page again after a reset.
engine::StaticReset reset([] {
    BigOfferGuiController::ins = nullptr;
    BigOfferGuiController::fetch = nullptr;
    BigOfferGuiController::askOffer = nullptr;
    openedThisRun = false;
});

void Mouse(bool active) {
    if (EventHandleManager::ins) EventHandleManager::ins->activeMouse = active;
}

StoreManager* Store() {
    return StoreManager::ins;
}
}  // namespace

// Calls done with none at once when there is no WebRequest, so a caller must be ready for the
// answer before this returns. The body is read from key 1 of the reply; a reply lacking that key
// counts as a failure.
void BigOfferGuiController::DownloadPicture(const std::string& url,
                                            std::function<void(std::optional<std::string>)> done) {
    if (!WebRequest::ins) return done(std::nullopt);
    WebRequest::ins->Download(
        url, platform::Pictures::kMaxDownloadBytes, nullptr,
        [done](const ReplyMap& reply) {
            const auto body = reply.find(1);
            done(body == reply.end() ? std::nullopt : std::optional<std::string>(body->second));
        },
        kDownloadTimeoutSeconds);
}

BigOfferGuiController* BigOfferGuiController::OpenOnce(engine::GameObject& parent) {
    DiamondShopManager* shop = DiamondShopManager::ins;
    if (openedThisRun || !shop || !shop->bigOfferPrefab || !ServerApi::CheckInternetConnection())
        return nullptr;
    // Set only after the checks pass, so an attempt made offline or without a prefab does not use
    // up the run's one opening.
    openedThisRun = true;
    engine::GameObject* page = engine::GameObject::Instantiate(shop->bigOfferPrefab, &parent);
    page->SetAsLastSibling();
    return page->GetComponent<BigOfferGuiController>();
}

void BigOfferGuiController::Awake() {
    engine::ClaimNewestInstance(ins, this);
}

void BigOfferGuiController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Mouse input is on while the page is still invisible; a page destroyed before it shows therefore
// leaves the player with working input.
void BigOfferGuiController::Start() {
    StartCoroutine(TimeOut());
    Mouse(true);
    engine::Ref<BigOfferGuiController> self(this);
    auto answer = [self](std::optional<std::string> cover) {
        if (self) self->OnOffer(cover);
    };
    if (askOffer)
        askOffer(answer);
    else if (ServerApi::ins)
        StartCoroutine(ServerApi::ins->BigOfferList(answer));
    if (const DiamondShopManager* shop = DiamondShopManager::ins)
        for (size_t i = 0; i < shop->items.size(); ++i) {
            const std::string& type = shop->items[i].type;
            // Skipped packs still use up their index, so i remains the item's place in shop->items
            // for the packs that are shown.
            if (type != DiamondShopManager::kFestivalType && type != "7000diamonds")
                ShowPackTexts(offItems, diamondCount, price, shop->items[i], i);
        }
}

engine::Routine BigOfferGuiController::TimeOut() {
    co_await engine::WaitForSeconds(kTimeOutSeconds);
    // interactable doubles as the sign that ShowPage has run. The limit is shorter than the
    // download's own 15 s: a banner arriving after 8 s finds the page already destroyed and is
    // dropped.
    if (!canvasGroup || !canvasGroup->interactable) DestroyPage();
}

// A cached picture wins over the answer: cover is not looked at when the file can be read, so the
// page can show even if the request brought no address.
void BigOfferGuiController::OnOffer(const std::optional<std::string>& cover) {
    if (destroying_) return;
    const std::filesystem::path cache = platform::Pictures::DataFile(icon_name);
    std::string bytes, problem;
    const engine::FileInput::Outcome cached =
        engine::FileInput::Read(cache, platform::Pictures::kMaxDownloadBytes, bytes, problem);
    if (cached == engine::FileInput::Outcome::Read) {
        if (TakePicture(bytes)) return ShowPage();
        LogManager::Error("the cached offer picture does not decode");
        return DestroyPage();
    }
    if (!cover || !platform::Pictures::IsFetchable(*cover)) return DestroyPage();
    engine::Ref<BigOfferGuiController> self(this);
    (fetch ? fetch : Fetch(DownloadPicture))(*cover, [self, cache](std::optional<std::string> body) {
        if (!self || self->destroying_) return;
        std::string problem;
        // The order keeps undecodable bytes out of the cache, since Write runs only after
        // TakePicture succeeds. A failed write also ends the page, even though its picture was
        // decoded.
        if (!body || !self->TakePicture(*body) || !engine::FileOutput::Write(cache, *body, problem))
            return self->DestroyPage();
        self->ShowPage();
    });
}

// Also returns false when offerImg is missing. The pixels are stored under kBannerSprite and the
// sprite carries that same name, which ties the two together; the size comes from the decoded
// picture.
bool BigOfferGuiController::TakePicture(const std::string& bytes) {
    std::optional<platform::Picture> picture = platform::Pictures::Decode(bytes);
    if (!picture || !offerImg) return false;
    const int width = picture->width, height = picture->height;
    engine::Bitmaps::Set(kBannerSprite, width, height, std::move(picture->rgba));
    engine::Sprite sprite;
    sprite.name = kBannerSprite;
    sprite.size = {static_cast<float>(width), static_cast<float>(height)};
    offerImg->sprite = sprite;
    return true;
}

// Must run before the time limit ends, as setting interactable is what stops TimeOut from
// destroying the page. World input goes off here and comes back in CloseWindow.
void BigOfferGuiController::ShowPage() {
    Mouse(false);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
    }
    shown_ = true;
    if (DiamondShopManager::ins) DiamondShopManager::ins->bigOfferLoaded = true;
}

// The flag makes a second call harmless and is raised first, so a reply arriving before the object
// is really gone is ignored. Stopping the coroutines ends the pending TimeOut.
void BigOfferGuiController::DestroyPage() {
    if (destroying_) return;
    destroying_ = true;
    StopAllCoroutines();
    engine::GameObject::Destroy(&gameObject());
}

// Input is restored here because DestroyPage does not touch it.
void BigOfferGuiController::CloseWindow() {
    Mouse(true);
    if (BoxManager::ins) BoxManager::ins->PlayAnimaitionAndSoundAfterBonusBox();
    DestroyPage();
}

// This and the other pack buttons only pass the press on to StoreManager; without one, a press
// does nothing and the page stays open.
void BigOfferGuiController::Get30Diamond() {
    if (Store()) Store()->Get30Diamond();
}
void BigOfferGuiController::Get180Diamond() {
    if (Store()) Store()->Get180Diamond();
}
void BigOfferGuiController::Get420Diamond() {
    if (Store()) Store()->Get420Diamond();
}
void BigOfferGuiController::Get960Diamond() {
    if (Store()) Store()->Get960Diamond();
}
void BigOfferGuiController::Get2550Diamond() {
    if (Store()) Store()->Get2550Diamond();
}
void BigOfferGuiController::Get5700Diamond() {
    if (Store()) Store()->Get5700Diamond();
}
void BigOfferGuiController::GetOfferbutton() {
    if (Store()) Store()->GetSpecialOffer();
}

// The banner reads as kBannerSprite once TakePicture has succeeded, even if the page is not shown
// yet.
nlohmann::json BigOfferGuiController::DumpState() const {
    return {{"shown", shown_},
            {"interactable", canvasGroup ? static_cast<bool>(canvasGroup->interactable) : false},
            {"banner", offerImg && offerImg->sprite ? offerImg->sprite->name : ""}};
}
