/*
 * Builds and fills the diamond shop page, takes its buy clicks and pays bought packs. On enable
 * the page first makes one item per pack of the shipped table with built-in prices, then
 * `FillDiamondShop` takes over the manager's catalogue and writes counts and store prices into
 * those same items. `itemsLoaded` guards the building and `Isloaded` the filling, so each is done
 * once. A click goes from the item's id text through `OnClickedBuy` to `diamondShopSku` and on to
 * the store selector. `GiveDiamondPrizes` looks the bought product id up in `result`.
 */
#include "store/DiamondShopNewHud.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "session/DiamondManager.h"
#include "store/DiamondShopItemsModel.h"
#include "store/DiamondShopNewManager.h"
#include "store/IAPManager.h"
#include "store/MemberShipManager.h"
#include "store/StoreManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { DiamondShopNewHud::ins = nullptr; });

// Indexed by item position. In each pair the old price is twice the current one, the same ratio
// `StorePrices` gives a store price.
const DiamondShopNewHud::PricePair kOfflinePrices[] = {
    {"$1.98", "$0.99"},  {"$4.78", "$2.39"},   {"$9.58", "$4.79"},
    {"$18.98", "$9.49"}, {"$48.98", "$24.49"}, {"$95.98", "$47.99"},
};

// Puts the sign in front and keeps two decimals: "$" and 1.98 give "$1.98". `snprintf` cuts an
// overlong number to the buffer instead of running past it.
std::string Money(const std::string& sign, double amount) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", amount);
    return sign + digits;
}

// The length of the UTF-8 character the text starts with.
size_t FirstCharacterBytes(const std::string& text) {
    // The cast to unsigned keeps the shifts below right for bytes above 0x7F. "$" is 0x24 and
    // takes one byte; "€" starts with 0xE2, whose upper four bits are 0xE, and takes three. A byte
    // that can't start a character counts as one.
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t bytes = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    // A character cut off at the end of the text must not count more bytes than there are.
    return std::min(bytes, text.size());
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

// ---------------------------------------------------------------- lifecycle

DiamondShopNewHud* DiamondShopNewHud::Page() {
    // `ins` is null until `Awake` has claimed it, so a purchase that arrives before that has to
    // search the scene for the page.
    return ins ? ins : engine::GameObject::FindObjectOfType<DiamondShopNewHud>(true);
}

// One page per scene: it belongs to its window, which the scene builds again after a reload.
void DiamondShopNewHud::Awake() {
    if (!engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent)) return;
    ShowDiamondShopItems();
}

// The table's items come first, so the page has packs and built-in prices to show even while the
// manager has no catalogue yet.
void DiamondShopNewHud::OnEnable() {
    if (Isloaded) return;
    LoadDiamondShopItems(LoadDefaultSkus());
    FillDiamondShop();
}

// A second attempt, for a page that `OnEnable` could not fill. Once the page is filled, this only
// closes the loading page.
void DiamondShopNewHud::Start() {
    FillDiamondShop();
}

void DiamondShopNewHud::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// ---------------------------------------------------------------- filling

void DiamondShopNewHud::ShowDiamondShopItems() {
    if (warningMsg) warningMsg->SetActive(false);
    if (diamondShop) diamondShop->SetActive(true);
    if (memberShipButton) memberShipButton->SetActive(true);
}

void DiamondShopNewHud::FillDiamondShop() {
    if (Isloaded) {
        CloseLoadingPage();
        return;
    }
    // Without its manager yet, the page waits for the manager's first load to fill it.
    DiamondShopNewManager* manager = DiamondShopNewManager::ins;
    if (!manager || !manager->resultLoaded) {
        // `LoadData` sets `resultLoaded` and calls `FillDiamondShop` again through its linked
        // page. That inner call does the filling, so the outer one just returns.
        if (manager) manager->LoadData();
        return;
    }
    LogManager::Log("|| resultLoaded True");
    result = manager->diamondShopResult;
    LogManager::Log("New Diamond shop Filling");
    if (warningMsg) warningMsg->SetActive(false);
    FeedDiamondShopItems(result);
    ShowDiamondShopItems();
    // From here on `OnEnable` builds nothing and `FillDiamondShop` only closes the loading page.
    // Nothing in this class sets it back.
    Isloaded = true;
    CloseLoadingPage();
}

