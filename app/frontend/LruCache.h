#pragma once

#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace frontend {

// A map of at most `capacity` entries that drops the least recently used one when full.
template <class K, class V, class Hash = std::hash<K>>
class LruCache {
  public:
    explicit LruCache(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The entry for key, now the most recent one; null when absent.
    V* Find(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }

    V& Insert(const K& key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            items_.erase(it->second);
            index_.erase(it);
        }
        while (items_.size() >= capacity_) {
            index_.erase(items_.back().first);
            items_.pop_back();
        }
        items_.emplace_front(key, std::move(value));
        index_.emplace(key, items_.begin());
        return items_.front().second;
    }

    bool Contains(const K& key) const { return index_.count(key) != 0; }
    size_t size() const { return items_.size(); }
    size_t capacity() const { return capacity_; }
    void Clear() {
        index_.clear();
        items_.clear();
    }

  private:
    size_t capacity_;
    std::list<std::pair<K, V>> items_;
    std::unordered_map<K, typename std::list<std::pair<K, V>>::iterator, Hash> index_;
};

}  // namespace frontend
