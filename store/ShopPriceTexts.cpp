/*
 * Makes the old and new price texts for a shop offer, and the texts of the membership button.
 * FromStore derives a pair from the store's price and gives nothing when it cannot read it;
 * BuiltIn supplies fixed pairs by position.
 */
#include "store/ShopPriceTexts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace ShopPriceTexts {
namespace {
// Old price, then new price; each old one is twice the new.
constexpr const char* kBuiltIn[][2] = {{"$1.98", "$0.99"},  {"$4.78", "$2.39"},   {"$9.58", "$4.79"},
                                       {"$18.98", "$9.49"}, {"$48.98", "$24.49"}, {"$95.98", "$47.99"}};
constexpr int kPairs = sizeof kBuiltIn / sizeof kBuiltIn[0];

std::string TwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
}  // namespace

Pair BuiltIn(int position) {
    // Positions outside the table use the nearest row: -1 gives the first pair and 9 the last.
    const int row = std::clamp(position, 0, kPairs - 1);
    return {kBuiltIn[row][0], kBuiltIn[row][1]};
}

std::optional<Pair> FromStore(const std::string& storePrice) {
    // The sign is one character, which in UTF-8 may take up to four bytes ("€").
    size_t signBytes = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so "€" counts as three bytes and "$"
    // as one.
    while (signBytes < storePrice.size() && signBytes < 4 &&
           (static_cast<unsigned char>(storePrice[signBytes]) & 0xC0) == 0x80)
        ++signBytes;
    if (storePrice.size() <= signBytes) return std::nullopt;
    const std::string sign = storePrice.substr(0, signBytes);
    double amount = 0;
    const char* first = storePrice.data() + signBytes;
    const char* last = storePrice.data() + storePrice.size();
    const auto [end, error] = std::from_chars(first, last, amount);
    // "$4.99" gives "$9.98" and "$4.99"; "€4,99" stops at the comma and gives nothing.
    if (error != std::errc() || end != last || amount < 0) return std::nullopt;
    return Pair{sign + TwoDecimals(2 * amount), sign + TwoDecimals(amount)};
}

MemberButton MembershipButton(int memberShipBuyStatus, bool isMember) {
    // Membership is tested first, so a member sees this text whatever the buy status.
    if (isMember) return {"You have gold membership", ""};
    if (memberShipBuyStatus >= 1) return {"4.99$", "Per week"};
    return {"3 DAYS FREE TRIAL", ""};
}

}  // namespace ShopPriceTexts