const DiamondShopResult& DiamondShopNewHud::LoadDefaultSkus() {
    const std::optional<std::string> text = engine::Resources::LoadText(kDefaultTable);
    if (!text) LogManager::Error(std::string("diamond shop table missing: ") + kDefaultTable);
    // A missing table is read as "[]", so the page gets an empty catalogue. The returned reference
    // is the member `result` itself, which this call has replaced.
    result = DiamondShopResult::FromTableText(text.value_or("[]"));
    return result;
}

void DiamondShopNewHud::LoadDiamondShopItems(const DiamondShopResult& catalogue) {
    // A second run would clone another set of items under the same parent.
    if (itemsLoaded) return;
    diamondShopSku.clear();
    if (DiamondShopNewManager::ins) DiamondShopNewManager::ins->diamondShopResult = catalogue;
    for (size_t i = 0; i < catalogue.result.size() && itemsPrefabEvent && parentOfItems; ++i) {
        const ShopItem& entry = catalogue.result[i];
        engine::GameObject* clone = engine::GameObject::Instantiate(itemsPrefabEvent, parentOfItems.get());
        clone->transform().SetLocalScale({1, 1, 1});
        // Stored before the view is checked, so a clone without a model still takes its place and
        // the index in `diamondShopSku` stays the catalogue position.
        diamondShopSku.push_back(entry.sku);
        auto* view = clone->GetComponent<DiamondShopItemsModel>();
        if (!view) continue;
        if (view->itemSprite && i < diamondShopSprites.size())
            view->itemSprite->SetSprite(diamondShopSprites[i]);
        if (view->itemSprite && i < diamondShopSpritesScale.size()) {
            const float s = diamondShopSpritesScale[i];
            view->itemSprite->gameObject().transform().SetLocalScale({s, s, 1});
        }
        SetText(view->diamondCount, std::to_string(entry.count));
        // This text is more than a label: `BindBuy` reads the position back from it on a click.
        SetText(view->id, std::to_string(i));
        OfflinePriceHandlerOn(*view, static_cast<int>(i));
        BindBuy(*view);
    }
    itemsLoaded = true;
}

void DiamondShopNewHud::FeedDiamondShopItems(const DiamondShopResult& catalogue) {
    std::vector<DiamondShopItemsModel*> views = ItemViews();
    // No views means the items are not built yet, so they are made from this catalogue. If
    // `itemsLoaded` is already set, that call does nothing and the feed ends here.
    if (views.empty()) {
        LoadDiamondShopItems(catalogue);
        views = ItemViews();
        if (views.empty()) return;
    }
    // With six views and four packs only the first four views are rewritten; with more packs than
    // views the surplus packs are not shown.
    const size_t count = std::min(views.size(), catalogue.result.size());
    std::vector<std::string> storeTexts;
    // All texts are gathered before any price is chosen, because `ShownPrices` compares each one
    // with its neighbour.
    for (size_t i = 0; i < count; ++i) storeTexts.push_back(StorePriceText(catalogue.result[i].sku));
    const std::vector<PricePair> prices = ShownPrices(storeTexts);
    // A buy status that was never stored reads as -1, which gives the trial text unless the player
    // is a member.
    const PricePair membership =
        MembershipTexts(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::MemberShipBuyStatus), -1),
                        MemberShipManager::ins && MemberShipManager::ins->isMember);
    for (size_t i = 0; i < count; ++i) {
        DiamondShopItemsModel& view = *views[i];
        const ShopItem& entry = catalogue.result[i];
        SetText(view.diamondCount, std::to_string(entry.count));
        SetText(view.id, std::to_string(i));
        if (view.price)
            view.price->text = prices[i].first;
        else
            LogManager::Error("diamond shop Price text component is null");
        if (view.newprice)
            view.newprice->text = prices[i].second;
        else
            LogManager::Error("diamond shop New price text component is null");
        LogManager::Log("diamond shop Price for SKU " + entry.sku + ": " + prices[i].first);
        LogManager::Log("diamond shop New price for SKU " + entry.sku + ": " + storeTexts[i]);
        SetText(memberShipButtonPriceText, membership.first);
        // The trial's detail line stays as the template has it.
        if (membership.first != kTrialText) SetText(memberShipButtonPriceDetailText, membership.second);
        BindBuy(view);
    }
}

