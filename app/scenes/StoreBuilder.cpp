/*
 * Builds the purchase side of the game in three separate steps: the services kept under a root
 * that the caller passes, the store sheet on its own kept canvas, and the main scene's membership
 * page with the grant owners. The sheet is driven by polling: StoreSheetView reads the local store
 * each frame and shows, fills or hides the sheet, while the Buy and Cancel buttons only call the
 * store. The membership page works through MemberShipGuiController, which gets its labels and
 * buttons here and receives the taps.
 */
#include "app/scenes/StoreBuilder.h"

#include <memory>
#include <string>

#include "app/scenes/UiKit.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Store.h"
#include "store/CarExhibitionHandler.h"
#include "store/IAPManager.h"
#include "store/MemberShipGuiController.h"
#include "store/MemberShipManager.h"
#include "store/PowerUpShopManager.h"
#include "store/StoreManager.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::GameObject;

// Above the splash canvas, which uses 100, so a waiting purchase is not hidden behind the splash
// page.
constexpr int kSheetSortOrder = 960;
constexpr engine::Color kDim{0.02f, 0.03f, 0.08f, 0.7f};
constexpr engine::Color kSheet{0.96f, 0.96f, 0.97f, 1};
constexpr engine::Color kSheetText{0.12f, 0.12f, 0.16f, 1};
constexpr engine::Color kBuy{0.1f, 0.55f, 0.3f, 1};
constexpr engine::Color kCancel{0.55f, 0.56f, 0.6f, 1};
constexpr engine::Color kGold{1, 0.82f, 0.3f, 1};

// Null when the installed store is of another kind; callers then leave the sheet hidden or ignore
// the tap.
platform::LocalStore* Local() {
    return dynamic_cast<platform::LocalStore*>(&platform::Store::Current());
}

// Runs every frame while the sheet shows, so it assigns only on a real change. A null label is
// skipped.
void SetText(engine::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

// Follows the stand-in store each frame: the sheet shows while a purchase waits for the buyer.
class StoreSheetView : public engine::Component {
  public:
    // Must be set before the first Update, which uses it without a check; the two labels below may
    // be null.
    GameObject* sheet = nullptr;
    engine::Text* title = nullptr;
    engine::Text* price = nullptr;

  protected:
    void Update() override {
        platform::LocalStore* store = Cached();
        // Points into the store's own record, so it is fetched anew on each call and not kept
        // between frames.
        const auto* showing = store && store->Showing() ? &*store->Showing() : nullptr;
        if (sheet->activeSelf() != (showing != nullptr)) sheet->SetActive(showing != nullptr);
        if (!showing) return;
        SetText(title, showing->title);
        SetText(price, showing->priceText);
    }

  private:
    // The cast of the current store, redone only when another store is installed: while the one
    // cast is still alive, no other can sit at its address.
    platform::LocalStore* Cached() {
        platform::Store* current = &platform::Store::Current();
        // Both tests are needed. If a store is destroyed and a new one lands at the same address,
        // the pointers match but kept_ has expired, so the cast is redone. The first call also
        // casts, since an empty weak pointer counts as expired. Being weak, kept_ does not prolong
        // the store's life.
        if (current != seen_ || kept_.expired()) {
            kept_ = platform::Store::Shared();
            seen_ = current;
            local_ = Local();
        }
        return local_;
    }

    std::weak_ptr<platform::Store> kept_;
    platform::Store* seen_ = nullptr;
    platform::LocalStore* local_ = nullptr;
};

// At x = -220 and 220, two buttons 380 wide span -410 to -30 and 30 to 410, leaving a gap of 60.
engine::Button* Action(GameObject* parent, const char* name, engine::Vector2 position, const char* caption,
                       engine::Color colour) {
    return uikit::ButtonBox(parent, name, uikit::kBottom, position, {380, 130}, caption, colour, 48);
}

void BuildMembershipPage(HudEvenetHandler& hub) {
    GameObject* window = hub.MemberWindow.get();
    if (!window) return;
    GameObject* box = uikit::TallPanel(*window, 960, 260, 0);
    // Without a window or a panel the page is left out, and the HUD manager's field is not
    // touched.
    if (!box) return;
    auto* page = window->AddComponent<MemberShipGuiController>();
    const char* perks[] = {"Planes fly 50% faster",
                           "2 more parking slots",
                           "2 more race signs",
                           "20 diamonds every day",
                           "Offline earnings for 24 hours, +20%",
                           "VIP delivery boxes"};
    // Rows are 90 high and 110 apart, so y runs 330, 220, 110, 0, -110, -220. The name's number
    // comes back out of y: at 110 it is (330 - 110) / 110 = 2, giving "Perk2". A change to the
    // start or the step must be made in that formula too.
    float y = 330;
    for (const char* perk : perks) {
        uikit::ShrinkToOneLine(
            uikit::Label(box, std::string("Perk") + std::to_string(static_cast<int>((330 - y) / 110)),
                         uikit::kCenter, {0, y}, {820, 90}, perk, 44, engine::TextAnchor::MiddleLeft, kGold),
            30);
        y -= 110;
    }
    page->subscribtionText = uikit::Label(box, "Price", uikit::kBottom, {0, 330}, {820, 90}, "", 52);
    uikit::Label(box, "Period", uikit::kBottom, {0, 270}, {820, 60}, "per week, renews until cancelled", 32);
    engine::Button* join = uikit::ButtonBox(box, "JoinButton", uikit::kBottom, {-150, 110}, {520, 140},
                                            MemberShipGuiController::kDefaultPrice, kBuy, 52);
    // The listeners hold a plain pointer to the page. It sits on the window that contains these
    // buttons, so removing the component alone would leave them with a dangling pointer.
    join->onClick.AddListener([page] { page->SignInButton(); });
    page->memberShipButton = join;
    engine::Button* info = uikit::ButtonBox(box, "InfoButton", uikit::kBottom, {300, 110}, {160, 140}, "?",
                                            uikit::kTitleBar, 60);
    info->onClick.AddListener([page] { page->OpenDescriptionPage(); });
    page->infoButton = &info->gameObject();

    // Added to the box after the perks and buttons, so it draws over them when opened.
    engine::Image* description =
        uikit::Box(box, "DescriptionPage", uikit::kCenter, {0, 0}, {900, 900}, uikit::kPanel);
    uikit::TitleBar(&description->gameObject(), 900, "How membership works", 48);
    uikit::Label(&description->gameObject(), "Body", uikit::kCenter, {0, 40}, {800, 620},
                 "Gold membership is a weekly subscription through the store. While it lasts your planes fly "
                 "faster, the hangar has two more slots and the race two more signs, offline earnings last a "
                 "whole day, and 20 diamonds arrive every day you play. Cancel any time in the store.",
                 38, engine::TextAnchor::UpperLeft);
    engine::Button* back = uikit::ButtonBox(&description->gameObject(), "Back", uikit::kBottom, {0, 60},
                                            {360, 120}, "Back", uikit::kButton);
    back->onClick.AddListener([page] { page->CloseDescriptionPage(); });
    page->descriptionPage = &description->gameObject();
    description->gameObject().SetActive(false);
    // The page works without this link; a scene with no HUD manager just skips it.
    if (auto* hud = GameObject::FindObjectOfType<GameHudManager>(true)) hud->memberShipGuiController = page;
}

}  // namespace

