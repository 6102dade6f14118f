// Hash map with the iteration protocol of the program code: GetStartPosition, then
// GetNextAssoc until the position is NULL. The entry just returned may be removed while
// iterating; the order of iteration is unspecified.
#pragma once
#include <windows.h>

#include <string_view>
#include <unordered_map>

#include "platform/framework/CString.h"
#include "platform/framework/Position.h"

struct MapKeyHash {
  size_t operator()(const CString& key) const {
    return std::hash<std::wstring_view>()(std::wstring_view(key.GetString(), key.GetLength()));
  }
  template <class KEY>
  size_t operator()(const KEY& key) const { return std::hash<KEY>()(key); }
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
  // The block size of the callers is kept for their sake; storage is managed by the table.
  explicit CMap(INT_PTR blockSize = 10) { (void)blockSize; }

  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_table.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return m_table.empty(); }

  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    const auto found = m_table.find(KEY(key));
    if (found == m_table.end()) return FALSE;
    value = found->second;
    return TRUE;
  }
  VALUE& operator[](ARG_KEY key) { return m_table[KEY(key)]; }
  void SetAt(ARG_KEY key, ARG_VALUE value) { m_table[KEY(key)] = value; }
  BOOL RemoveKey(ARG_KEY key) { return m_table.erase(KEY(key)) != 0; }
  void RemoveAll() { m_table.clear(); }

  POSITION GetStartPosition() const {
    return m_table.empty() ? nullptr : ToPosition(*m_table.begin());
  }
  void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const {
    const auto* entry = reinterpret_cast<const Entry*>(position);
    if (!entry) AfxThrowInvalidArgException();
    auto next = m_table.find(entry->first);
    key = entry->first;
    value = entry->second;
    ++next;
    position = next == m_table.end() ? nullptr : ToPosition(*next);
  }

private:
  using Table = std::unordered_map<KEY, VALUE, MapKeyHash>;
  using Entry = typename Table::value_type;

  // A position is the address of its entry, which stays put while other entries come and go.
  static POSITION ToPosition(const Entry& entry) {
    return reinterpret_cast<POSITION>(const_cast<Entry*>(&entry));
  }

  Table m_table;
};