void DiamondShopNewHud::OfflinePriceHandlerOn(DiamondShopItemsModel& itemClone, int i) {
    const PricePair pair = OfflinePrices(i);
    SetText(itemClone.price, pair.first);
    SetText(itemClone.newprice, pair.second);
}

// Returns the views in child order, leaving out inactive children and those without a model.
// `FeedDiamondShopItems` matches them to packs by this order, so reordering the children changes
// which pack a view shows.
std::vector<DiamondShopItemsModel*> DiamondShopNewHud::ItemViews() const {
    std::vector<DiamondShopItemsModel*> views;
    if (!parentOfItems) return views;
    for (size_t i = 0; i < parentOfItems->childCount(); ++i) {
        engine::GameObject* child = parentOfItems->GetChild(i);
        if (!child->activeSelf()) continue;
        if (auto* view = child->GetComponent<DiamondShopItemsModel>()) views.push_back(view);
    }
    return views;
}

// The button asks for the item its view names, read back from the view's id text.
void DiamondShopNewHud::BindBuy(DiamondShopItemsModel& view) {
    if (!view.buyButton) return;
    // Items are bound when built and again when fed; without the removal one click would ask for
    // the pack twice.
    view.buyButton->onClick.RemoveAllListeners();
    // The listener holds references and tests them at the click, rather than raw pointers to a
    // page or item that may be gone by then.
    engine::Ref<DiamondShopNewHud> self(this);
    engine::Ref<DiamondShopItemsModel> item(&view);
    view.buyButton->onClick.AddListener([self, item] {
        if (!self || !item || !item->id) return;
        int16_t position = -1;
        const std::string& text = item->id->text;
        // Empty text, text without a leading number or a number beyond 16 bits, such as "40000",
        // leaves the click without effect. `OnClickedBuy` checks the range of what remains.
        if (std::from_chars(text.data(), text.data() + text.size(), position).ec != std::errc()) return;
        self->OnClickedBuy(position);
    });
}

// ---------------------------------------------------------------- prices

DiamondShopNewHud::PricePair DiamondShopNewHud::OfflinePrices(int position) {
    constexpr int last = static_cast<int>(std::size(kOfflinePrices)) - 1;
    // Positions past the table use its last pair: position 9 is clamped to 5 and gives "$95.98"
    // and "$47.99". Negative positions use the first pair.
    return kOfflinePrices[std::clamp(position, 0, last)];
}

std::optional<DiamondShopNewHud::PricePair> DiamondShopNewHud::StorePrices(const std::string& storeText) {
    if (storeText.empty()) return std::nullopt;
    const size_t signBytes = FirstCharacterBytes(storeText);
    const std::string sign = storeText.substr(0, signBytes);
    const std::string number = storeText.substr(signBytes);
    double price = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), price);
    // The whole remainder has to be a number. "$4.99" gives "$9.98" and "$4.99", while "$1,299.00"
    // stops at the comma and "4.99 €" at the space, so both give none.
    if (error != std::errc() || end != number.data() + number.size() || price < 0) return std::nullopt;
    return PricePair{Money(sign, 2 * price), Money(sign, price)};
}

