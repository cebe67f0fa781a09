#pragma once
// A map kept as one sorted vector of pairs. The solver's rows and tableau use
// it: few entries, walked in key order far more often than changed, and the
// fixed order makes every pivot choice the same from run to run.
#include <algorithm>
#include <utility>
#include <vector>

namespace gp::solver {

template <typename K, typename V>
class SortedVectorMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  void clear() { items_.clear(); }
  void reserve(size_t n) { items_.reserve(n); }

  iterator lowerBound(const K& key) {
    return std::lower_bound(items_.begin(), items_.end(), key,
                            [](const value_type& a, const K& k) { return a.first < k; });
  }
  const_iterator lowerBound(const K& key) const {
    return std::lower_bound(items_.begin(), items_.end(), key,
                            [](const value_type& a, const K& k) { return a.first < k; });
  }
  iterator find(const K& key) {
    auto it = lowerBound(key);
    return it != items_.end() && it->first == key ? it : items_.end();
  }
  const_iterator find(const K& key) const {
    auto it = lowerBound(key);
    return it != items_.end() && it->first == key ? it : items_.end();
  }
  bool contains(const K& key) const { return find(key) != end(); }

  // The value for `key`, inserted default-constructed when missing.
  V& operator[](const K& key) {
    auto it = lowerBound(key);
    if (it == items_.end() || !(it->first == key)) it = items_.insert(it, value_type(key, V{}));
    return it->second;
  }
  void insertOrAssign(const K& key, V value) { (*this)[key] = std::move(value); }
  iterator erase(iterator it) { return items_.erase(it); }
  bool erase(const K& key) {
    auto it = find(key);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  // For merges that build a sorted sequence themselves.
  std::vector<value_type>& raw() { return items_; }

 private:
  std::vector<value_type> items_;
};

}  // namespace gp::solver
