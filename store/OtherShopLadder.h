#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "foundations/ENUM_prefsKeys.h"
#include "store/IOtherShopItem.h"

// What the two ladder repositories share: the rung table, the owned prefix and its save. Both sit
// on the vehicle repository's object, whose race type picks where the table comes from; the
// session's race type picks the key.
class OtherShopLadderBase : public engine::Component, public engine::StateSource {
  public:
    std::vector<STRUCT_shopItemProps> items;

    int LastOwnedPosition() const { return lastOwned_; }
    int RungCount() const { return static_cast<int>(items.size()); }
    bool IsOwned(int position) const;
    nlohmann::json DumpState() const override;

  protected:
    // `key` is the main race's key; an event race keeps its progress under the "_e" twin.
    explicit OtherShopLadderBase(ENUM_prefsKeys key) : key_(key) {}

    void ReadTable(const std::string& resourcePath);
    // Reads the mode's key (absent: none owned); progress past the table means its last rung.
    void LoadOwned();
    void SaveOwned() const;
    void SetLastOwned(int position) { lastOwned_ = position; }
    STRUCT_shopItemProps RungOrEmpty(int position) const;

  private:
    ENUM_prefsKeys key_;
    int lastOwned_ = -1;
};

template <class T>
class OtherShopLadder : public OtherShopLadderBase, public IOtherShopItem<T> {
  public:
    T lastIsOwnedIndex() const { return static_cast<T>(LastOwnedPosition()); }
    void SetLastIsOwnedIndex(T value) { SetLastOwned(static_cast<int>(value)); }

    T GetLastIsOwnedIndex() const override { return lastIsOwnedIndex(); }
    const std::vector<STRUCT_shopItemProps>& GetAllItems() const override { return items; }
    STRUCT_shopItemProps GetItemByIndex(int index) const override { return RungOrEmpty(index); }

  protected:
    using OtherShopLadderBase::OtherShopLadderBase;
};
