// The questions saving and publishing ask: the save-file dialog for their target, and whether to
// go on when the book holds characters its file cannot store; and what opening tells. The program shows the system's
// dialogs; a test installs a stand-in that answers without a window and records what was asked.
#pragma once
#include "platform/framework/Framework.h"

// What the dialog is shown with: default extension, filter in the "Text|*.ext||" form, title
// and OFN_ flags.
struct BookPathRequest {
  LPCWSTR pszDefExt;
  LPCWSTR pszFilter;
  LPCWSTR pszTitle;
  DWORD dwFlags;
};

class BookPathDialog {
 public:
  virtual ~BookPathDialog() = default;

  // Shows a save dialog without parent window and with an empty initial name; TRUE with the
  // chosen path when it ended with OK.
  virtual BOOL AskSavePath(const BookPathRequest& request, CString& strPath);

  // Shows the message with "yes" and "no"; TRUE when the user goes on.
  virtual BOOL ConfirmGoOn(const CString& strMessage);

  // The dialog in use: the system's, unless another one was installed.
  static BookPathDialog& Current();
  // Installs a stand-in; nullptr brings the system's dialog back.
  static void Install(BookPathDialog* pDialog);
};
