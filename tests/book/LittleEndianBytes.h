// Little-endian numbers read from and written into the bytes of a book file.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

inline uint16_t GetU16(const std::vector<BYTE>& in, size_t at) {
  return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}
inline uint32_t GetU32(const std::vector<BYTE>& in, size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}
inline void SetU16(std::vector<BYTE>& f, size_t at, uint16_t v) {
  f[at] = static_cast<BYTE>(v);
  f[at + 1] = static_cast<BYTE>(v >> 8);
}
inline void SetU32(std::vector<BYTE>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = static_cast<BYTE>(v >> (8 * i));
}
