/*
 * Runs the diamond shop's special panel, which holds a free diamond claim on a countdown and a
 * paid bundle with a deadline. GetSpecialDataFromServer builds the offer once, passes it through
 * the same parser as a reply and fills the views; from then on Update counts both timers down
 * frame by frame. The free countdown lives in the shared VideoVariablesContainer, while the
 * deadline is kept in the preferences and survives a restart. Claiming restarts the free
 * countdown, and a purchase is paid separately by GiveSpecialPrize, which needs the offer to be
 * loaded.
 */
#include "store/SpecialOfferManager.h"

#include <cmath>
#include <optional>

#include "backend/JsonFields.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarProgressGuiController.h"
#include "playfield/CarRepository.h"
#include "services/AppLovinAds.h"
#include "session/DiamondManager.h"
#include "store/DiamondShopNewHud.h"
#include "store/IAPManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/OfferPrizes.h"
#include "store/StoreManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"
#include "ui/VideoVariablesContainer.h"

namespace DiamondShop::Special {
namespace {
engine::StaticReset reset([] { SpecialOfferManager::ins = nullptr; });

using Json = nlohmann::json;

// The special offer's item kinds, from 0.
constexpr OfferPrize kSpecialTypes[] = {
    OfferPrize::EarningBoost, OfferPrize::SpeedBoost,   OfferPrize::UltimateBoxes, OfferPrize::Diamonds,
    OfferPrize::Vehicles,     OfferPrize::Income4Hours, OfferPrize::Income24Hours, OfferPrize::Income48Hours,
};
// These are positions in kSpecialTypes: 4 is Vehicles and 5 to 7 are the three incomes. Reordering
// that table means changing them too.
constexpr int kVehicleKind = 4;
constexpr int kFirstIncomeKind = 5;
constexpr int kLastIncomeKind = 7;
constexpr float kItemScale = 0.8f;

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (button) button->SetInteractable(value);
}

// Gives null for a negative index or one past the end, so an item kind without a label or picture
// is shown without it. The pointer is good only while the list stays unchanged.
const std::string* At(const std::vector<std::string>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// How close to a whole second a countdown may come before its shown key is worked out again: the
// free timer's millisecond read moves by at most half a millisecond from the timer, and the
// clearance a key needs is far below either.
constexpr double kFreeMargin = 0.0015;
constexpr double kDeadlineMargin = 1e-5;

VideoVariablesContainer* SharedTimers() {
    return VideoVariablesContainer::ins;
}
}  // namespace

bool SpecialOfferUtilities::Fill(const std::string& body) {
    using JsonFields::Member;
    using JsonFields::Read;
    const std::optional<Json> tree =
        engine::BoundedJson::Parse(body, "Special offer", engine::BoundedJson::kReply);
    if (!tree || !tree->is_object()) return false;
    Read(*tree, "status", specialOfferModel.status);
    // A null tree takes the place of a missing result, so the two lookups below need no branch of
    // their own.
    static const Json none;
    const Json* found = Member(*tree, "result");
    const Json& result = found ? *found : none;
    // The two halves are mapped independently: a body with only one of them still fills that one,
    // and the other keeps its defaults.
    const Json* free = Member(result, "free");
    const Json* special = Member(result, "special");
    SpecialOfferResult& r = specialOfferModel.result;
    if (free) {
        Read(*free, "diamond", r.free.diamond);
        Read(*free, "timer", r.free.timer);
    }
    if (special) {
        Read(*special, "sku", r.special.sku);
        Read(*special, "discount", r.special.discount);
        Read(*special, "price", r.special.price);
        // The deadline is a 64-bit count of Unix seconds. A text or a fraction is ignored and
        // leaves the field as it was.
        if (const Json* timer = Member(*special, "timer"); timer && timer->is_number_integer())
            r.special.timer = timer->get<int64_t>();
        Read(*special, "store", r.special.store);
        Read(*special, "diamond_count", r.special.diamond_count);
        JsonFields::ReadArray(*special, "bundle", r.special.bundle, ResultBundle::FromTree);
    }
    return true;
}

// Returns JSON text rather than a filled model, so the built-in offer takes the same path through
// Fill as a reply body. Its item types count from 1: type 4 with 4000 becomes kind 3, 4000
// diamonds, and type 5 with 4 becomes kind 4, four vehicles, once GetSpecialDataFromServer has
// lowered them.
std::string SpecialOfferManager::BuiltInOffer(int64_t deadline) {
    const Json offer = {
        {"status", 200},
        {"result",
         {{"free", {{"diamond", 1}, {"timer", 120}}},
          {"special",
           {{"sku", IAPManager::PRODUCT_SPECIAL_OFFER},
            {"discount", "+70"},
            {"price", "$9.99"},
            {"timer", deadline},
            {"store", "google"},
            {"bundle", Json::array({{{"type", 4}, {"quantity", 4000}}, {{"type", 5}, {"quantity", 4}}})},
            {"diamond_count", 0}}}}}};
    return offer.dump();
}

int64_t SpecialOfferManager::UnixTimestamp() {
    return static_cast<int64_t>(std::floor(engine::ToUnixSeconds(engine::DeviceClock::UtcNow())));
}

// Pads to at least two digits: 7 gives "07", 12 stays "12" and 100 stays "100". Negative input
// gives "00", which the free countdown needs in the frame where it passes below zero.
std::string SpecialOfferManager::ConvertTimeToString(int n) {
    if (n > 9) return std::to_string(n);
    if (n <= 0) return "00";
    return "0" + std::to_string(n);
}

void SpecialOfferManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent)) return;
    // The offer stays hidden until GetSpecialDataFromServer has filled it.
    engine::SetShown(specialOfferTitle, false);
    engine::SetShown(specialOfferBox, false);
}

void SpecialOfferManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void SpecialOfferManager::OnDisable() {
    disableTime = UnixTimestamp();
}

// The deadline runs on while the component is off; the free countdown does not.
void SpecialOfferManager::OnEnable() {
    // disableTime is 0 until the first OnDisable, so the first enabling takes nothing off. After
    // 60 seconds switched off the counter drops by 60; if that takes it below zero, the next
    // CountDownDeadline closes the offer.
    if (disableTime > 0) specialTimeCounter -= static_cast<double>(UnixTimestamp() - disableTime);
}

// Builds the offer on the device and sends no request. It may be called again: once the offer is
// loaded, a further call only sets the sale views.
void SpecialOfferManager::GetSpecialDataFromServer() {
    CheckEvent();
    if (resultLoaded) return;
    const int64_t now = UnixTimestamp();
    std::optional<int64_t> deadline;
    if (engine::Preferences::HasKey(kDeadlineKey))
        deadline = PrefsNumberText::ParseInt64(engine::Preferences::GetString(kDeadlineKey));
    // A missing or unreadable deadline is replaced, and so is one that has passed or is closer
    // than kRenewWithinSeconds. One exactly that far away is kept. The new value is saved at once,
    // so the next run continues the same countdown.
    if (!deadline || *deadline < now + kRenewWithinSeconds) {
        deadline = now + kOfferSeconds;
        engine::Preferences::SetString(kDeadlineKey, std::to_string(*deadline));
        engine::Preferences::Save();
    }
    SpecialOfferUtilities holder;
    holder.Fill(BuiltInOffer(*deadline));
    specialOfferResult = holder.specialOfferModel.result;
    // Moves the item types from counting from 1 to the positions of kSpecialTypes. This must
    // happen exactly once for a parsed offer, and before AddItem and GrantBundle use the types as
    // indexes.
    for (ResultBundle& item : specialOfferResult.special.bundle) --item.type;
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::specialOfferSku), specialOfferResult.special.sku);
    if (started) return;
    started = true;
    // Must come before FillSpecialOffer, which enables the button when the free countdown has
    // already run out. The other way round, a claim that is ready would be locked.
    SetInteractable(freeDiamondButton, false);
    FillSpecialOffer();
    // From here on GiveSpecialPrize pays, so the flag is set only once the offer is complete.
    resultLoaded = true;
    engine::SetShown(specialOfferTitle, true);
    engine::SetShown(specialOfferBox, true);
}

// Swaps the plain price and discount views for the crossed-out and reduced ones.
void SpecialOfferManager::CheckEvent() {
    for (const auto* sale : {&oldPriceEvent, &newPriceEvent, &badge, &lineEvent})
        engine::SetShown(*sale, true);
    for (const auto* plain : {&price, &discount}) engine::SetShown(*plain, false);
}

