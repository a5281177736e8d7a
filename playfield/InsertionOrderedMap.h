#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// A small map that enumerates its entries in the order they were first added. The slot maps
// decide by their order which racing vehicles keep a race place and which of equal vehicles is
// replaced, so that order must be stable and the same after a save and a load.
template <class K, class V>
class InsertionOrderedMap {
  public:
    using Entry = std::pair<K, V>;

    bool ContainsKey(const K& key) const { return Find(key) != entries_.end(); }
    const V* TryGet(const K& key) const {
        auto it = Find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // Adds at the end, or replaces the value in place.
    void Set(const K& key, V value) {
        auto it = Find(key);
        if (it != entries_.end()) {
            it->second = std::move(value);
        } else {
            entries_.emplace_back(key, std::move(value));
        }
    }
    // For a caller that knows the key is not there yet: no search.
    void Append(const K& key, V value) { entries_.emplace_back(key, std::move(value)); }
    // False (and nothing changed) when the key is already there.
    bool Add(const K& key, V value) {
        if (ContainsKey(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    bool Remove(const K& key) {
        auto it = Find(key);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const InsertionOrderedMap&) const = default;

  private:
    auto Find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }
    auto Find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }

    std::vector<Entry> entries_;
};
