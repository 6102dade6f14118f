// Control wrappers where they do more than forward one message: the short Create forms, texts of
// any length, the selection walk of list views, item data of trees and lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

// Cycles through seven neighbouring characters, so a text that is cut, or shifted by less than
// seven places, differs from the expected one.
CString LongText(int length) {
  CString text;
  for (int i = 0; i < length; ++i) text += static_cast<wchar_t>(L'甲' + i % 7);
  return text;
}

// A control whose full Create normalises the style, as a skinned control's does.
template <class Base>
class NormalisingControl : public Base {
 public:
  using Base::Create;
  // Records the class name as proof that the call arrived here, then goes straight to CWnd::Create
  // with one more style bit, passing over any full Create of Base.
  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override {
    className = lpszClassName;
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPSIBLINGS, rect, pParentWnd,
                        nID, pContext);
  }
  CString className;
};

// The short form of each wrapper, as the program calls it.
BOOL CreateShort(CButton& c, CWnd* parent) { return c.Create(L"OK", WS_VISIBLE, CRect(0, 0, 60, 20), parent, 9); }
// Button and static controls take a caption as well, so they have overloads of their own, which
// win over the template below when the argument has exactly that type.
BOOL CreateShort(CStatic& c, CWnd* parent) { return c.Create(L"text", WS_VISIBLE, CRect(0, 0, 60, 20), parent, 9); }
template <class Control>
BOOL CreateShort(Control& c, CWnd* parent) { return c.Create(WS_VISIBLE, CRect(0, 0, 60, 40), parent, 9); }

// The fixture holds nothing; it only lets the test body run once for each wrapper type in the
// list.
template <class Base>
class ShortCreateTest : public ::testing::Test {};
using Wrappers = ::testing::Types<CButton, CStatic, CEdit, CListBox, CListCtrl, CTreeCtrl, CScrollBar,
                                  CSpinButtonCtrl>;
TYPED_TEST_SUITE(ShortCreateTest, Wrappers);

TYPED_TEST(ShortCreateTest, ReachesTheDerivedControlsOwnCreate) {
  HostWindow host;
  NormalisingControl<TypeParam> control;
  // The cast makes the call look like one through the plain wrapper type. Without it the template
  // would match the derived type exactly and be chosen even for buttons and statics. The short
  // Create must then reach the override through the virtual full form.
  ASSERT_TRUE(CreateShort(static_cast<TypeParam&>(control), &host));
  EXPECT_FALSE(control.className.IsEmpty());
  // The call passes only WS_VISIBLE: the override adds WS_CLIPSIBLINGS, and WS_CHILD has to be
  // added on the way to the window.
  EXPECT_EQ(static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CHILD), control.GetStyle() & (WS_CLIPSIBLINGS | WS_CHILD));
  EXPECT_EQ(9, control.GetDlgCtrlID());
}

TEST(CListCtrlTest, TextsOfAnyLengthAndTheSelectionInListOrder) {
  HostWindow host;
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, 1));
  EXPECT_EQ(0, list.InsertColumn(0, L"名字", LVCFMT_LEFT, 120));
  EXPECT_EQ(1, list.InsertColumn(1, L"大小", LVCFMT_RIGHT, 60));
  for (int i = 0; i < 5; ++i) {
    CString name;
    name.Format(L"项%d", i);
    EXPECT_EQ(i, list.InsertItem(i, name));
    list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
  }
  // 700 characters make sure that GetItemText does not cut the text at a small fixed buffer.
  const CString longText = LongText(700);
  EXPECT_TRUE(list.SetItemText(2, 1, longText));
  EXPECT_EQ(longText, list.GetItemText(2, 1));
  EXPECT_EQ(CString(L"项4"), list.GetItemText(4, 0));
  // Column 1 of this row was never set, so its text is empty.
  EXPECT_EQ(CString(), list.GetItemText(4, 1));
  EXPECT_EQ(static_cast<DWORD_PTR>(103), list.GetItemData(3));

  EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());
  // Selected in the order 4, 1, 3, but the walk below must return 1, 3, 4. GetNextSelectedItem
  // returns the item at pos and moves pos on, to null after the last.
  for (int i : {4, 1, 3}) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<int> selected;
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) selected.push_back(list.GetNextSelectedItem(pos));
  EXPECT_EQ((std::vector<int>{1, 3, 4}), selected);
  EXPECT_EQ(3, list.GetSelectedCount());
}

TEST(CTreeCtrlTest, ItemsKeepTheirTextDataAndChildren) {
  HostWindow host;
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &host, 2));
  HTREEITEM root = tree.InsertItem(L"桌面");
  // The mask names only text and item data, so the zeros for images and state are ignored and 77
  // becomes the item data. Without TVIF_PARAM the 77 would be ignored as well.
  HTREEITEM child = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, LongText(300), 0, 0, 0, 0, 77, root, TVI_LAST);
  ASSERT_NE(nullptr, child);
  EXPECT_EQ(root, tree.GetRootItem());
  EXPECT_EQ(child, tree.GetChildItem(root));
  EXPECT_EQ(root, tree.GetParentItem(child));
  EXPECT_EQ(LongText(300), tree.GetItemText(child));
  EXPECT_EQ(static_cast<DWORD_PTR>(77), tree.GetItemData(child));
  EXPECT_TRUE(tree.SetItemData(child, 78));
  EXPECT_EQ(static_cast<DWORD_PTR>(78), tree.GetItemData(child));
  EXPECT_TRUE(tree.SelectItem(child));
  EXPECT_EQ(child, tree.GetSelectedItem());
  EXPECT_EQ(2u, tree.GetCount());
  tree.DeleteAllItems();
  EXPECT_EQ(0u, tree.GetCount());
  // The handle no longer names an item, and the text read for it is empty.
  EXPECT_EQ(CString(), tree.GetItemText(child));
}

TEST(CListBoxTest, TextsAndItemData) {
  HostWindow host;
  CListBox box;
  ASSERT_TRUE(box.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 150, 100), &host, 3));
  EXPECT_EQ(0, box.AddString(L"一"));
  // The style has no LBS_SORT, so strings keep the order in which they were added and this one
  // gets index 1.
  EXPECT_EQ(1, box.AddString(LongText(400)));
  box.SetItemDataPtr(1, &host);
  CString text;
  box.GetText(1, text);
  EXPECT_EQ(LongText(400), text);
  // There is no item 9. GetText must empty the variable, which still holds the 400 characters from
  // the call before.
  box.GetText(9, text);
  EXPECT_EQ(CString(), text);
  EXPECT_EQ(&host, box.GetItemDataPtr(1));
  // A start of -1 searches the whole list from its first item.
  EXPECT_EQ(1, box.FindStringExact(-1, LongText(400)));
  EXPECT_EQ(LB_ERR, box.GetCurSel());
  box.SetCurSel(1);
  EXPECT_EQ(1, box.GetCurSel());
}

TEST(CWndTextTest, WindowAndItemTextsOfAnyLength) {
  HostWindow host;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &host, 4));
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(CString(), text);
  edit.SetWindowText(LongText(1000));
  edit.GetWindowText(text);
  EXPECT_EQ(LongText(1000), text);
  // Finds the edit control through its ID in the parent and returns the number of characters
  // copied.
  EXPECT_EQ(1000, host.GetDlgItemText(4, text));
  EXPECT_EQ(LongText(1000), text);
  // No child has ID 99, so the result is 0 and the long text left in the variable must be cleared.
  EXPECT_EQ(0, host.GetDlgItemText(99, text));
  EXPECT_EQ(CString(), text);
}

}  // namespace
