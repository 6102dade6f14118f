// One input of a target's seed corpus: the bytes its own writer made, with what the mutator
// aims at in them.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// A little-endian size, count, offset or dimension field.
struct FuzzField {
  size_t nOffset;
  size_t nWidth;  // 1, 2 or 4 bytes
};

// A table of fixed-size records (a directory), with the field that counts them.
struct FuzzRecordTable {
  size_t nOffset;
  size_t nRecordSize;
  size_t nCount;
  FuzzField count;  // nWidth 0: no count field
};

struct FuzzSeed {
  std::wstring name;
  std::vector<BYTE> bytes;
  std::vector<FuzzField> fields;
  std::vector<FuzzRecordTable> tables;
  // Texts of the format worth putting in (tags, separators, numbers at their limits).
  std::vector<std::string> tokens;
};
