/*
 * Builds the page's item views and keeps them sorted by what is owned. Start picks the word handed
 * to the items, fills the two lists from the ladder repositories and sorts; OnEnable sorts again
 * through UpdateBuyingPossibility. Sorting makes four passes that share one place counter, so the
 * order of the passes decides the layout. They rely on each list being in table order with its
 * owned rungs at the front, which FillShopWithItems sets up.
 */
#include "store/OthersShopManager.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "session/GameManager.h"
#include "store/CarDiscountRepository.h"
#include "store/ENUM_OtherShopItemType.h"
#include "store/RaceEarningIncreaseRepository.h"

namespace {

engine::StaticReset reset([] { OthersShopManager::ins = nullptr; });

using List = std::vector<engine::Ref<OtherShopItemController>>;

// An owned prefix moves to the counter's places; the first rung not owned goes to `nextAt`.
void PlaceOwnedAndNext(const List& list, int nextAt, int& p) {
    for (const engine::Ref<OtherShopItemController>& item : list) {
        // An empty reference takes no place: the counter stays, so no gap opens in the sibling
        // order.
        if (!item) continue;
        const bool owned = item->GetIsOwned();
        // The next rung goes in above items already placed and pushes them down by one, so the
        // counter moves on for it too. With two owned earning rungs, these take 0 and 1, the next
        // rung goes to 0, the owned ones end at 1 and 2, and p leaves as 3.
        item->gameObject().SetSiblingIndex(owned ? p : nextAt);
        item->SetButtonStatus();
        ++p;
        if (!owned) return;
    }
}

// Every rung after the first one not owned, in list order.
void PlaceTheRest(const List& list, int& p) {
    bool passedNext = false;
    for (const engine::Ref<OtherShopItemController>& item : list) {
        if (!item || item->GetIsOwned()) continue;
        // The first rung not owned already has its place from PlaceOwnedAndNext; moving it here
        // would drop it among the locked ones.
        if (!passedNext) {
            passedNext = true;
            continue;
        }
        item->gameObject().SetSiblingIndex(p);
        item->SetButtonStatus();
        ++p;
    }
}

// Each pass is guarded on its own, so an exception in one list is logged and the other passes
// still run, going on from the place the counter had reached.
template <class Pass>
void Swallowed(const char* what, Pass pass) {
    try {
        pass();
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("Others shop ") + what + ": " + error.what());
    }
}

// Lists the children as they stand under the content object, not as the two lists hold them;
// without a content object the result is an empty array.
nlohmann::json Order(const engine::Ref<engine::GameObject>& content) {
    nlohmann::json names = nlohmann::json::array();
    if (!content) return names;
    for (size_t i = 0; i < content->childCount(); ++i) names.push_back(content->GetChild(i)->name());
    return names;
}

}  // namespace

void OthersShopManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void OthersShopManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void OthersShopManager::OnEnable() {
    // Before Start has run, the lists are emptied and the sort below has nothing to move. Later
    // enables keep the items and only reorder them.
    if (!isListesLoaded) {
        earningIncreaseItemsControllers.clear();
        discountItemControllers.clear();
    }
    UpdateBuyingPossibility();
}

void OthersShopManager::Start() {
    const std::string word = GameManager::IsMainRace() ? "Planes" : "Cars";
    // Both words must be set before the fill, because AddItem passes them to each item's Init.
    disType = word;
    earnType = word;
    isListesLoaded = true;
    FillShopWithItems();
    UpdateBuyingPossibility();
}

void OthersShopManager::AddItem(const engine::Prefab& prefab, int position, int itemType, List& list,
                                const std::string& name) {
    if (!prefab || !shopContent) return;
    engine::GameObject* object = engine::GameObject::Instantiate(prefab, shopContent.get());
    object->SetName(name + std::to_string(position));
    auto* item = object->GetComponent<OtherShopItemController>();
    // An object without the controller stays in the scene but does not enter the list, so list
    // places equal rung positions only while no item is skipped.
    if (!item) return;
    list.emplace_back(item);
    item->Init(position, itemType == 0 ? disType : earnType, itemType);
}

// Owned rungs first, so that each list ends in table order: rungs are owned as a prefix.
void OthersShopManager::FillShopWithItems() {
    const int earning = static_cast<int>(ENUM_OtherShopItemType::raceEarningIncreasement);
    const int discount = static_cast<int>(ENUM_OtherShopItemType::carDiscount);
    const RaceEarningIncreaseRepository* earnings = RaceEarningIncreaseRepository::ins;
    const CarDiscountRepository* discounts = CarDiscountRepository::ins;
    // A missing repository counts as zero rungs, which also keeps the loops below from reaching
    // through its null pointer.
    const int earningRungs = earnings ? earnings->RungCount() : 0;
    const int discountRungs = discounts ? discounts->RungCount() : 0;
    int firstFreeEarning = 0;
    while (firstFreeEarning < earningRungs && earnings->IsOwned(firstFreeEarning))
        AddItem(earningIncreaseShopItemPrefab, firstFreeEarning++, earning, earningIncreaseItemsControllers,
                "EarningItem");
    int firstFreeDiscount = 0;
    while (firstFreeDiscount < discountRungs && discounts->IsOwned(firstFreeDiscount))
        AddItem(discountShopItemPrefab, firstFreeDiscount++, discount, discountItemControllers,
                "DiscountItem");
    // The owned prefix is already in the list, so only the remaining rungs are added. With four
    // rungs and two owned, the loop above adds 0 and 1 and this one adds 2 and 3.
    for (int i = 0; i < earningRungs; ++i)
        if (!earnings->IsOwned(i))
            AddItem(earningIncreaseShopItemPrefab, i, earning, earningIncreaseItemsControllers,
                    "EarningItem");
    for (int i = 0; i < discountRungs; ++i)
        if (!discounts->IsOwned(i))
            AddItem(discountShopItemPrefab, i, discount, discountItemControllers, "DiscountItem");
}

Shop::Others::IOtherShopItemController* OthersShopManager::GetItemByIndex(int index, int itemType) const {
    const List& list = itemType != 0 ? earningIncreaseItemsControllers : discountItemControllers;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// The next race-earning rung on top, the next discount rung below it, then the owned rungs, then
// the locked ones.
void OthersShopManager::UpdateBuyingPossibility() {
    // With earning rungs E0 to E3, two owned, and discount rungs D0 to D2, one owned, the passes
    // give E2, D1, E0, E1, D0, E3, D2.
    int p = 0;
    Swallowed("ordering", [&] { PlaceOwnedAndNext(earningIncreaseItemsControllers, 0, p); });
    Swallowed("ordering", [&] { PlaceOwnedAndNext(discountItemControllers, 1, p); });
    Swallowed("ordering", [&] { PlaceTheRest(earningIncreaseItemsControllers, p); });
    Swallowed("ordering", [&] { PlaceTheRest(discountItemControllers, p); });
}

nlohmann::json OthersShopManager::DumpState() const {
    return {{"isListesLoaded", isListesLoaded},
            {"disType", disType},
            {"earnType", earnType},
            {"order", Order(shopContent)}};
}
