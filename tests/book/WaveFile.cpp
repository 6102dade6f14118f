/*
 * Builds a whole WAV file in memory: header fields and samples go through one writer whose
 * position only moves forward, so the order of the calls is the byte layout.
 */
#include "tests/book/WaveFile.h"

#include <cmath>

namespace {

// Little-endian fields written in place.
class WaveWriter {
 public:
  explicit WaveWriter(std::vector<BYTE>& out) : out_(out) {}
  void U32(UINT32 v) {
    for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<BYTE>(v >> (8 * i));
  }
  void U16(UINT16 v) {
    out_[at_++] = static_cast<BYTE>(v);
    out_[at_++] = static_cast<BYTE>(v >> 8);
  }
  void Tag(const char* tag) {
    for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<BYTE>(tag[i]);
  }

 private:
  std::vector<BYTE>& out_;
  size_t at_ = 0;
};

}  // namespace

std::vector<BYTE> MakeWave(int nMilliseconds) {
  const UINT32 rate = 8000;
  const UINT32 samples = rate * static_cast<UINT32>(nMilliseconds) / 1000;
  // Sized in full beforehand, because the writer stores by index and does not grow the buffer:
  // 1000 ms give 8000 samples and 16044 bytes.
  std::vector<BYTE> out(44 + samples * 2);
  WaveWriter w(out);
  w.Tag("RIFF");
  // Counts what follows this field: 44 - 8 header bytes plus the samples.
  w.U32(36 + samples * 2);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(rate);
  w.U32(rate * 2);
  w.U16(2);
  w.U16(16);
  w.Tag("data");
  w.U32(samples * 2);
  for (UINT32 i = 0; i < samples; ++i) {
    const double v = 2000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
    w.U16(static_cast<UINT16>(static_cast<INT16>(v)));
  }
  return out;
}