void SpecialOfferManager::FillSpecialOffer() {
    const SpecialItems& special = specialOfferResult.special;
    specialTimeCounter = static_cast<double>(special.timer - UnixTimestamp());
    SetText(freeCount, std::to_string(specialOfferResult.free.diamond));
    if (VideoVariablesContainer* timers = SharedTimers()) {
        // Less than a second left counts as finished. Setting the counter to exactly 0 keeps
        // CountDownFree, which reacts to values below 0, from announcing the same claim again.
        if (timers->freeTimeCounter < 1) {
            timers->freeTimeCounter = 0;
            EnableFreeButton();
        } else {
            SetText(freeTimer, std::to_string(static_cast<int>(timers->freeTimeCounter)));
        }
    }
    FillPrices();
    SetText(specialPrice, special.price);
    // A discount of "+70" is shown as "+70%" with "OFF" on the line below.
    SetText(specialDiscount, special.discount + "%\nOFF");
    SetText(specialTimer, std::to_string(special.timer));
    // Items are added without clearing earlier ones, so filling twice would list the bundle twice;
    // the started flag prevents that.
    for (const ResultBundle& item : special.bundle) AddItem(item);
}

// Replaces the sale texts only when the store gives a price that can be parsed. Each failure is
// logged and leaves the texts as they were, and the rest of the panel is still filled.
void SpecialOfferManager::FillPrices() {
    if (!IAPManager::Instance) {
        LogManager::Log(
            "special offer IAPManager.Instance or specialOfferResult or specialOfferResult.special is null");
        return;
    }
    const std::string text = IAPManager::Instance->GetProductPriceBySKU(specialOfferResult.special.sku);
    LogManager::Log("special offer Original Price: " + text);
    // Anything shorter than two characters cannot hold both a currency sign and a digit.
    if (text.size() < 2) {
        LogManager::Error("special offer Original price is null or too short");
        return;
    }
    const std::optional<DiamondShopNewHud::PricePair> prices = DiamondShopNewHud::StorePrices(text);
    if (!prices) {
        LogManager::Error("special offer Failed to parse price value from original price");
        return;
    }
    if (!oldPriceEvent || !newPriceEvent) {
        LogManager::Error("special offer oldPriceEvent or newPriceEvent is null");
        return;
    }
    if (auto* old = oldPriceEvent->GetComponentInChildren<engine::Text>(true)) old->text = prices->first;
    if (auto* now = newPriceEvent->GetComponentInChildren<engine::Text>(true)) now->text = prices->second;
    LogManager::Log("special offer Discounted Price: " + prices->second);
}

// Expects item.type already lowered to count from 0. Without a prefab or a parent it adds nothing,
// and specialClone ends up pointing at the last item added.
void SpecialOfferManager::AddItem(const ResultBundle& item) {
    if (!specialPrefab || !items) return;
    engine::GameObject* element = engine::GameObject::Instantiate(specialPrefab, items.get());
    element->transform().SetLocalScale({kItemScale, kItemScale, 0});
    auto* view = element->GetComponent<SpecialPrefabModel>();
    if (!view) return;
    specialClone = view;
    const std::string* detail = At(specialDetails, item.type);
    const std::string label = detail ? *detail : std::string();
    if (const std::string* sprite = At(specialSprites, item.type); sprite && view->offerImage)
        view->offerImage->SetSprite(*sprite);
    // Income items show their label alone, because their quantity plays no part in what they pay.
    // Other kinds put the quantity first, so 4000 diamonds read "4000 " followed by the label.
    SetText(view->details, item.type >= kFirstIncomeKind && item.type <= kLastIncomeKind
                               ? label
                               : std::to_string(item.quantity) + " " + label);
    // Vehicles are paid at the top unlocked level, so the picture from the list is replaced by
    // that vehicle's. This has to follow SetSprite above, and the level is read once, when the
    // item is built.
    if (item.type == kVehicleKind && view->offerImage) {
        view->offerImage->sprite = CarProgressGuiController::ParkedSprite(CarRepository::lastFreeCar);
        view->offerImage->transform().SetLocalScale({1, 1, 0});
    }
}

