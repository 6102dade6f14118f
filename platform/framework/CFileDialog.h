// The system's open and save file dialogs. Filters are written as "Text|*.txt|All|*.*||".
// m_ofn may be adjusted before DoModal (title, initial folder, filter index). With
// OFN_ALLOWMULTISELECT the chosen files are read with GetStartPosition / GetNextPathName; the
// name buffer is large enough for thousands of files.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "platform/framework/CString.h"
#include "platform/framework/Position.h"

class CWnd;

class CFileDialog {
public:
  explicit CFileDialog(BOOL openFileDialog, LPCWSTR defaultExt = nullptr, LPCWSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                       CWnd* parentWnd = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;
  virtual ~CFileDialog() = default;

  // IDOK or IDCANCEL.
  virtual INT_PTR DoModal();

  // The chosen file's full path (of a multiple selection: the folder).
  CString GetPathName() const;

  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& position) const;

  OPENFILENAMEW m_ofn;
  BOOL m_bOpenFileDialog;

private:
  // True when the buffer holds a folder followed by several names.
  bool IsMultipleResult() const;

  CWnd* m_pParentWnd;
  std::vector<wchar_t> m_filter;
  std::vector<wchar_t> m_fileBuffer;
  CString m_defaultExt;
};
