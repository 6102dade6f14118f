// The record an owner-drawn menu item carries as its item data.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CNewMenuItem : public CObject {
 public:
  CNewMenuItem() = default;
  // Frees the item's icons.
  ~CNewMenuItem() override;

  CString strText;        // translated; may hold a tab and an accelerator text after it
  UINT_PTR nID = 0;       // command id; the submenu's handle for an item that opens one
  UINT nFlags = 0;        // the MF_ flags the item was made owner-drawn with
  // Icons, owned: image 0 normal, 1 selected, 2 grayed (1 and 2 optional); NULL for none.
  CImageList* pImageList = nullptr;
  BOOL bUsed = FALSE;     // taken by the conversion pass now running
};

}  // namespace NS_KwWinCtrl
