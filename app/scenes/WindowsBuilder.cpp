/*
 * Builds the canvas's windows, sounds, collect effects and helper managers in code and stores the
 * results in the hub's fields. BuildWindows drives it: services, audio and effects come first,
 * then the hub and two page layers, then the windows, which are parented to a layer or to the
 * canvas itself. Window makes the common dimmed panel and leaves it hidden; its buttons call back
 * into the hub or a manager when clicked. Child names double as lookup paths, and the order of
 * creation sets what stands over what, so both matter when editing.
 */
#include "app/scenes/WindowsBuilder.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "app/scenes/GoldLaddersBuilder.h"
#include "app/scenes/ProgressPagesBuilder.h"
#include "app/scenes/UiKit.h"
#include "backend/AskForRecovery.h"
#include "backend/GameCenterGuiController.h"
#include "backend/GooglePlayGuiController.h"
#include "backend/RestoreGameDataManager.h"
#include "backend/RestoreWithAccountGuiController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FitInParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/BannerManager.h"
#include "services/CrossSellingManager.h"
#include "services/ForceUpdateController.h"
#include "services/RateUsManager.h"
#include "session/SpeedBoosterButtonGui.h"
#include "session/SpeedBoosterGuiManager.h"
#include "session/SpeedBoosterManager.h"
#include "store/StoreManager.h"
#include "ui/BlockerManager.h"
#include "ui/ClickSoundFxController.h"
#include "ui/CollectCoins.h"
#include "ui/CollectDiamonds.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/DropToRaceFxController.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/LevelUpSoundFxController.h"
#include "ui/MergeSoundFxController.h"
#include "ui/MobileEventController.h"
#include "ui/ParticleManager.h"
#include "ui/ShopingSoundFxController.h"
#include "ui/SoundManager.h"
#include "ui/TouchController.h"

