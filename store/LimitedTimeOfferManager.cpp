/*
 * Runs the limited-time offer page, from the handler's offer to the purchase. Start calls Fill,
 * which copies the offer into `result`, builds the prize elements, writes the price texts and sets
 * the countdown in seconds. Update then lowers that countdown and asks the HUD to close the page
 * once it runs out, while OnClickedBuy buys the sku of the copied offer. `filled` ties these
 * together: without a handler Fill leaves it false, and Update then does nothing. The free
 * functions turn price, discount and bundle data into display texts and hold no state.
 */
#include "store/LimitedTimeOfferManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playfield/CarProgressGuiController.h"
#include "playfield/CarRepository.h"
#include "services/BannerManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/StoreManager.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"

namespace LimitedTimeOffer {
namespace {
// `ins` is static and outlives the component it points to, so the engine is given a way to put it
// back to null.
engine::StaticReset reset([] { LimitedTimeOfferManager::ins = nullptr; });

// The bundle item type that AddPrize shows as a vehicle, with its own picture and an "x" count.
constexpr int kVehicleType = 3;
// Compared inclusively with `lastFreeCar`: at 15 the page shows four vehicles, at 14 still the
// bundle's own count.
constexpr int kFixedVehicleCountFrom = 15;
constexpr float kVehiclePictureScale = 1.6f;

// Strips from each end every character found in `marks`, in whatever order they come, so "-50%"
// with "%+-" becomes "50". Marks inside the text stay.
std::string_view Trim(std::string_view text, std::string_view marks) {
    while (!text.empty() && marks.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
    while (!text.empty() && marks.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<float> OfferNumber(std::string_view text, std::string_view marks) {
    text = Trim(text, marks);
    float value = 0;
    // `from_chars` ignores the locale and stops at the first character it can't use. The check
    // that `end` reached the end of the text is what refuses "4.99 USD", which would otherwise
    // read as 4.99.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {

// A type outside the list gives an empty text, so a short description list leaves the prize line
// without a name and is never read past its end.
std::string Describe(const std::vector<std::string>& descriptions, int type) {
    return type >= 0 && static_cast<size_t>(type) < descriptions.size()
               ? descriptions[static_cast<size_t>(type)]
               : std::string();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

std::optional<double> OldPrice(const std::string& price, const std::string& discount) {
    const std::optional<float> amount = OfferNumber(price, "$");
    const std::optional<float> off = OfferNumber(discount, "%+-");
    // Written as a negated range so that NaN, which `from_chars` can parse, fails too. A discount
    // of 100 must stay out because the next line divides by 100 minus the discount.
    if (!amount || !off || !(*off >= 0 && *off < 100)) return std::nullopt;
    // "$4.99" with "-50%" gives 4.99 x 100 / 50 = 9.98.
    const float old = *amount * (100.0f / (100.0f - *off));
    // Halves go to the even cent (the default rounding mode).
    return std::nearbyint(static_cast<double>(old) * 100) / 100;
}

void AddPrize(const engine::Prefab& prefab, engine::GameObject& parent, const ResultBundle& item,
              const std::vector<std::string>& sprites, const std::vector<std::string>& descriptions,
              std::optional<int> vehicleCount) {
    engine::GameObject* element = engine::GameObject::Instantiate(prefab, &parent);
    // Sets the element's own scale to 1 after it has been placed under the parent.
    element->transform().SetLocalScale({1, 1, 1});
    auto* prize = element->GetComponent<LimitedTimeOfferModel>();
    // A prefab without the model component still leaves its element under the parent, only with
    // nothing filled in.
    if (!prize) return;
    const std::string description = Describe(descriptions, item.type);
    // The default line, such as "5 " and the description for a quantity of 5. The type checks
    // below replace it for types 3 to 6.
    std::string text = std::to_string(item.quantity) + " " + description;
    if (prize->offerImage && item.type >= 0 && static_cast<size_t>(item.type) < sprites.size())
        prize->offerImage->SetSprite(sprites[static_cast<size_t>(item.type)]);
    // Types 4 to 6 show their description alone, without the quantity.
    if (item.type >= 4 && item.type <= 6) text = description;
    if (item.type == kVehicleType) {
        if (prize->offerImage) {
            // Replaces the picture set from `sprites` above, so this has to come after that step.
            // The vehicle shown follows the player's `lastFreeCar`, not the bundle.
            prize->offerImage->sprite = CarProgressGuiController::ParkedSprite(CarRepository::lastFreeCar);
            prize->offerImage->transform().SetLocalScale({kVehiclePictureScale, kVehiclePictureScale, 0});
        }
        // With a `vehicleCount` of 4 the line starts "x4" even if the bundle's quantity is 1;
        // without one it starts "x1".
        text = "x" + std::to_string(vehicleCount.value_or(item.quantity)) + " " + description;
    }
    SetText(prize->description, text);
}

void LimitedTimeOfferManager::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent);
}

void LimitedTimeOfferManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LimitedTimeOfferManager::Start() {
    Fill();
}

void LimitedTimeOfferManager::Fill() {
    // Leaving before `filled` is set keeps Update from counting down the default 100 seconds and
    // closing the page.
    if (!LimitedTimeOfferHandler::ins) return;
    result = LimitedTimeOfferHandler::ins->limitedOfferResult;
    filled = true;
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(true, true);
    // From this level the page promises four vehicles, whatever the bundle's count.
    const std::optional<int> vehicles =
        CarRepository::lastFreeCar >= kFixedVehicleCountFrom ? std::optional<int>(4) : std::nullopt;
    // Without a template or a parent the prizes are skipped, but the prices and the countdown
    // below are still set.
    if (prizePrefab && parentOfPrizes)
        for (const ResultBundle& item : result.bundle)
            AddPrize(prizePrefab, *parentOfPrizes, item, prizesSprites, prizesDescription, vehicles);
    SetText(diamondCount, std::to_string(result.diamond_count));
    SetText(discountPercent, result.discount);
    SetText(discountPrice, result.price);
    const std::optional<double> old = OldPrice(result.price, result.discount);
    // The largest float stands for "no old price"; the old price text is then blanked instead of
    // showing that number.
    originalPrice = old.value_or(std::numeric_limits<float>::max());
    if (old) {
        // Room enough for the largest float, whose 39 digits with "$" and two decimals take 43
        // characters.
        char shown[64];
        std::snprintf(shown, sizeof shown, "$%.2f", *old);
        SetText(oldPrice, shown);
    } else {
        SetText(oldPrice, "");
    }
    // The offer's duration is in minutes: 30 becomes 1800 seconds.
    timeRemaining = static_cast<float>(result.duration) * 60;
}

void LimitedTimeOfferManager::Update() {
    if (!filled) return;
    if (timeRemaining > 0) {
        timeRemaining -= static_cast<float>(engine::Time::deltaTime);
    } else if (timeRemaining < 0) {
        // Back to exactly 0, where neither branch applies, so the page is asked to close once and
        // not on every later frame.
        timeRemaining = 0;
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLimitedOfferPage();
    }
    const int seconds = static_cast<int>(std::floor(timeRemaining));
    // The whole second is the key for the shown text; 125 seconds read "2m 5s".
    shownTime_.Set(remainingTime.get(), seconds, [seconds] {
        return std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
    });
}

void LimitedTimeOfferManager::OnClickedBuy() {
    if (StoreManager::ins) StoreManager::ins->BuyItem(result.sku);
}

nlohmann::json LimitedTimeOfferManager::DumpState() const {
    return {{"filled", filled},
            {"sku", result.sku},
            {"timeRemaining", timeRemaining},
            {"originalPrice", originalPrice}};
}

}  // namespace LimitedTimeOffer