void SpecialOfferManager::Update() {
    CountDown();
}

void SpecialOfferManager::CountDown() {
    // A mini-game pauses the free countdown but not the deadline, which follows real time.
    if (!MiniGameManager::IsInMiniGame()) CountDownFree(static_cast<float>(engine::Time::deltaTime));
    CountDownDeadline(engine::Time::deltaTime);
}

void SpecialOfferManager::CountDownFree(float deltaTime) {
    VideoVariablesContainer* timers = SharedTimers();
    if (!timers) return;
    // A reference, so the steps below change the shared counter itself.
    float& t = timers->freeTimeCounter;
    if (t > 0) {
        t -= deltaTime;
        // Read to the millisecond: a second of single-precision frame steps ends a hair short.
        std::array<int, 3>& key = freeSecond_.key;
        // Inside the range the millisecond read stays inside the same whole second, clear of its ends.
        if (!freeSecond_.Holds(t)) {
            // For example, 59.9996 rounds to 60 and shows "00:01:00", and 59.98 then shows
            // "00:00:59".
            const double shown = std::round(static_cast<double>(t) * 1000) / 1000;
            key = {static_cast<int>(std::floor(shown / 3600)), static_cast<int>(std::floor(shown / 60)),
                   static_cast<int>(std::floor(std::fmod(shown, 60.0)))};
            // Keeps the rounded value's second. At exactly 60 no range is kept and the next frame
            // works the key out again; at 59.98 the key holds from 59.0015 to 59.9985.
            freeSecond_.Keep(shown, kFreeMargin);
        }
        shownFree_.Set(freeTimer.get(), key, [&key] {
            return ConvertTimeToString(key[0]) + ":" + ConvertTimeToString(key[1]) + ":" +
                   ConvertTimeToString(key[2]);
        });
    } else if (t < 0) {
        if (InGameNotification::ins) InGameNotification::ins->ShowFreeGemTag();
        // Back to 0, which neither branch acts on, so the end of a countdown is handled once.
        t = 0;
        EnableFreeButton();
    }
}

void SpecialOfferManager::CountDownDeadline(double deltaTime) {
    double& t = specialTimeCounter;
    if (t > 0) {
        t -= deltaTime;
        // Counting text keeps a fixed size; DisableSpecialButton turns fitting back on for its
        // longer word.
        if (specialTimer) specialTimer->resizeTextForBestFit = false;
        std::array<int, 3>& key = deadlineSecond_.key;
        if (!deadlineSecond_.Holds(t)) {
            // From a full day upwards only whole days are shown: 200000 seconds give "2Days",
            // while 86399 give "23:59:59". The two -1 entries in the key mark the days form for
            // the choice of text below.
            const int days = static_cast<int>(std::floor(t / 86400));
            if (days == 0) {
                key = {static_cast<int>(std::floor(t / 3600)), static_cast<int>(std::floor(t / 60)) % 60,
                       static_cast<int>(std::floor(std::fmod(t, 60.0)))};
            } else {
                key = {-1, -1, days};
            }
            deadlineSecond_.Keep(t, kDeadlineMargin);
        }
        if (key[0] != -1 || key[1] != -1) {
            shownDeadline_.Set(specialTimer.get(), key, [&key] {
                return ConvertTimeToString(key[0]) + ":" + ConvertTimeToString(key[1]) + ":" +
                       ConvertTimeToString(key[2]);
            });
        } else {
            shownDeadline_.Set(specialTimer.get(), key, [&key] { return std::to_string(key[2]) + "Days"; });
        }
        // Its tint follows the state by itself; it is set again only when it was switched off.
        if (specialOfferButton && !specialOfferButton->interactable())
            SetInteractable(specialOfferButton, true);
    } else if (t < 0) {
        t = 0;
        DisableSpecialButton();
    }
}

// Works out the range of timer values for which the current key stays right, so most frames need
// no new divisions. A value of 42.5 with a margin of 0.0015 gives 42.0015 to 42.9985.
void SpecialOfferManager::SameSecond::Keep(double value, double margin) {
    // Far clear of a whole second, the rounding of a quotient never moves it across a whole count.
    constexpr double kClearance = 1e-6;
    constexpr double kLargest = 1e9;
    const double whole = std::floor(value);
    // A low end above the high end is an empty range, which stays in place when the value is too
    // large or too near a whole second.
    low = 1;
    high = 0;
    // Written as a negated comparison so that a value that is not a number also leaves the range
    // empty.
    if (!(std::abs(value) < kLargest) || value - whole <= kClearance || whole + 1 - value <= kClearance)
        return;
    low = whole + margin;
    high = whole + 1 - margin;
}

