#include "platform/framework/CFileDialog.h"

#include <cwchar>

#include "platform/framework/CModalFocus.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/SafeOwner.h"

namespace {

// Room for thousands of names when several files may be chosen.
const size_t kMultipleBufferChars = 64 * 1024;

std::vector<wchar_t> FilterFromBars(LPCWSTR filter) {
  std::vector<wchar_t> pairs;
  if (!filter) return pairs;
  for (const wchar_t* p = filter; *p; ++p) pairs.push_back(*p == L'|' ? L'\0' : *p);
  // The list ends with an empty string, whether or not the text ended in "||".
  pairs.push_back(L'\0');
  pairs.push_back(L'\0');
  return pairs;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags,
                         LPCWSTR filter, CWnd* parentWnd, DWORD, BOOL)
    : m_ofn(), m_bOpenFileDialog(openFileDialog), m_pParentWnd(parentWnd),
      m_filter(FilterFromBars(filter)),
      m_fileBuffer((flags & OFN_ALLOWMULTISELECT) ? kMultipleBufferChars : MAX_PATH, L'\0'),
      m_defaultExt(defaultExt) {
  if (fileName) wcsncpy(m_fileBuffer.data(), fileName, m_fileBuffer.size() - 1);
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hInstance = nullptr;
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.data();
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrFile = m_fileBuffer.data();
  m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
  m_ofn.lpstrDefExt = defaultExt ? m_defaultExt.GetString() : nullptr;
  // Explorer style: a multiple selection comes back as NUL-separated names.
  m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = AfxGetSafeOwner(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
  CModalFocus focus;
  const BOOL chosen = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
  return chosen ? IDOK : IDCANCEL;
}

bool CFileDialog::IsMultipleResult() const {
  // A single choice is one full path; a multiple one puts a NUL after the folder.
  const wchar_t* buffer = m_ofn.lpstrFile;
  return (m_ofn.Flags & OFN_ALLOWMULTISELECT) && buffer[0] && m_ofn.nFileOffset > 0 &&
         buffer[m_ofn.nFileOffset - 1] == L'\0';
}

CString CFileDialog::GetPathName() const {
  return CString(m_ofn.lpstrFile);
}

POSITION CFileDialog::GetStartPosition() const {
  if (!m_ofn.lpstrFile[0]) return nullptr;
  // A position is one past the offset of the next name in the buffer.
  const size_t first = IsMultipleResult() ? m_ofn.nFileOffset : 0;
  return reinterpret_cast<POSITION>(first + 1);
}

CString CFileDialog::GetNextPathName(POSITION& position) const {
  const wchar_t* buffer = m_ofn.lpstrFile;
  if (!IsMultipleResult()) {
    position = nullptr;
    return CString(buffer);
  }
  const size_t offset = reinterpret_cast<size_t>(position) - 1;
  CString path(buffer);
  if (path.Right(1) != L"\\") path += L'\\';
  path += buffer + offset;
  const size_t next = offset + std::wcslen(buffer + offset) + 1;
  position = buffer[next] ? reinterpret_cast<POSITION>(next + 1) : nullptr;
  return path;
}
