// The named collections of the program code.
#pragma once
#include <windows.h>

#include "platform/framework/CArray.h"
#include "platform/framework/CMap.h"
#include "platform/framework/CString.h"

class CStringArray : public CArray<CString> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
// Elements are bare void pointers, so whatever they point to stays the caller's to free.
class CPtrArray : public CArray<void*, void*> {};

// Keys and values are both held as CString but passed in as LPCWSTR.
class CMapStringToString : public CMap<CString, LPCWSTR, CString, LPCWSTR> {
public:
  explicit CMapStringToString(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
public:
  // Explicit, so a plain integer is not silently converted into a map.
  explicit CMapPtrToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