void AddPurchaseServices(GameObject& keptRoot) {
    auto* selector = GameObject::Create("StoreManager", &keptRoot)->AddComponent<StoreManager>();
    // Stored here, not run: the purchase manager comes into being when the selector calls this
    // with its Google Play object.
    selector->googlePlayObject = [](GameObject& object) { object.AddComponent<IAPManager>(); };
    GameObject::Create("MemberShipManager", &keptRoot)->AddComponent<MemberShipManager>();
}

void BuildStoreSheet() {
    GameObject* canvas = &uikit::Canvas("StoreCanvas", kSheetSortOrder)->gameObject();
    GameObject::DontDestroyOnLoad(canvas);
    // On the canvas and not on the sheet: a component on the hidden sheet would get no Update and
    // could never show it again.
    auto* view = canvas->AddComponent<StoreSheetView>();
    engine::Image* dim = uikit::Box(canvas, "StoreSheet", uikit::kCenter, {0, 0}, {0, 0}, kDim);
    // Replaces the zero size given above, so the dimming covers the whole canvas.
    dim->rectTransform().StretchToParent();
    view->sheet = &dim->gameObject();
    GameObject* box =
        &uikit::Box(view->sheet, "Box", uikit::kBottom, {0, 0}, {1080, 700}, kSheet)->gameObject();
    uikit::Label(box, "Store", uikit::kTop, {0, -60}, {980, 70}, "Hangar Store", 36,
                 engine::TextAnchor::MiddleCenter, kCancel);
    view->title = uikit::Label(box, "Title", uikit::kTop, {0, -170}, {980, 100}, "", 56,
                               engine::TextAnchor::MiddleCenter, kSheetText);
    view->price = uikit::Label(box, "Price", uikit::kTop, {0, -290}, {980, 110}, "", 72,
                               engine::TextAnchor::MiddleCenter, kSheetText);
    // Neither button hides the sheet. Each tells the store, and the view hides the sheet in its
    // next Update once nothing is waiting. The store is looked up at the tap, so one installed
    // later is still the one called.
    Action(box, "Cancel", {-220, 90}, "Cancel", kCancel)->onClick.AddListener([] {
        if (platform::LocalStore* store = Local()) store->Cancel();
    });
    Action(box, "Buy", {220, 90}, "Buy", kBuy)->onClick.AddListener([] {
        if (platform::LocalStore* store = Local()) store->Buy();
    });
    view->sheet->SetActive(false);
}

void BuildPurchasePages(GameObject& canvasRoot) {
    HudEvenetHandler* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    // Without the hub the grant owners are not created either. A missing member window, by
    // contrast, ends only BuildMembershipPage, and the owners still follow.
    if (!hub) return;
    BuildMembershipPage(*hub);
    // The grant owners wake with the scene, not with their windows: a purchase may arrive first.
    GameObject* owners = GameObject::Create("PurchaseGrants", &canvasRoot);
    owners->AddComponent<PowerShop::PowerUpShopManager>();
    owners->AddComponent<CarExhibition::CarExhibitionHandler>()->newCarPage = hub->unlockedCarPage;
}
