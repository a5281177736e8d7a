#pragma once

#include <optional>
#include <string>
#include <utility>

// The price texts of the shop pages: the built-in (old, current) pairs when the store has no
// usable price, the pair made from a store price, and the membership button's texts.
namespace ShopPriceTexts {

using Pair = std::pair<std::string, std::string>;

// By item position; the last pair stands for every later position.
Pair BuiltIn(int position);
// "$0.99" gives ("$1.98", "$0.99"): the sign, then twice the amount and the amount, two decimals.
// None when the text is not a sign followed by a number.
std::optional<Pair> FromStore(const std::string& storePrice);

struct MemberButton {
    std::string price;
    std::string detail;
};
// The membership button of the diamond shop: the free trial, the weekly price once bought, or
// the member's line.
MemberButton MembershipButton(int memberShipBuyStatus, bool isMember);

}  // namespace ShopPriceTexts
