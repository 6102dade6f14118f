// Control wrappers where they do more than forward one message: texts of any length, the
// selection walk of list views, item data of trees and lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

CString LongText(int length) {
  CString text;
  for (int i = 0; i < length; ++i) text += static_cast<wchar_t>(L'甲' + i % 7);
  return text;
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
  const CString longText = LongText(700);
  EXPECT_TRUE(list.SetItemText(2, 1, longText));
  EXPECT_EQ(longText, list.GetItemText(2, 1));
  EXPECT_EQ(CString(L"项4"), list.GetItemText(4, 0));
  EXPECT_EQ(CString(), list.GetItemText(4, 1));
  EXPECT_EQ(static_cast<DWORD_PTR>(103), list.GetItemData(3));

  EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());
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
  EXPECT_EQ(CString(), tree.GetItemText(child));
}

TEST(CListBoxTest, TextsAndItemData) {
  HostWindow host;
  CListBox box;
  ASSERT_TRUE(box.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 150, 100), &host, 3));
  EXPECT_EQ(0, box.AddString(L"一"));
  EXPECT_EQ(1, box.AddString(LongText(400)));
  box.SetItemDataPtr(1, &host);
  CString text;
  box.GetText(1, text);
  EXPECT_EQ(LongText(400), text);
  box.GetText(9, text);
  EXPECT_EQ(CString(), text);
  EXPECT_EQ(&host, box.GetItemDataPtr(1));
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
  EXPECT_EQ(1000, host.GetDlgItemText(4, text));
  EXPECT_EQ(LongText(1000), text);
  EXPECT_EQ(0, host.GetDlgItemText(99, text));
  EXPECT_EQ(CString(), text);
}

}  // namespace