std::vector<DiamondShopNewHud::PricePair> DiamondShopNewHud::ShownPrices(
    const std::vector<std::string>& storeTexts) {
    std::vector<PricePair> shown;
    for (size_t i = 0; i < storeTexts.size(); ++i) {
        const std::string& next = i + 1 < storeTexts.size() ? storeTexts[i + 1] : storeTexts[i];
        const std::optional<PricePair> store = StorePrices(storeTexts[i]);
        // Equal neighbours count as not delivered, which also covers a row of empty texts. For
        // "$0.99", "$0.99", "$4.99" the first item equals the second and shows its built-in pair,
        // the second shows "$1.98" and "$0.99", and the third, compared with itself, shows the
        // built-in "$9.58" and "$4.79".
        const bool undelivered = storeTexts[i] == next || !store;
        shown.push_back(undelivered ? OfflinePrices(static_cast<int>(i)) : *store);
    }
    return shown;
}

DiamondShopNewHud::PricePair DiamondShopNewHud::MembershipTexts(int memberShipBuyStatus, bool isMember) {
    // Membership is tested first, so it wins over any stored buy status.
    if (isMember) return {kMemberText, ""};
    if (memberShipBuyStatus >= 1) return {kBuyerText, kBuyerDetailText};
    return {kTrialText, ""};
}

// The store's localised price text; empty while the store has not delivered the product.
std::string DiamondShopNewHud::StorePriceText(const std::string& sku) {
    return IAPManager::Instance ? IAPManager::Instance->GetProductPriceBySKU(sku) : "";
}

// ---------------------------------------------------------------- buying and paying

void DiamondShopNewHud::OnClickedBuy(int id) {
    // The sign is tested before the cast to an unsigned index. An id outside the list asks the
    // store for nothing.
    if (id < 0 || static_cast<size_t>(id) >= diamondShopSku.size()) return;
    if (StoreManager::ins) StoreManager::ins->BuyItem(diamondShopSku[static_cast<size_t>(id)]);
}

void DiamondShopNewHud::MemberShipButton() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenGoldMemberShipPopUp();
}

bool DiamondShopNewHud::GiveDiamondPrizes(const std::string& sku) {
    // A payout can come before the page was ever enabled; the shipped table then serves as the
    // catalogue.
    const DiamondShopResult& catalogue = result.result.empty() ? LoadDefaultSkus() : result;
    std::vector<int> packs;
    // The counts are collected before anything is paid, so an unknown id changes no balance. Two
    // packs of 30 and 180 under one id would pay 210 in all.
    for (const ShopItem& entry : catalogue.result)
        if (entry.sku == sku) packs.push_back(entry.count);
    if (packs.empty()) return false;
    {
        // The batch covers all the additions and the save, and is committed before the first
        // congratulation page is asked for.
        engine::PrefsBatch together;
        for (int count : packs) DiamondManager::Add(count);
        if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
        together.Commit();
    }
    for (int count : packs) {
        LogManager::Log("diamond shop paid " + std::to_string(count) + " diamonds for " + sku);
        if (CongratulatonManeger::ins) CongratulatonManeger::ins->ShowPaidDiamonds(count);
    }
    return true;
}

void DiamondShopNewHud::CloseLoadingPage() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
}

// Reads the texts from the live views, so the dump tells what the items show, with "" for a text
// component that is not set.
nlohmann::json DiamondShopNewHud::DumpState() const {
    nlohmann::json items = nlohmann::json::array();
    for (const DiamondShopItemsModel* view : ItemViews())
        items.push_back({{"id", view->id ? view->id->text : ""},
                         {"diamondCount", view->diamondCount ? view->diamondCount->text : ""},
                         {"price", view->price ? view->price->text : ""},
                         {"newprice", view->newprice ? view->newprice->text : ""}});
    return {{"itemsLoaded", itemsLoaded},
            {"Isloaded", Isloaded},
            {"diamondShopSku", diamondShopSku},
            {"result", result.ToJson()},
            {"items", items},
            {"memberShipButtonPriceText", memberShipButtonPriceText ? memberShipButtonPriceText->text : ""}};
}
