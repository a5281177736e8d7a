/*
 * Shows one shop item and connects its button to the purchase. Initialize fills the view through
 * SetUI and then adds the click listener. SetUI takes prices from the store when it is initialized
 * and from the table otherwise; both ways show the real price as the new one and its double as the
 * old one. The helpers at the top read and write the numbers without throwing.
 */
#include "store/PowerUpShopItem.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "foundations/LogManager.h"
#include "store/IAPManager.h"

namespace PowerShop {
namespace {

// Text made of spaces alone becomes empty. The casts matter because isspace is undefined for
// negative char values, which UTF-8 bytes can have.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// A decimal written with "." and nothing else around it; with the count of its decimals.
struct Decimal {
    double value;
    int places;
};

std::optional<Decimal> ReadDecimal(const std::string& text) {
    const std::string number = Trim(text);
    if (number.empty()) return std::nullopt;
    double value = 0;
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(number.data(), last, value, std::chars_format::fixed);
    // The whole text must be used up: "1.234.56" stops at the second point and is refused. The
    // fixed format also refuses exponents such as "1e3".
    if (error != std::errc() || end != last) return std::nullopt;
    const size_t point = number.find('.');
    // For "3.50" the size is 4 and the point is at 1, so 4 - 1 - 1 gives 2 places; the trailing
    // zero counts.
    return Decimal{value, point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1)};
}

// snprintf stays within the buffer, so a text longer than 63 characters is cut off.
std::string Fixed(double value, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// A number in its shortest exact form: 3.98, 10, 2469.12.
std::string Shortest(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : Fixed(value, 2);
}

void Set(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void PowerUpShopItem::Initialize(const ItemData* data) {
    SetUI(data);
    if (!action || !data) {
        LogManager::Error("power up shop: Action button or data is null");
        return;
    }
    // The listener holds its own copy of the item, so a later click does not depend on the
    // caller's record still existing. Each call adds a listener, so a view should be initialized
    // once.
    action->onClick.AddListener([item = *data] {
        LogManager::Log("power up shop: Adding functionality for item with SKU: " + item.sku);
        AddFunctionality(item);
    });
}

void PowerUpShopItem::AddFunctionality(const ItemData& data) {
    if (IAPManager::Instance) IAPManager::Instance->BuyPowerUp(data.sku);
}

void PowerUpShopItem::SetUI(const ItemData* data) {
    if (!data) {
        LogManager::Error("ItemData is null. Cannot set UI.");
        return;
    }
    if (data->sku.empty()) {
        LogManager::Error("SKU is null or empty in ItemData.");
        return;
    }
    // An empty price blanks the new price and leaves the old price, quantity and picture as they
    // were; an empty product id, above, leaves the whole view untouched.
    if (data->price.empty()) {
        LogManager::Error("power up shop: Price is null or empty in ItemData.");
        Set(newPrice.get(), "");
        return;
    }
    // The source is chosen at this moment; a store that becomes ready later changes nothing here
    // until SetUI runs again. SetStorePrices uses the store instance without a check and depends
    // on this condition.
    if (IAPManager::Instance && IAPManager::Instance->IsInitialized())
        SetStorePrices(data->sku);
    else
        SetTablePrices(data->price);
    Set(quantity.get(), data->quantity);
    if (data->itemSpritePath.empty()) {
        LogManager::Error("Item sprite path is null or empty in ItemData.");
    } else if (itemSprite) {
        // Pictures are named; a name no table draws shows its placeholder.
        itemSprite->SetSprite(data->itemSpritePath);
    }
}

// The store's text is the new price and twice its number the old: the sign is what comes
// before the first digit. A number that is not a plain decimal once its commas are points
// ("1.234,56", or a sign written after it) falls back to the store's numeric value.
void PowerUpShopItem::SetStorePrices(const std::string& sku) {
    const std::string text = IAPManager::Instance->GetProductPriceBySKU(sku);
    // No store text leaves both price labels as they were.
    if (text.empty()) return;
    Set(newPrice.get(), text);
    const size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) {
        LogManager::Error("power up shop: Price string does not contain digits: " + text);
        Set(oldPrice.get(), text);
        return;
    }
    const std::string prefix = Trim(text.substr(0, digit));
    std::string number = Trim(text.substr(digit));
    // ReadDecimal accepts only a point as decimal mark. "€ 4,99" splits into "€" and "4,99", which
    // becomes 4.99, and the old price reads "€9.98" without the space.
    for (char& c : number)
        if (c == ',') c = '.';
    if (const std::optional<Decimal> value = ReadDecimal(number)) {
        const std::string old = prefix + Fixed(value->value * 2, 2);
        Set(oldPrice.get(), old);
        LogManager::Log("power up shop: Overridden price from IAPManager. New price: " + text +
                        ", old price: " + old);
        return;
    }
    LogManager::Error("power up shop: Could not parse numeric value '" + number +
                      "' from price string: " + text);
    Set(oldPrice.get(), Shortest(IAPManager::Instance->GetOnlyProductPriceBySKU(sku) * 2) + prefix);
}

// The old price keeps the table's number of decimals: "4.99" gives "9.98" and "5" gives "10". A
// price that cannot be read is still shown as the new price, while the old one stays unchanged.
void PowerUpShopItem::SetTablePrices(const std::string& price) {
    Set(newPrice.get(), price);
    if (const std::optional<Decimal> value = ReadDecimal(price))
        Set(oldPrice.get(), Fixed(value->value * 2, value->places));
    else
        LogManager::Error("Invalid price format: " + price);
}

}  // namespace PowerShop
