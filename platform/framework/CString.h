// UTF-16 string of the program code. Every copy owns its characters (no shared buffer), so
// strings can be handed between threads freely. Narrow text is converted through the calling
// thread's ANSI code page. Counts and positions that run past either end are clipped rather than
// rejected, which is what the string-cutting code relies on.
#pragma once
#include <windows.h>

#include <cstdarg>
#include <string>
#include <type_traits>

class CString {
public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(LPCWSTR text);
  CString(LPCWSTR text, int length);
  CString(const char* text);
  CString(const char* text, int length);
  explicit CString(wchar_t ch, int repeat = 1);
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCWSTR text);
  CString& operator=(const char* text);
  CString& operator=(wchar_t ch);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  LPCWSTR GetString() const { return m_text.c_str(); }
  operator LPCWSTR() const { return m_text.c_str(); }

  // Reading the index GetLength() gives the terminating 0; anything else outside throws
  // CInvalidArgException, as does SetAt outside the text.
  wchar_t GetAt(int index) const;
  wchar_t operator[](int index) const { return GetAt(index); }
  void SetAt(int index, wchar_t ch);

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  // -1 when not found or when `start` lies outside the text.
  int Find(wchar_t ch, int start = 0) const;
  int Find(LPCWSTR sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;

  // Return the number of replaced or removed characters/occurrences.
  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(LPCWSTR oldText, LPCWSTR newText);
  int Remove(wchar_t ch);
  // Return the new length.
  int Insert(int index, wchar_t ch);
  int Insert(int index, LPCWSTR text);
  int Delete(int index, int count = 1);

  CString& Trim();
  CString& Trim(wchar_t target);
  CString& Trim(LPCWSTR targets);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t target);
  CString& TrimLeft(LPCWSTR targets);
  CString& TrimRight();
  CString& TrimRight(wchar_t target);
  CString& TrimRight(LPCWSTR targets);

  CString& MakeUpper();
  CString& MakeLower();
  // Ordinal comparisons: <0, 0 or >0.
  int Compare(LPCWSTR other) const;
  int CompareNoCase(LPCWSTR other) const;

  // The writable buffer holds at least `minLength` characters plus the terminator until
  // ReleaseBuffer, which takes the new length (-1: up to the first 0).
  LPWSTR GetBuffer();
  LPWSTR GetBuffer(int minLength);
  LPWSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // The string `id` from the string table of AfxGetResourceHandle(); FALSE leaves it empty.
  BOOL LoadString(UINT id);

  // printf formatting with wide "%s" and "%c" (see WideFormat.h). CString arguments may be
  // passed as they are.
  template <typename... Args>
  void Format(LPCWSTR format, const Args&... args) {
    FormatArgs(format, FormatArg(args)...);
  }
  void FormatV(LPCWSTR format, va_list args);

  CString& operator+=(const CString& text);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(const char* text);
  CString& operator+=(wchar_t ch);

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCWSTR b);
  friend CString operator+(LPCWSTR a, const CString& b);
  friend CString operator+(const CString& a, wchar_t b);
  friend CString operator+(wchar_t a, const CString& b);

private:
  static LPCWSTR FormatArg(const CString& text) { return text.GetString(); }
  template <typename T>
  static const T& FormatArg(const T& value) {
    static_assert(std::is_trivially_copyable<T>::value,
                  "only numbers, pointers and CString can be formatted");
    return value;
  }
  void FormatArgs(LPCWSTR format, ...);

  std::wstring m_text;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCWSTR b);
bool operator==(LPCWSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCWSTR b);
bool operator!=(LPCWSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCWSTR b);
bool operator<(LPCWSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCWSTR b);
bool operator>(LPCWSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);
