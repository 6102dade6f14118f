/*
 * Checks the array and map classes through their visible contents. The array tests start from the
 * same three elements, apply one operation and compare the joined text, while the map tests
 * compare against a sorted std::map, so that the order in which entries are visited does not
 * matter. Range errors must throw CInvalidArgException and leave the array as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/framework/Framework.h"

namespace {

// Empty elements show up as neighbouring commas, so "a,b,c,,e" has five elements. An empty array
// and an array with one empty string both give an empty text.
CString Joined(const CStringArray& items) {
  CString text;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    if (i) text += L',';
    text += items[i];
  }
  return text;
}

CStringArray Abc() {
  CStringArray items;
  items.Add(L"a");
  items.Add(L"b");
  items.Add(L"c");
  return items;
}

// Inserting or setting past the end fills the gap with empty elements: InsertAt(5) on three
// elements leaves 3 and 4 empty and makes the size 6. Removing zero elements at the end is
// allowed. "Add own element" passes a reference into the array's own storage, so growing must copy
// the value before the old storage goes. "Append self" must take the old size, 3, before it grows;
// that is also the index it returns.
TEST(CArrayTest, GrowsInsertsAndRemoves) {
  struct EditCase {
    const wchar_t* name;
    std::function<void(CStringArray&)> edit;
    const wchar_t* expected;
  };
  const EditCase cases[] = {
      {L"Add", [](CStringArray& a) { EXPECT_EQ(3, a.Add(L"d")); }, L"a,b,c,d"},
      {L"InsertAt front", [](CStringArray& a) { a.InsertAt(0, L"x"); }, L"x,a,b,c"},
      {L"InsertAt end", [](CStringArray& a) { a.InsertAt(3, L"x"); }, L"a,b,c,x"},
      {L"InsertAt count", [](CStringArray& a) { a.InsertAt(1, L"x", 2); }, L"a,x,x,b,c"},
      {L"InsertAt past end grows", [](CStringArray& a) { a.InsertAt(5, L"x"); }, L"a,b,c,,,x"},
      {L"InsertAt array", [](CStringArray& a) { CStringArray b = Abc(); a.InsertAt(1, &b); },
       L"a,a,b,c,b,c"},
      {L"RemoveAt", [](CStringArray& a) { a.RemoveAt(1); }, L"a,c"},
      {L"RemoveAt count", [](CStringArray& a) { a.RemoveAt(1, 2); }, L"a"},
      {L"RemoveAt nothing", [](CStringArray& a) { a.RemoveAt(3, 0); }, L"a,b,c"},
      {L"SetAt", [](CStringArray& a) { a.SetAt(2, L"z"); }, L"a,b,z"},
      {L"ElementAt", [](CStringArray& a) { a.ElementAt(0) += L"!"; }, L"a!,b,c"},
      {L"operator[]", [](CStringArray& a) { a[1] = L"B"; }, L"a,B,c"},
      {L"SetAtGrow", [](CStringArray& a) { a.SetAtGrow(4, L"e"); }, L"a,b,c,,e"},
      {L"SetSize shrink", [](CStringArray& a) { a.SetSize(1); }, L"a"},
      {L"Add own element", [](CStringArray& a) { for (int i = 0; i < 20; ++i) a.Add(a[0]); a.SetSize(4); },
       L"a,b,c,a"},
      {L"Append self", [](CStringArray& a) { EXPECT_EQ(3, a.Append(a)); }, L"a,b,c,a,b,c"},
      {L"RemoveAll", [](CStringArray& a) { a.RemoveAll(); }, L""},
  };
  for (const EditCase& c : cases) {
    // A fresh array for each row keeps one edit from affecting the next.
    CStringArray items = Abc();
    c.edit(items);
    EXPECT_STREQ(c.expected, Joined(items)) << c.name;
  }
}

// The valid indexes are 0 to 2. RemoveAt(2, 2) starts inside the array but would end at 4, past
// the size of 3, so the whole range has to be checked and not only its start.
TEST(CArrayTest, OutOfRangeAccessThrowsInvalidArgument) {
  struct BadCase {
    const wchar_t* name;
    std::function<void(CStringArray&)> access;
  };
  const BadCase cases[] = {
      {L"GetAt(-1)", [](CStringArray& a) { a.GetAt(-1); }},
      {L"GetAt(size)", [](CStringArray& a) { a.GetAt(3); }},
      {L"operator[](size)", [](CStringArray& a) { a[3]; }},
      {L"const operator[](-1)", [](CStringArray& a) { static_cast<const CStringArray&>(a)[-1]; }},
      {L"ElementAt(size)", [](CStringArray& a) { a.ElementAt(3); }},
      {L"SetAt(size)", [](CStringArray& a) { a.SetAt(3, L"x"); }},
      {L"RemoveAt(size)", [](CStringArray& a) { a.RemoveAt(3); }},
      {L"RemoveAt past end", [](CStringArray& a) { a.RemoveAt(2, 2); }},
      {L"RemoveAt(-1)", [](CStringArray& a) { a.RemoveAt(-1); }},
      {L"InsertAt(-1)", [](CStringArray& a) { a.InsertAt(-1, L"x"); }},
      {L"SetAtGrow(-1)", [](CStringArray& a) { a.SetAtGrow(-1, L"x"); }},
      {L"SetSize(-1)", [](CStringArray& a) { a.SetSize(-1); }},
  };
  for (const BadCase& c : cases) {
    CStringArray items = Abc();
    bool thrown = false;
    try {
      c.access(items);
    } catch (CInvalidArgException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown) << c.name;
    // The contents must be unchanged after the exception, so the arguments have to be checked
    // before any element is moved or removed.
    EXPECT_STREQ(L"a,b,c", Joined(items)) << c.name;
  }
  // In an empty array index 0 already equals the size, so it is out of range.
  CStringArray empty;
  EXPECT_THROW(empty.GetAt(0), CInvalidArgException*);
}

TEST(CArrayTest, NumberAndPointerArraysStartAtZero) {
  CDWordArray numbers;
  numbers.SetSize(3);
  // Growing from three to six elements must also clear the skipped indexes 3 and 4, not only those
  // made by SetSize.
  numbers.SetAtGrow(5, 7);
  ASSERT_EQ(6, numbers.GetSize());
  EXPECT_EQ(5, numbers.GetUpperBound());
  for (INT_PTR i = 0; i < 5; ++i) EXPECT_EQ(0u, numbers[i]);
  EXPECT_EQ(7u, numbers[5]);

  CPtrArray pointers;
  int target = 0;
  // Inserting at 2 into an empty array creates two null pointers before the new element.
  pointers.InsertAt(2, &target);
  ASSERT_EQ(3, pointers.GetSize());
  EXPECT_EQ(nullptr, pointers[0]);
  EXPECT_EQ(&target, pointers[2]);

  CArray<int> copy;
  copy.Add(1);
  CArray<int> other;
  other.Copy(copy);
  // The array named copy is the source here; changing it afterwards must not reach the elements
  // that other received.
  copy[0] = 2;
  EXPECT_EQ(1, other[0]);
}

// GetNextAssoc fills key and value and moves pos on, setting it to null after the last entry. A
// failed emplace means that the walk returned the same key twice.
std::map<CString, CString> Contents(const CMapStringToString& map) {
  std::map<CString, CString> entries;
  CString key;
  CString value;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(entries.emplace(key, value).second) << "key visited twice";
  }
  return entries;
}

TEST(CMapTest, StringMapLooksUpSetsRemovesAndIterates) {
  CMapStringToString map(10);
  EXPECT_TRUE(map.IsEmpty());
  map.SetAt(L"保存", L"存盘");
  map.SetAt(L"a", L"b=c");
  // operator[] creates the missing entry and SetAt then replaces its value, so "key" counts once
  // and the map holds four entries. The empty string is a key like the others.
  map[L"key"] = L"first";
  map.SetAt(L"key", L"second");
  map.SetAt(L"", L"[Texts]");
  EXPECT_EQ(4, map.GetCount());

  CString value;
  EXPECT_TRUE(map.Lookup(L"保存", value));
  EXPECT_STREQ(L"存盘", value);
  EXPECT_TRUE(map.Lookup(CString(L"key"), value));
  EXPECT_STREQ(L"second", value);
  EXPECT_TRUE(map.Lookup(L"", value));
  EXPECT_STREQ(L"[Texts]", value);
  // A failed Lookup must leave the output alone. Keys match exactly: neither other case nor a
  // leading space is forgiven.
  value = L"untouched";
  EXPECT_FALSE(map.Lookup(L"KEY", value));
  EXPECT_FALSE(map.Lookup(L" key", value));
  EXPECT_STREQ(L"untouched", value);

  const std::map<CString, CString> expected = {
      {L"保存", L"存盘"}, {L"a", L"b=c"}, {L"key", L"second"}, {L"", L"[Texts]"}};
  EXPECT_EQ(expected, Contents(map));

  EXPECT_TRUE(map.RemoveKey(L"a"));
  EXPECT_FALSE(map.RemoveKey(L"a"));
  EXPECT_EQ(3, map.GetCount());
  map.RemoveAll();
  EXPECT_EQ(nullptr, map.GetStartPosition());
}

// GetNextAssoc has already moved pos to the following entry when it returns, so removing the
// returned entry does not break the walk. Removing an entry not yet visited is not covered here.
TEST(CMapTest, EntryJustVisitedCanBeRemovedWhileIterating) {
  CMapPtrToPtr map;
  int objects[50];
  // Each value is the address one int after its key, so a mixed-up pair shows. The last value
  // points just past the array and is compared but never read through.
  for (int& object : objects) map.SetAt(&object, &object + 1);
  int visited = 0;
  void* key = nullptr;
  void* value = nullptr;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(static_cast<int*>(key) + 1, value);
    EXPECT_TRUE(map.RemoveKey(key));
    ++visited;
  }
  EXPECT_EQ(50, visited);
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.Lookup(&objects[0], value));
}

}  // namespace