// Reached from FillSpecialOffer when the countdown had already ended, and from CountDownFree when
// it ends while the panel runs.
void SpecialOfferManager::EnableFreeButton() {
    if (InGameNotification::ins) InGameNotification::ins->ShowFreeGemTag();
    SetInteractable(freeDiamondButton, true);
    SetText(freeTimer, "Claim");
    engine::SetShown(particle1, true);
    engine::SetShown(particle2, true);
}

// Takes the offer off the page but leaves resultLoaded set, so a purchase that completes after the
// deadline is still paid by GiveSpecialPrize.
void SpecialOfferManager::DisableSpecialButton() {
    engine::SetShown(specialOfferBox, false);
    engine::SetShown(specialOfferTitle, false);
    SetInteractable(specialOfferButton, false);
    if (specialTimer) specialTimer->resizeTextForBestFit = true;
    SetText(specialTimer, "Unavailable");
}

// Only places the order; the contents are paid in GiveSpecialPrize.
void SpecialOfferManager::OnClickedBuy() {
    LogManager::Error(specialOfferResult.special.sku);
    if (StoreManager::ins) StoreManager::ins->BuyItem(specialOfferResult.special.sku);
}

// Does not look at the countdown itself: the button, enabled only by EnableFreeButton, decides
// when a claim is possible. Refilling the shared counter starts the next wait, and the button is
// locked again until it ends.
void SpecialOfferManager::ClaimFreeDiamonds() {
    if (AppLovinAds::ins) AppLovinAds::ins->SetIsFulfilled();
    if (DiamondManager::ins) DiamondManager::ins->AddFreeDiamond(specialOfferResult.free.diamond);
    if (InGameNotification::ins) InGameNotification::ins->HideShowFreeGemTag();
    engine::SetShown(particle1, false);
    engine::SetShown(particle2, false);
    if (VideoVariablesContainer* timers = SharedTimers())
        timers->freeTimeCounter = timers->freeTimeCounterDefault;
    SetInteractable(freeDiamondButton, false);
}

// Returns false and pays nothing until the offer is loaded, because the bundle would still be
// empty. For the built-in offer diamond_count adds 0, and the bundle then pays 4000 diamonds and
// four vehicles.
bool SpecialOfferManager::GiveSpecialPrize() {
    if (!resultLoaded) return false;
    if (LimitedTimeOfferHandler::ins && LimitedTimeOfferHandler::ins->limitedTimeOffer2 &&
        LimitedTimeOfferHandler::ins->limitedTimeOffer2->activeSelf() && HudEvenetHandler::ins)
        HudEvenetHandler::ins->CloseNewLimitedTimeOffer();
    DiamondManager::Add(specialOfferResult.special.diamond_count);
    OfferPrizes::GrantBundle(kSpecialTypes, specialOfferResult.special.bundle);
    return true;
}

// A freeTimeCounter of 0 means either a finished countdown or no shared container, and an empty
// disableTime means the component was never switched off.
nlohmann::json SpecialOfferManager::DumpState() const {
    const VideoVariablesContainer* timers = VideoVariablesContainer::ins;
    return {
        {"resultLoaded", resultLoaded},
        {"started", started},
        {"sku", specialOfferResult.special.sku},
        {"deadline",
         engine::ToIso8601(engine::FromUnixSeconds(static_cast<double>(specialOfferResult.special.timer)))},
        {"specialTimeCounter", specialTimeCounter},
        {"disableTime",
         disableTime > 0 ? engine::ToIso8601(engine::FromUnixSeconds(static_cast<double>(disableTime))) : ""},
        {"freeDiamond", specialOfferResult.free.diamond},
        {"freeTimeCounter", timers ? timers->freeTimeCounter : 0},
        {"bundle", ResultBundle::Dump(specialOfferResult.special.bundle)}};
}

}  // namespace DiamondShop::Special
