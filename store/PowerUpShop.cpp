/*
 * Fills one section of the shop: sets the title, creates a view for each item in the row its id
 * selects, and tells the manager which product id belongs to the item id.
 */
#include "store/PowerUpShop.h"

#include "engine/core/Transform.h"
#include "store/PowerUpShopItem.h"
#include "store/PowerUpShopManager.h"

namespace PowerShop {

bool PowerUpShop::InBottomRow(const std::string& itemId) {
    return itemId == "B_Y_1" || itemId == "S_U" || itemId == "E_U";
}

void PowerUpShop::Initialize(const ShopData& data) {
    if (title) title->text = data.name;
    for (const ItemData& item : data.items) {
        const bool bottom = InBottomRow(item.id);
        const engine::Prefab& prefab = bottom ? bottomItemPrefab : itemPrefab;
        engine::GameObject* parent =
            bottom ? itemsBottomParentTransform.get() : itemsTopParentTransform.get();
        if (prefab) {
            engine::GameObject* view = engine::GameObject::Instantiate(prefab, parent);
            if (auto* shopItem = view->GetComponent<PowerUpShopItem>()) shopItem->Initialize(&item);
        }
        // This does not depend on the view: an item whose prefab is unset is still registered, so
        // GetItemNameById can find it.
        if (PowerUpShopManager::instance)
            PowerUpShopManager::instance->AddItemToDictionary(item.id, item.sku);
    }
}

}  // namespace PowerShop
