// Growable array with the index rules the program code is written against: an index outside
// the array (or a negative size or count) throws CInvalidArgException instead of reading stray
// memory. Inserting past the end grows the array; new elements are value-initialised (0 for
// numbers and pointers).
#pragma once
#include <windows.h>

#include <vector>

#include "platform/framework/Exceptions.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_items.empty(); }

  // `growBy` is accepted for the callers' sake; the storage grows geometrically anyway.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    (void)growBy;
    if (newSize < 0) AfxThrowInvalidArgException();
    m_items.resize(static_cast<size_t>(newSize));
  }
  void FreeExtra() { m_items.shrink_to_fit(); }
  void RemoveAll() { m_items.clear(); }

  const TYPE& GetAt(INT_PTR index) const { return m_items[Checked(index)]; }
  TYPE& GetAt(INT_PTR index) { return m_items[Checked(index)]; }
  const TYPE& ElementAt(INT_PTR index) const { return m_items[Checked(index)]; }
  TYPE& ElementAt(INT_PTR index) { return m_items[Checked(index)]; }
  const TYPE& operator[](INT_PTR index) const { return m_items[Checked(index)]; }
  TYPE& operator[](INT_PTR index) { return m_items[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE element) { m_items[Checked(index)] = element; }

  const TYPE* GetData() const { return m_items.data(); }
  TYPE* GetData() { return m_items.data(); }

  void SetAtGrow(INT_PTR index, ARG_TYPE element) {
    if (index < 0) AfxThrowInvalidArgException();
    const TYPE copy(element);  // `element` may live in this array
    if (index >= GetSize()) m_items.resize(static_cast<size_t>(index) + 1);
    m_items[static_cast<size_t>(index)] = copy;
  }

  INT_PTR Add(ARG_TYPE element) {
    m_items.push_back(element);
    return GetSize() - 1;
  }

  // Returns the index of the first appended element.
  INT_PTR Append(const CArray& other) {
    const INT_PTR first = GetSize();
    if (&other == this) {
      const std::vector<TYPE> copy(m_items);
      m_items.insert(m_items.end(), copy.begin(), copy.end());
    } else {
      m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    }
    return first;
  }

  void Copy(const CArray& other) {
    if (&other != this) m_items = other.m_items;
  }

  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    if (index < 0 || count < 0) AfxThrowInvalidArgException();
    const TYPE copy(element);
    if (index > GetSize()) m_items.resize(static_cast<size_t>(index));
    m_items.insert(m_items.begin() + index, static_cast<size_t>(count), copy);
  }

  void InsertAt(INT_PTR startIndex, const CArray* other) {
    if (!other || startIndex < 0) AfxThrowInvalidArgException();
    const std::vector<TYPE> copy(other->m_items);
    if (startIndex > GetSize()) m_items.resize(static_cast<size_t>(startIndex));
    m_items.insert(m_items.begin() + startIndex, copy.begin(), copy.end());
  }

  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (index < 0 || count < 0 || count > GetSize() - index) AfxThrowInvalidArgException();
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
  }

private:
  size_t Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<size_t>(index);
  }

  std::vector<TYPE> m_items;
};