namespace {

using engine::GameObject;
using Action = std::function<void()>;

constexpr engine::Color kClose = uikit::kClose;
constexpr engine::Color kDiamond{0.45f, 0.85f, 1, 1};
constexpr engine::Color kNitro{0.3f, 0.8f, 1, 1};
constexpr float kMusicSeconds = 24;

// The caption is also the name of the button's object, so lookups such as "Box/SignButton" or
// "Box/OK" depend on it. Changing a caption here means changing those paths too. The exact text
// "Close" has a meaning of its own in Window.
struct ButtonSpec {
    const char* caption;
    Action action;
};

// Handlers call this at the moment of the click instead of capturing a hub pointer, so a button
// may be built before the hub exists, as the speed booster button is. They use the result without
// a test, so the hub must be alive by the time a click arrives.
HudEvenetHandler* Hub() {
    return HudEvenetHandler::ins;
}

// The listener keeps its own copy of the action, so the caller's may go away. An empty action
// would throw std::bad_function_call at the click, so pass something callable.
void OnClick(engine::Button* button, Action action) {
    button->onClick.AddListener([action = std::move(action)] { action(); });
}

// A dimmed full-screen panel with a centred box, its title, body and a row of buttons; hidden.
GameObject* Window(GameObject* parent, const std::string& name, const std::string& title,
                   const std::string& body, std::initializer_list<ButtonSpec> buttons,
                   engine::Vector2 size = {900, 1100}) {
    // The tree made here is window, then "Box", then the title parts, "Body" and the buttons.
    // Later code finds its pieces by those paths. The shade starts with no size and gets its
    // extent from being stretched over the parent.
    engine::Image* dim = uikit::Box(parent, name, uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    dim->rectTransform().StretchToParent();
    GameObject* window = &dim->gameObject();
    engine::Image* box = uikit::Box(window, "Box", uikit::kCenter, {0, 0}, size, uikit::kPanel);
    GameObject* content = &box->gameObject();
    uikit::TitleBar(content, size.x, title);
    // For the default 900 by 1100 box the text area is 800 by 680 around y 60. It spans -280 to
    // 400 in a box spanning -550 to 550, which leaves 150 units above for the title and 270 below
    // for the button row.
    uikit::Label(content, "Body", uikit::kCenter, {0, 60}, {size.x - 100, size.y - 420}, body, 42);
    // A "Close" is the title bar's close control; the other buttons stand in a row at the bottom.
    size_t rowCount = 0;
    // The conversion to std::string compares the characters; two plain char pointers would be
    // compared by address. Each true result adds one to the count.
    for (const ButtonSpec& entry : buttons) rowCount += std::string(entry.caption) != "Close";
    // Dividing by the count plus one spaces the buttons evenly and keeps the divisor above zero
    // when there are none. With two buttons on a 900 box the step is 300, so x starts at -450 and
    // the buttons land at -150 and 150; a single button gets a step of 450 and lands at 0.
    const float step = size.x / static_cast<float>(rowCount + 1);
    float x = -size.x / 2;
    for (const ButtonSpec& entry : buttons) {
        if (std::string(entry.caption) == "Close") {
            OnClick(uikit::CloseControl(content), entry.action);
            continue;
        }
        x += step;
        // A button is 20 units narrower than the step, so neighbours keep a gap, and is capped at
        // 360. Two on a 900 box are 280 wide; a lone one would get 430 and is cut to 360.
        OnClick(uikit::ButtonBox(content, entry.caption, uikit::kBottom, {x, 60},
                                 {std::min(step - 20, 360.0f), 120}, entry.caption),
                entry.action);
    }
    window->SetActive(false);
    return window;
}

// Windows of features the game does not have yet: each says so above its buttons.
constexpr const char* kNotBuiltWindows[] = {"RewardBoxPage", "LuckySpinWindow", "BoostsWindow"};

// Looks the windows up by name, so it has to run after they are built. A name that a layer does
// not hold is skipped, which lets one table serve both layers; the three listed windows stand on
// the full layer, so the pass over the half layer changes nothing.
void MarkNotBuilt(GameObject& layer) {
    for (const char* name : kNotBuiltWindows)
        if (GameObject* box = layer.FindChild(std::string(name) + "/Box"))
            uikit::NotBuiltNote(box, engine::RectTransform::Require(*box).sizeDelta().x);
}

GameObject* Layer(GameObject& canvas, const std::string& name) {
    return &uikit::Fill(&canvas, name)->gameObject();
}

// The scene's instance when another builder made one already, else a new one on its own object.
template <class T>
T* Single(const std::string& name, GameObject* parent = nullptr) {
    // When an instance is found, the name and parent arguments are ignored and the object stays
    // where it is. Callers therefore can't count on the result standing under the parent they
    // passed.
    if (T* existing = GameObject::FindObjectOfType<T>(true)) return existing;
    return GameObject::Create(name, parent)->AddComponent<T>();
}

template <class T>
T* WithSource(const std::string& name, GameObject* parent) {
    // An existing instance is returned as it is, with no source added to it. For a new one the
    // audio source goes on the object before T does, and playOnAwake is off so that creating it
    // makes no sound.
    if (T* existing = GameObject::FindObjectOfType<T>(true)) return existing;
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<engine::AudioSource>()->playOnAwake = false;
    return object->AddComponent<T>();
}

// Clips are described by a length, a frequency and a waveform instead of a sound file. The result
// is shared, so a controller that stores it keeps the clip alive.
std::shared_ptr<engine::AudioClip> Tone(const char* name, float seconds, float hz,
                                        engine::Waveform wave = engine::Waveform::Sine) {
    return engine::AudioClip::Create(name, seconds, hz, wave);
}

void BuildAudio(GameObject& root) {
    GameObject* audio = GameObject::Create("Audio", &root);
    auto* sound = Single<SoundManager>("SoundManager", audio);
    // The music source is made anew even when Single returned an existing SoundManager, and it
    // then replaces the source that manager had.
    auto* music = GameObject::Create("Music", audio)->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->volume = 0.35f;
    sound->backgroundMusicSource = music;
    // The order counts for code that picks a track by its index: 0 is the normal track and 1 the
    // booster track. Both last kMusicSeconds, after which the looping source starts the clip over.
    sound->backgroundMusicArray = {Tone("music_normal", kMusicSeconds, 196, engine::Waveform::Triangle),
                                   Tone("music_booster", kMusicSeconds, 262, engine::Waveform::Triangle)};
    WithSource<ClickSoundFxController>("ClickFx", audio)->clickFx =
        Tone("click", 0.06f, 1320, engine::Waveform::Square);
    WithSource<ShopingSoundFxController>("ShopingFx", audio)->shopingFx = Tone("purchase", 0.35f, 988);
    // This controller's field is called shopingFx as well, but it takes the level-up tone.
    WithSource<LevelUpSoundFxController>("LevelUpFx", audio)->shopingFx = Tone("level_up", 0.6f, 784);
    // The merge and drop controllers come from Single, not WithSource, so no audio source is put
    // on their objects here.
    auto* merge = Single<MergeSoundFxController>("MergeFx", audio);
    merge->mergeSameFx = Tone("merge_same", 0.25f, 660);
    merge->mergeOtherFx = Tone("merge_swap", 0.2f, 440, engine::Waveform::Sawtooth);
    auto* drop = Single<DropToRaceFxController>("DropToRaceFx", audio);
    drop->dropRaceFx = Tone("drop_race", 0.3f, 330, engine::Waveform::Sawtooth);
    drop->dropRaceFastFx = Tone("drop_race_fast", 0.3f, 520, engine::Waveform::Sawtooth);
}

void BuildEffects(GameObject& root) {
    auto* particles = Single<ParticleManager>("ParticleManager", &root);
    particles->collectParent = &uikit::Fill(&root, "CollectParent")->gameObject();
    // The particle is a function that dresses an object handed to it, in the way a prefab would be
    // copied; whoever calls it creates the object. The icon ignores raycasts so that a coin in
    // flight doesn't take a tap meant for the control under it.
    particles->coinParticle = [](GameObject& coin) {
        coin.SetName("CollectCoin");
        uikit::Box(&coin, "Icon", uikit::kCenter, {0, 0}, {60, 60}, engine::Color::White(), "coin")
            ->raycastTarget = false;
        coin.AddComponent<CollectCoins>()->speed = 0.15f;
    };
    particles->diamondCollectParticle = [](GameObject& effect) {
        effect.SetName("DiamondCollect");
        auto* fly = effect.AddComponent<CollectDiamonds>();
        fly->speed = 4;
        // Lays nine diamonds on a 3 by 3 grid centred on the effect, row by row. The remainder
        // gives the column and the quotient the row, each shifted to -1, 0 or 1 and spread by 70:
        // i = 0 lands at (-70, -70), i = 5 at (70, 0), i = 8 at (70, 70). The icons are 80 wide,
        // so neighbours overlap by 10. The push order is the order in which the list holds them.
        for (int i = 0; i < 9; ++i) {
            const float x = static_cast<float>(i % 3 - 1) * 70;
            const float y = static_cast<float>(i / 3 - 1) * 70;
            engine::Image* d = uikit::Box(&effect, "Diamond" + std::to_string(i), uikit::kCenter, {x, y},
                                          {80, 80}, engine::Color::White(), "diamond");
            d->raycastTarget = false;
            fly->diamonds.push_back(&d->gameObject());
        }
    };
}

void BuildServices(GameObject& root) {
    // The returned pointers are dropped because later code reaches these through their static ins.
    // The rate-us buttons use RateUsManager::ins with no test, so it has to be made here ahead of
    // any click.
    Single<RateUsManager>("RateUsManager", &root);
    Single<StoreManager>("StoreManager", &root);
    Single<IAP::BannerManager>("BannerManager", &root);
    Single<EventHandleManager>("EventHandleManager", &root);
}

GameObject* UpdateWindow(GameObject& canvas);

// The title and its bar in one header, for a window that moves its title on short screens: the
// bar goes with the title instead of staying behind under it.
GameObject* TitleWithItsBar(GameObject& box) {
    GameObject* parts[2] = {};
    const char* names[2] = {"TitleBar", "Title"};
    for (int i = 0; i < 2; ++i) parts[i] = box.FindChild(names[i]);
    GameObject* bar = parts[0];
    GameObject* title = parts[1];
    // With one of the two parts missing there is nothing to group, so the title is returned as
    // found, which may be null.
    if (!bar || !title) return title;
    // The header copies the bar's size, and both parts move in without keeping their world
    // placement, so their own offsets now count from the header. Afterwards the title is at
    // "Header/Title" under the box, and a lookup of plain "Title" there no longer finds it.
    const engine::Vector2 size = engine::RectTransform::Require(*bar).sizeDelta();
    GameObject* header = &uikit::Rect(&box, "Header", uikit::kTop, {0, 0}, size)->gameObject();
    // Taking over the bar's place among its siblings keeps the header beneath whatever was created
    // after the bar, such as the close control.
    header->SetSiblingIndex(bar->GetSiblingIndex());
    bar->SetParent(header, false);
    title->SetParent(header, false);
    return header;
}

void BuildShopAndOfferWindows(HudEvenetHandler& hub, GameObject& canvas, GameObject* full, GameObject* half) {
    // The vehicle shop is built with the session's managers when they are in the scene.
    GameObject* shop = canvas.FindChild("ShopWindow");
    // An existing shop has to be a child of the canvas under this exact name. It is moved to the
    // full-page layer, so the hub and the touch code meet it among the other full pages; if there
    // is none, a plain window takes its place.
    if (shop) {
        shop->SetParent(full, false);
    } else {
        shop = Window(full, "ShopWindow", "Plane Shop", "Buy planes for your hangar.",
                      {{"Close", [] { Hub()->CloseShop(true); }}});
    }
    hub.shopWindow = shop;
    hub.CurrencyExchangeWindow = Window(half, "CurrencyExchangeWindow", "Buy Gold", "Trade coins for gold.",
                                        {{"Close", [] { Hub()->CloseCurrencyExchange(true); }}});
    GoldLaddersBuilder::BuildExchangePage(*hub.CurrencyExchangeWindow);
    hub.PowerUpShop = Window(full, "PowerUpShop", "Power-ups", "Boosters for every plane in the hangar.",
                             {{"Close", [] { Hub()->ClosePowerUpShop(); }}});
    hub.DiamondShopWindow = Window(full, "DiamondShopWindow", "Diamond Shop", "Diamonds speed everything up.",
                                   {{"Close", [] { Hub()->CloseDiamondShop(true); }},
                                    {"Exchange", [] { Hub()->OpenCurrencyExchange(); }}});
    hub.luckySpinWindow = Window(full, "LuckySpinWindow", "Lucky Spin", "Spin the wheel for a prize.",
                                 {{"Close", [] { Hub()->CloseLuckySpin(); }}});
    hub.QuestWindows = Window(full, "QuestWindows", "Quests", "Finish quests to earn prizes.",
                              {{"Close", [] { Hub()->CloseQuestWindow(true); }}});
    hub.BoostsWindow = Window(full, "BoostsWindow", "Boosts", "Warp time to collect hours of income at once.",
                              {{"Close", [] { Hub()->CloseBoostWindow(); }}});
    hub.MemberWindow =
        Window(full, "MemberWindow", "Gold Membership", "More slots, faster planes, daily diamonds.",
               {{"Close", [] { Hub()->CloseMemberWindow(); }}});
    hub.MemberBG = hub.MemberWindow->FindChild("Box");
    // The title stays in its bar: the hub's short-screen lifts of titles (here to y 1132) are for
    // centre-anchored titles, and would throw these top-anchored ones off the screen.
    hub.MemberTitle = nullptr;
    // This path works because the control made for a "Close" entry is itself named "Close".
    hub.MemberExit = hub.MemberWindow->FindChild("Box/Close");
    hub.MiniPackWindow =
        Window(half, "MiniPackWindow", "Mini-game Pack",
               "Both mini-games: five times the diamonds of each first rescue win and two free extra times.",
               {{"Close", [] { Hub()->CloseMiniPackWindow(); }}, {"Buy", [] { Hub()->BuyMiniPack(); }}});
    hub.bigSaleWindow = Window(full, "BigSaleWindow", "Big Sale", "Today only: more for less.",
                               {{"Close", [] { Hub()->CloseBigSaleWindow(); }}});
    // Title and close stay in their bar, as the membership page's.
    hub.bigSaleTitle = nullptr;
    hub.bigSaleExit = nullptr;
    // The free-upgrade window is built with the gift features (GiftsAndHintsBuilder).
    hub.rewardBoxPage = Window(full, "RewardBoxPage", "Reward Box", "Open the box for a prize.",
                               {{"Close", [] {
                                     Hub()->CloseRewardBoxPage();
                                     if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
                                 }}});
    // This moves the title and its bar into a header but leaves the body and the close control
    // directly under the box, so the two paths looked up next stay valid.
    hub.rewardBoxTitle = TitleWithItsBar(*hub.rewardBoxPage->FindChild("Box"));
    hub.rewardBoxMessage = hub.rewardBoxPage->FindChild("Box/Body");
    hub.rewardBoxExit = hub.rewardBoxPage->FindChild("Box/Close");
    // The UFO page is a new copy on every open; its own controller comes with the UFO bonus.
    hub.ufoWindow = [](GameObject& page) {
        // The hub holds a function here, not a window, so nothing is hidden or looked up at build
        // time. The page object itself carries the shade. The width of 900 appears in the box, the
        // title bar and the note, and the three have to agree.
        page.SetName("UfoWindow");
        engine::RectTransform::Require(page).StretchToParent();
        page.AddComponent<engine::Image>()->color = uikit::kShade;
        engine::Image* box = uikit::Box(&page, "Box", uikit::kCenter, {0, 0}, {900, 900}, uikit::kPanel);
        uikit::TitleBar(&box->gameObject(), 900, "UFO Bonus");
        uikit::NotBuiltNote(&box->gameObject(), 900);
        OnClick(uikit::CloseControl(&box->gameObject()), [] { Hub()->CloseUfoWindow(); });
    };
    hub.carExhibitionPage = Window(full, "CarExhibitionPage", "Showroom", "Planes on sale today.",
                                   {{"Close", [] { Hub()->CloseCarExhibition(); }}});
    hub.LimitedTimeOfferObject =
        Window(full, "LimitedTimeOffer", "Limited Offer", "A special deal for a short time.",
               {{"Close", [] { Hub()->CloseLimitedOfferPage(); }}});
    hub.installFirstCrossObject = Window(half, "InstallFirstCross", "Daskell", "Install and earn 5 diamonds.",
                                         {{"Close", [] { Hub()->CloseFirstCrossPage(); }},
                                          {"Install", [] {
                                               // BuildServices does not create a
                                               // CrossSellingManager, so the click checks for one
                                               // and does nothing if there is none. The second
                                               // offer does the same.
                                               if (CrossSellingManager::ins)
                                                   CrossSellingManager::ins->InstallFirstCross();
                                           }}});
    hub.installSecondCrossObject =
        Window(half, "InstallSecondCross", "Brantel", "Install and earn 5 diamonds.",
               {{"Close", [] { Hub()->CloseSecondCrossPage(); }},
                {"Install", [] {
                     if (CrossSellingManager::ins) CrossSellingManager::ins->InstallSecondCross();
                 }}});
    // "Later" is not "Close", so it takes a place in the bottom row and the title bar has no close
    // control. Three buttons on a 900 box give a step of 225: they stand at -225, 0 and 225, each
    // 205 wide.
    hub.FreeGoldMemberShipPopUp = Window(half, "FreeGoldMemberShipPopUp", "Gold Membership", "Try it free.",
                                         {{"Later", [] { Hub()->CloseGoldMemberShipPopUp(); }},
                                          {"Details", [] { Hub()->OpenDescriptionMemberShipFromVIP(); }},
                                          {"Join", [] { Hub()->BuyGoldMemberShipFromVIP(); }}});
    // The path goes through the caption "Details" to the button's own label. The result is used at
    // once, so renaming that button without changing the path would dereference a null pointer
    // during the build.
    hub.FreeGoldMemberShipPopUpButtonText =
        hub.FreeGoldMemberShipPopUp->FindChild("Box/Details/Text")->GetComponent<engine::Text>();
    // "Close" goes to the title bar, which leaves two buttons in the row. On the 1000 wide box the
    // step is about 333 and each button about 313 wide, against 280 on a 900 box. The shorter
    // height of 900 leaves 480 for the text.
    hub.HideBannerAdPopUp =
        Window(half, "HideBannerAdPopUp", "Remove Ads",
               "Watch a sponsored break to hide banners for today and get 7 diamonds, or buy 30 diamonds "
               "($0.99) to remove them for good.",
               {{"Close", [] { Hub()->CloseBannerRemover(); }},
                {"Watch video", [] { Hub()->RemoveBannerAdByWatchVideo(); }},
                {"Buy 30 gems", [] { Hub()->RemoveBannerForEver(); }}},
               {1000, 900});
    hub.DescriptionPageForVipMemberShip =
        Window(half, "DescriptionPageForVipMemberShip", "Membership", "Members earn more every day.",
               {{"Back", [] { Hub()->CloseDescriptionMemberShipFromVIP(); }}});
}

void BuildProgressWindows(HudEvenetHandler& hub, GameObject* full, GameObject* half) {
    hub.dailyRewardsWindow =
        Window(full, "DailyRewardsWindow", "Daily Rewards", "Come back every day for more.",
               {{"Close", [] { Hub()->CloseDailyRewardsWindow(); }}});
    hub.rateUsWindow =
        Window(half, "RateUsWindow", "Enjoying Hangar?", "Rate it in the store and get 20 diamonds.",
               {{"Not now", [] { RateUsManager::ins->CloseWindow(); }},
                {"No thanks", [] { RateUsManager::ins->DontShowRateUs(); }},
                {"Rate", [] { RateUsManager::ins->RateUsButton(); }}});
    // UnlockedPopupBuilder later finds "Title", "Body" and "OK" in this box and puts its own close
    // in place of the OK listener, so these names must stay.
    hub.unlockTourItemWindow = Window(half, "UnlockTourItemWindow", "New Feature", "Something new is ready.",
                                      {{"OK", [] { Hub()->CloseUnlockTourItemPage(); }}});
    // The event builder puts the place and the prize on it and binds its button.
    hub.eventRewardWindow = Window(full, "EventRewardWindow", "Event Reward",
                                   "The event is over! Diamonds for your place on its board:",
                                   {{"Collect", [] { Hub()->CloseEventRewardWindow(); }}}, {900, 1000});
    // Both pages are made with an empty body and this taller size, and each is then passed to its
    // own page builder, which needs the finished window to work on.
    constexpr engine::Vector2 kProgressPage{900, 1300};
    hub.levelUpPage = Window(full, "LevelUpPage", "Level Up!", "",
                             {{"Collect", [] { Hub()->CloseLevelUpPage(); }}}, kProgressPage);
    BuildLevelUpPage(*hub.levelUpPage);
    hub.unlockedCarPage = Window(full, "UnlockedCarPage", "New Plane!", "",
                                 {{"Great", [] { Hub()->CloseUnlockCarPage(); }}}, kProgressPage);
    BuildUnlockedCarPage(*hub.unlockedCarPage);
}

// Gives the label object inside a button, not the button. The callers here read its Text straight
// away, so the button must already exist under that caption.
GameObject* Caption(GameObject* window, const std::string& button) {
    return window->FindChild("Box/" + button + "/Text");
}

// A missing path gives null here instead of a crash, unlike the chained lookups used for button
// labels. A caller that then uses the text directly still needs the path to exist.
engine::Text* TextAt(GameObject* window, const std::string& path) {
    GameObject* object = window->FindChild(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

// The Play Games sign-in page, its prompt, the account choice page, the restore-data page and
// the Game Center page.
void BuildSignInPages(HudEvenetHandler& hub, GameObject* full, GameObject* half) {
    hub.playServiceWindow =
        Window(half, "PlayServiceWindow", "Login Google", GooglePlayGuiController::loginNote,
               {{"Close", [] { Hub()->ClosePlayService(); }},
                {"SignButton",
                 [] { Hub()->playServiceWindow->GetComponent<GooglePlayGuiController>()->SignButton(); }},
                {"Game Center", [] { Hub()->OpenGameCenter(); }}});
    // The controller is added after the window and its buttons exist. That is why the sign
    // button's handler fetches the component at the click: when the handler was written into the
    // button there was none to capture.
    auto* signIn = hub.playServiceWindow->AddComponent<GooglePlayGuiController>();
    signIn->titleText = TextAt(hub.playServiceWindow.get(), "Box/Title");
    signIn->noteText = TextAt(hub.playServiceWindow.get(), "Box/Body");
    signIn->buttontext = Caption(hub.playServiceWindow.get(), "SignButton")->GetComponent<engine::Text>();
    // "SignButton" stays as the object's name for lookups, and only the visible label changes. The
    // Game Center page below does the same.
    signIn->buttontext->text = "Login";
    signIn->signButton = hub.playServiceWindow->FindChild("Box/SignButton")->GetComponent<engine::Button>();

    hub.GameCenterObject =
        Window(half, "GameCenter", "Login Game Center", "",
               {{"Close", [] { Hub()->CloseGameCenterService(); }},
                {"SignButton",
                 [] { Hub()->GameCenterObject->GetComponent<GameCenterGuiController>()->SignButton(); }}});
    auto* gameCenter = hub.GameCenterObject->AddComponent<GameCenterGuiController>();
    gameCenter->titleText = TextAt(hub.GameCenterObject.get(), "Box/Title");
    gameCenter->noteText = TextAt(hub.GameCenterObject.get(), "Box/Body");
    gameCenter->buttontext = Caption(hub.GameCenterObject.get(), "SignButton")->GetComponent<engine::Text>();
    gameCenter->buttontext->text = "Login";
    // The longer title keeps clear of the close control.
    gameCenter->titleText->fontSize = 50;

    // Over the sign-in page that opens it, below the recovery request that opens over it.
    hub.AskForRecoveryWindow = Window(
        half, "AskForRecoveryWindow", "Sign In",
        "Sign in with Google Play to keep your hangar safe, or recover a hangar saved under your e-mail "
        "address.",
        {{"Close", [] { Hub()->CloseRecoveryAccount(); }},
         {"Continue",
          [] { Hub()->AskForRecoveryWindow->GetComponent<AskForRecovery>()->OnContinueButtonClicked(); }},
         {"Recover",
          [] { Hub()->AskForRecoveryWindow->GetComponent<AskForRecovery>()->OnRecoverButtonClicked(); }}});
    // The Continue and Recover handlers look for this component on the window when clicked, so it
    // must be on this same object.
    hub.AskForRecoveryWindow->AddComponent<AskForRecovery>();

    hub.RestoreDataPage = Window(full, "RestoreDataPage", "Saved Hangar Found",
                                 "The game server holds a saved hangar for you. Restore it, decide later, or "
                                 "keep this device's hangar "
                                 "for good.",
                                 {{"Restore", [] { RestoreGameDataManager::ins->RestoreDataButton(); }},
                                  {"Continue", [] { RestoreGameDataManager::ins->OnContinueButtonClick(); }},
                                  {"Override", [] { RestoreGameDataManager::ins->OverrideDataButton(); }}});
    // Only the labels change. The button objects keep the names "Continue" and "Override", which
    // are the names to use when looking them up.
    Caption(hub.RestoreDataPage.get(), "Continue")->GetComponent<engine::Text>()->text = "Later";
    Caption(hub.RestoreDataPage.get(), "Override")->GetComponent<engine::Text>()->text = "Keep mine";

    // No close control: leaving the choice open would keep the cloud saves held back.
    hub.restoreAccount =
        Window(half, "RestoreAccount", "Choose Your Hangar", "",
               {{"This device", [] { RestoreWithAccountGuiController::ins->RestoreDeviceButton(); }},
                {"Account", [] { RestoreWithAccountGuiController::ins->RestoreAccountButton(); }}});
    GameObject* box = hub.restoreAccount->FindChild("Box");
    uikit::Label(box, "Question", uikit::kTop, {0, -180}, {800, 110}, "Which progress do you want to keep?",
                 42);
    auto* choice = hub.restoreAccount->AddComponent<RestoreWithAccountGuiController>();
    // One side of the comparison. The last member holds the addresses of the controller's own text
    // references, so the loop below can write each new label directly into the controller. The
    // addresses are used only while this function runs.
    struct Column {
        const char* name;
        const char* heading;
        float x;
        engine::Ref<engine::Text>* fields[4];
    };
    // The order in each list must match the line names in the loop: level, diamonds, total coins,
    // coins. A swap would show a value under the wrong line without any error. The columns are 400
    // wide around -215 and 215, so they span -415 to -15 and 15 to 415, with 30 between them and
    // 35 to the edges of the 900 box.
    const Column columns[] = {{"DeviceColumn",
                               "This device",
                               -215,
                               {&choice->levelDevice, &choice->diamondDevice, &choice->totalCoinDevice,
                                &choice->quantityCoinDevice}},
                              {"AccountColumn",
                               "Account",
                               215,
                               {&choice->levelAccount, &choice->diamondAccount, &choice->totalCoinAccount,
                                &choice->quantityCoinAccount}}};
    for (const Column& column : columns) {
        GameObject* side =
            &uikit::Box(box, column.name, uikit::kCenter, {column.x, 10}, {400, 520}, {0.2f, 0.26f, 0.4f, 1})
                 ->gameObject();
        uikit::Label(side, "Heading", uikit::kTop, {0, -20}, {380, 90}, column.heading, 46,
                     engine::TextAnchor::MiddleCenter, {1, 0.85f, 0.45f, 1});
        const char* lines[] = {"Level", "Diamonds", "TotalCoins", "Coins"};
        // Lines start at -130 and go down by 95: -130, -225, -320 and -415. At 85 high they keep
        // 10 units apart. The dash stands there until a real value is written.
        for (int i = 0; i < 4; ++i)
            *column.fields[i] =
                uikit::Label(side, lines[i], uikit::kTop, {0, -130.0f - 95.0f * i}, {380, 85}, "-", 36);
    }
}

void BuildAccountWindows(HudEvenetHandler& hub, GameObject* full, GameObject* half, GameObject& canvas) {
    hub.userInfoWindow = Window(full, "UserInfoWindow", "Profile", "Your name, picture and records.",
                                {{"Close", [] { Hub()->CloseUserInfoWindow(); }},
                                 {"Name", [] { Hub()->OpenChangeUsernameWindow(); }},
                                 {"Flag", [] { Hub()->OpenFlagGallery(); }},
                                 {"Picture", [] { Hub()->OpenProfileGallery(); }}},
                                {1000, 1400});
    // A second row of the profile's buttons, above the first.
    GameObject* profileBox = hub.userInfoWindow->FindChild("Box");
    // Each entry names a hub method to call; a null one marks the button that goes to
    // RestoreGameDataManager instead. The buttons are 180 wide on centres 200 apart, so there are
    // 20 units between them and the row spans -390 to 390 in a box 1000 wide.
    const struct {
        const char* name;
        float x;
        void (HudEvenetHandler::*open)();
    } more[] = {{"Sign in", -300, &HudEvenetHandler::OpenRecoveryAccount},
                {"Games", -100, &HudEvenetHandler::OpenPlayService},
                {"Restore", 100, nullptr},
                {"Upgrades", 300, &HudEvenetHandler::OpenOtherShop}};
    for (const auto& entry : more)
        OnClick(uikit::ButtonBox(profileBox, entry.name, uikit::kBottom, {entry.x, 340}, {180, 110},
                                 entry.name, uikit::kButton, 34),
                [open = entry.open] {
                    // The method pointer was copied into the handler, because the table is a local
                    // that is gone by the time of a click. The return keeps the hub's buttons from
                    // falling through to the restore call.
                    if (open) return (Hub()->*open)();
                    // The saved copy is offered only when the server holds one.
                    if (RestoreGameDataManager::ins) RestoreGameDataManager::ins->OnRestoreButtonClick();
                });
    hub.changeUsername = Window(half, "ChangeUsername", "Change Name", "Pick a new name.",
                                {{"Close", [] { Hub()->CloseChangeUsernameWindow(); }}});
    BuildSignInPages(hub, full, half);
    hub.RecoveryRequestwindow =
        Window(half, "RecoveryRequestWindow", "Recover Account", "Write to us to recover it.",
               {{"Close", [] { Hub()->CloseRecoveryRequestWindow(); }}});
    hub.flagGallery = Window(half, "FlagGallery", "Flags", "Choose your country.",
                             {{"Close", [] { Hub()->CloseFlagGallery(); }}});
    hub.profileGallery = Window(half, "ProfileGallery", "Pictures", "Choose your picture.",
                                {{"Close", [] { Hub()->CloseProfileGallery(); }}});
    hub.TimeWarningWindow = Window(
        full, "TimeWarningWindow", "Clock Changed",
        "Your device clock was set back. Set it right and start again: quitting now keeps your progress this "
        "once; if the clock is set back again, quitting resets all progress.",
        // The button ends the game, so it is no title-bar close.
        {{"Quit", [] { Hub()->CloseTimeWarningWindow(); }}}, {900, 800});
    // The Game Center sign-in is a coroutine, so its handler starts it on the hub instead of just
    // calling it.
    hub.LoginWarning =
        Window(half, "LoginWarning", "Save Your Progress", "Sign in so your hangar is never lost.",
               {{"Later", [] { Hub()->CloseLoginWarning(); }},
                {"Sign in", [] { Hub()->LoginFromWarning(); }},
                {"Game Center", [] { Hub()->StartCoroutine(Hub()->SignInGameCenterInLoginWarning()); }}});
    hub.PlayServicePopup = Window(
        half, "PlayServicePopup", "Sign In", "Signing in did not work this time.",
        {{"Back", [] { Hub()->BackToTheGame(); }}, {"Open Games", [] { Hub()->OpenPlayGameCenture(); }}});
    // Outside the window parents: the back key toggles it while no page is up.
    hub.exitWindow =
        Window(&canvas, "ExitWindow", "Leave Hangar?", "Your planes keep earning while you are away.",
               {{"Stay", [] { Hub()->CloseExitWindow(); }}, {"Quit", [] { engine::Application::Quit(); }}},
               {800, 700});
    hub.forceUpdateWindow = UpdateWindow(canvas);
}

// The hub writes the message into the first text under the window and the title into the text
// reached by taking child 1 three times, so the parts stand in that order.
GameObject* UpdateWindow(GameObject& canvas) {
    // Traced through the children: the window's child 0 is Box and child 1 is Header; the header's
    // child 1 is Strip; the strip's child 1 is Title. Three steps of "child 1" therefore end at
    // the title. Adding or reordering a child at one of these levels would send the hub's title
    // elsewhere.
    engine::Image* dim =
        uikit::Box(&canvas, "ForceUpdateWindow", uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    dim->rectTransform().StretchToParent();
    GameObject* window = &dim->gameObject();
    GameObject* box =
        &uikit::Box(window, "Box", uikit::kCenter, {0, 0}, {900, 800}, uikit::kPanel)->gameObject();
    // Must be created before the buttons and before the header, since each of those brings a text
    // of its own and the message has to be the first one under the window.
    uikit::Label(box, "Message", uikit::kCenter, {0, 100}, {800, 260}, "", 42);
    GameObject* header = &uikit::Rect(window, "Header", uikit::kCenter, {0, 320}, {900, 160})->gameObject();
    // An empty placeholder that takes index 0, so that the strip becomes child 1. The one inside
    // the strip does the same for the title.
    uikit::Rect(header, "Left", uikit::kCenter, {0, 0}, {0, 0});
    GameObject* strip =
        &uikit::Box(header, "Strip", uikit::kCenter, {0, 0}, {900, 160}, uikit::kTitleBar)->gameObject();
    uikit::Rect(strip, "Left", uikit::kCenter, {0, 0}, {0, 0});
    uikit::Label(strip, "Title", uikit::kCenter, {0, 0}, {860, 140}, "", 60);
    auto* update = Single<ForceUpdateController>("ForceUpdateController", &canvas);
    engine::Button* store =
        uikit::ButtonBox(box, "Update", uikit::kBottom, {0, 200}, {420, 120}, "Update", uikit::kButton);
    OnClick(store, [] {
        if (ForceUpdateController::ins) ForceUpdateController::ins->UpdateButton();
    });
    engine::Button* later =
        uikit::ButtonBox(box, "Later", uikit::kBottom, {0, 60}, {360, 120}, "Later", uikit::kClose);
    OnClick(later, [] { Hub()->CloseForceUpdateWindow(); });
    // The controller gets the Later button, which starts hidden. Until it is switched on, the
    // window offers Update as its one way on.
    update->exitButton = &later->gameObject();
    later->gameObject().SetActive(false);
    window->SetActive(false);
    return window;
}

void BuildSpeedWindow(HudEvenetHandler& hub, GameObject* half, SpeedBoosterManager& booster) {
    // The title is left empty because the parts Window makes for it are removed again below. The
    // "3 diamonds" caption is also the name by which the purchase button is found for the gui.
    GameObject* window = Window(half, "SpeedXTwoWindow", "", "All planes race twice as fast.",
                                {{"Watch video", [] { SpeedBoosterManager::ins->BoostByWatchingAd(); }},
                                 {"3 diamonds", [] { SpeedBoosterManager::ins->BoostByUsingDiamond(); }}});
    GameObject* box = window->FindChild("Box");
    // Lowers the text from y 60 to -40, leaving the space above for the bar at 110 and the timer
    // at 220.
    box->FindChild("Body")->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -40});
    // Both anchors sit on the panel's edge but place a part by its centre. The 150 high header at
    // y -75 thus lies flush with the top edge, and the 100 by 100 close button at (-50, -50) fills
    // the corner exactly.
    constexpr uikit::Anchor kTopEdge{{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}};
    constexpr uikit::Anchor kTopRightCorner{{1, 1}, {1, 1}, {0.5f, 0.5f}};
    // Short screens move these three to the positions the hub gives them: the title then stands
    // on a ribbon over the panel's top edge, so its strip is part of it and moves with it.
    hub.speedXTwoWindow = window;
    // The old strip and title go at once, before their replacements are made. The new ones hang
    // under a single "SpeedTitle" object, which is the one the hub is given to move.
    for (const char* part : {"TitleBar", "Title"}) GameObject::DestroyImmediate(box->FindChild(part));
    GameObject* header = &uikit::Rect(box, "SpeedTitle", kTopEdge, {0, -75}, {640, 150})->gameObject();
    uikit::Box(header, "TitleBar", uikit::kCenter, {0, 0}, {640, 150}, uikit::kTitleBar)->raycastTarget =
        false;
    uikit::Label(header, "Title", uikit::kCenter, {0, 0}, {600, 110}, "Speed x2", 64);
    hub.speedTitle = header;
    engine::Button* exit =
        uikit::ButtonBox(box, "Close", kTopRightCorner, {-50, -50}, {100, 100}, "X", kClose, 52);
    OnClick(exit, [] { Hub()->CloseSpeedXTwo(); });
    hub.speedExit = &exit->gameObject();
    engine::Button* tap = uikit::ButtonBox(box, "TapToClose", uikit::kCenter, {0, -300}, {600, 80},
                                           "Tap to close", {0, 0, 0, 0}, 36);
    OnClick(tap, [] { Hub()->CloseSpeedXTwo(); });
    hub.speedTapToClose = &tap->gameObject();
    auto* gui = window->AddComponent<SpeedBoosterGuiManager>();
    gui->timerText = uikit::Label(box, "Timer", uikit::kCenter, {0, 220}, {700, 100}, "00:00", 72);
    engine::Image* back =
        uikit::Box(box, "Bar", uikit::kCenter, {0, 110}, {700, 40}, {0.2f, 0.25f, 0.35f, 1});
    gui->slider = back->gameObject().AddComponent<engine::Slider>();
    // The fill is stretched over the whole bar and drawn as a horizontally filled image, so
    // progress can be shown as a share of the picture while its rectangle stays put. The slider is
    // told of the rectangle after the image has been set up.
    engine::Image* fill = uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {700, 40}, kNitro);
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    gui->slider->SetFillRect(&fill->rectTransform());
    gui->buyingWithDiamondButton = box->FindChild("3 diamonds")->GetComponent<engine::Button>();
    gui->openBoostShopButton =
        uikit::ButtonBox(box, "BoostShop", uikit::kTopLeft, {30, -30}, {160, 90}, "Shop", uikit::kButton, 36);
    OnClick(gui->openBoostShopButton.get(), [] { Hub()->OpenBoostWindow(); });
    // Links the manager to the gui directly, so it needs no lookup of a component on a window that
    // is still hidden.
    booster.speedBoosterGuiManager = gui;
}

void BuildBoosterButton(GameObject& canvas) {
    engine::Image* box =
        uikit::Box(&canvas, "SpeedBoosterButton", uikit::kBottomRight, {-30, 40}, {170, 170}, uikit::kPanel);
    auto* button = box->gameObject().AddComponent<engine::Button>();
    // This button is built before the hub, which works because the handler asks for the hub at the
    // click.
    OnClick(button, [] { Hub()->OpenSpeedXTwo(); });
    auto* gui = box->gameObject().AddComponent<SpeedBoosterButtonGui>();
    gui->nitroImage = &uikit::Box(&box->gameObject(), "Nitro", uikit::kCenter, {0, 0}, {120, 120},
                                  engine::Color::White(), "nitro")
                           ->gameObject();
    gui->timer = uikit::Label(&box->gameObject(), "Timer", uikit::kCenter, {0, 0}, {170, 80}, "00:00", 36);
    // The timer covers the middle of the nitro picture, so it starts hidden and the idle button
    // shows just the picture.
    gui->timer->gameObject().SetActive(false);
}

// The prize page's panel, laid out for the reference canvas; its shade reaches this far past it.
constexpr engine::Vector2 kCongratulationPanel{940, 1400};
// Measured in the page's own units, so it shrinks along with the page: at half scale the shade
// still reaches 4000 past each side.
constexpr float kShadeReach = 8000;

void BuildCongratulationPage(GameObject& canvas) {
    auto* manager = Single<CongratulatonManeger>("CongratulatonManeger", &canvas);
    // The page is its panel's rectangle, so that it shrinks as a whole on a short canvas; its shade
    // reaches past the screen's edges at any scale it takes.
    GameObject* page =
        &uikit::Rect(&canvas, "CongratulationPage", uikit::kCenter, {0, 0}, kCongratulationPanel)
             ->gameObject();
    // The margins come to (1080 - 940) / 2 = 70 at the sides and (1920 - 1400) / 2 = 260 above and
    // below, just the space around the panel on a 1080 by 1920 canvas. They follow the panel's
    // size if that is changed.
    page->AddComponent<engine::FitInParent>()->margin = {(1080 - kCongratulationPanel.x) / 2,
                                                         (1920 - kCongratulationPanel.y) / 2};
    engine::Image* shade = uikit::Box(page, "Shade", uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    shade->rectTransform().StretchToParent();
    shade->rectTransform().SetOffsetMin({-kShadeReach, -kShadeReach});
    shade->rectTransform().SetOffsetMax({kShadeReach, kShadeReach});
    // An opaque panel with a title strip under the page's parts, so the board does not show
    // through the prize.
    uikit::Box(page, "Panel", uikit::kCenter, {0, 0}, kCongratulationPanel, uikit::kPanel)->raycastTarget =
        false;
    uikit::Box(page, "TitleBar", uikit::kCenter, {0, 620}, {940, 160}, uikit::kTitleBar)->raycastTarget =
        false;
    manager->congratulatonPage = page;
    auto* gui = page->AddComponent<CongratulatonGuiManager>();
    manager->congratulatonGuiManager = gui;
    gui->titleText = uikit::Label(page, "Title", uikit::kCenter, {0, 620}, {900, 130}, "Congratulations", 72);
    // A parent with no size that groups the prize's images, sparkles and text, so they can be
    // moved or scaled together without touching the buttons.
    GameObject* picture = &uikit::Rect(page, "Picture", uikit::kCenter, {0, 0}, {0, 0})->gameObject();
    gui->bonusImage =
        uikit::Box(picture, "BonusImage", uikit::kCenter, {0, 233}, {420, 420}, engine::Color::White());
    // Has the same place and size as the bonus image and starts hidden, so the two don't cover
    // each other at first.
    gui->otherShopIcon =
        uikit::Box(picture, "OtherShopIcon", uikit::kCenter, {0, 233}, {420, 420}, engine::Color::White());
    gui->otherShopIcon->gameObject().SetActive(false);
    gui->bikeImageParticle1 =
        &uikit::Rect(picture, "Sparkle1", uikit::kCenter, {0, 233}, {10, 10})->gameObject();
    gui->bikeImageParticle2 =
        &uikit::Rect(picture, "Sparkle2", uikit::kCenter, {0, 233}, {1, 1})->gameObject();
    // An upgrade's line ("Planes earnings Increase 225%") shrinks to stay on the page.
    gui->bonusText = uikit::ShrinkToOneLine(
        uikit::Label(picture, "BonusText", uikit::kCenter, {0, -191}, {800, 110}, "", 60), 30);
    engine::Button* confirm = uikit::ButtonBox(page, "ConfirmButton", uikit::kCenter, {0, -420}, {420, 130},
                                               "Claim", uikit::kButton, 52);
    OnClick(confirm, [] { CongratulatonManeger::ins->ConfrimButton(); });
    gui->confirmButton = &confirm->gameObject();
    gui->bonusText2 = confirm->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    // Shares its rectangle with the confirm button and, being created later, stands over it. The
    // gui holds both objects, so it can switch between them.
    engine::Button* ads = uikit::ButtonBox(page, "AdsButton", uikit::kCenter, {0, -420}, {420, 130},
                                           "x2 Watch video", kDiamond, 44);
    OnClick(ads, [] { CongratulatonManeger::ins->ConfirmAdsButton(); });
    gui->adsButton = &ads->gameObject();
    engine::Button* tap = uikit::ButtonBox(page, "TapToClose", uikit::kCenter, {0, -620}, {700, 90},
                                           "Tap to close", {0, 0, 0, 0}, 36);
    OnClick(tap, [] { CongratulatonManeger::ins->ExitButton(); });
    gui->tapToClose = &tap->gameObject();
    gui->diamondReward =
        &uikit::Label(page, "DiamondReward", uikit::kCenter, {0, -560}, {700, 80}, "+5 diamonds", 40)
             ->gameObject();
    gui->diamondReward->SetActive(false);
    // The position in this list is the sprite's index, from 0 for "congrats_x4h" to 12 for
    // "congrats_speedboost". Add new names at the end, as one put in the middle would shift those
    // after it.
    for (const char* name : {"x4h", "x4cars", "diamonds", "speed150", "day1", "earning5x", "day2", "coins",
                             "cross1", "cross2", "rank", "reward", "speedboost"})
        gui->bonusSprite.push_back(std::string("congrats_") + name);
    manager->congratsObject1 =
        &uikit::Box(page, "Ribbon", uikit::kCenter, {-380, 600}, {160, 160}, engine::Color::White(), "ribbon")
             ->gameObject();
    manager->congratsObject2 =
        &uikit::Box(page, "Star", uikit::kCenter, {380, 600}, {160, 160}, engine::Color::White(), "star")
             ->gameObject();
    manager->congratsObject1->SetActive(false);
    manager->congratsObject2->SetActive(false);
    page->SetActive(false);
}

void BuildLoadingAndBlockers(HudEvenetHandler& hub, GameObject& canvas) {
    // The three full-screen covers are made in the order loading, lock, blocker, and a later one
    // stands over an earlier one. Loading and lock start hidden; the blocker is not switched off
    // here.
    engine::Image* loading =
        uikit::Box(&canvas, "LoadingWindow", uikit::kCenter, {0, 0}, {0, 0}, {0, 0, 0, 0.75f});
    loading->rectTransform().StretchToParent();
    hub.LoadingWindow = &loading->gameObject();
    hub.loadingObject =
        &uikit::Label(&loading->gameObject(), "Loading", uikit::kCenter, {0, 0}, {600, 120}, "Loading...", 56)
             ->gameObject();
    loading->gameObject().SetActive(false);
    // An alpha of 0.01 is next to invisible, yet the image still covers the whole screen, and its
    // raycasts are not turned off.
    engine::Image* lock =
        uikit::Box(&canvas, "LockBackground", uikit::kCenter, {0, 0}, {0, 0}, {0, 0, 0, 0.01f});
    lock->rectTransform().StretchToParent();
    hub.lockBackground = &lock->gameObject();
    lock->gameObject().SetActive(false);
    engine::Image* blocker = uikit::Box(&canvas, "Blocker", uikit::kCenter, {0, 0}, {0, 0}, {0, 0, 0, 0.01f});
    blocker->rectTransform().StretchToParent();
    blocker->gameObject().AddComponent<BlockerManager>()->check = 3;
}

}  // namespace

void BuildWindows(GameObject& canvasRoot) {
    BuildServices(canvasRoot);
    BuildAudio(canvasRoot);
    BuildEffects(canvasRoot);
    auto* booster = Single<SpeedBoosterManager>("SpeedBoosterManager", &canvasRoot);
    BuildBoosterButton(canvasRoot);

    auto* hub = Single<HudEvenetHandler>("HudEvenetHandler", &canvasRoot);
    // The full-page layer is created before the half-page layer, so a half page opens over a full
    // one. The hub gets both as its window parents before the windows are added to them.
    GameObject* full = Layer(canvasRoot, "FullPages");
    GameObject* half = Layer(canvasRoot, "HalfPages");
    hub->comlateParent = full;
    hub->halfParent = half;
    // The top bar is looked up, not made, so it has to be on the canvas before this function is
    // called.
    hub->Top = canvasRoot.FindChild("TopBar");
    BuildShopAndOfferWindows(*hub, canvasRoot, full, half);
    BuildProgressWindows(*hub, full, half);
    BuildAccountWindows(*hub, full, half, canvasRoot);
    BuildSpeedWindow(*hub, half, *booster);
    BuildCongratulationPage(canvasRoot);
    BuildLoadingAndBlockers(*hub, canvasRoot);
    // Comes after the window builders because the notes go on boxes found by name.
    MarkNotBuilt(*full);
    MarkNotBuilt(*half);

    GameObject* input = GameObject::Create("Input", &canvasRoot);
    // If a TouchController already exists it stays on its own object and is merely given the two
    // layers, while the MobileEventController goes on the new Input object in either case.
    auto* touch = Single<TouchController>("TouchController", input);
    touch->halfWindows = half;
    touch->completeWindows = full;
    input->AddComponent<MobileEventController>();
}
