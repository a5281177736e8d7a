#pragma once

#include <vector>

#include "store/STRUCT_shopItemProps.h"

// A gold ladder's repository; T is the ladder's progress enumeration (-1 for no rung owned).
template <class T>
class IOtherShopItem {
  public:
    virtual ~IOtherShopItem() = default;

    virtual void LoadFromJson() = 0;
    virtual void OwnItem(int itemIndex) = 0;
    virtual T GetLastIsOwnedIndex() const = 0;
    virtual STRUCT_shopItemProps GetCurrenItem() const = 0;
    virtual const std::vector<STRUCT_shopItemProps>& GetAllItems() const = 0;
    // A copy of the rung at that position.
    virtual STRUCT_shopItemProps GetItemByIndex(int index) const = 0;
};
