#include "book/ImageChecksum.h"

#include <cstring>

namespace {

// Folds a sum to 16 bits with end-around carry: the same residue modulo 0xFFFF, and never 0 for
// a sum that is not 0, as adding the 16-bit words one by one gives.
DWORD Fold(uint64_t sum) {
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<DWORD>(sum);
}

}  // namespace

void ImageChecksum::AddStaged(BYTE b) {
  m_staged[m_nStaged++] = b;
  if (m_nStaged < sizeof(m_staged)) return;
  uint32_t word;
  memcpy(&word, m_staged, sizeof(word));
  m_sum += word;
  m_nStaged = 0;
}

void ImageChecksum::Add(const BYTE* pData, size_t nSize) {
  m_nLength += nSize;
  for (; nSize && m_nStaged; --nSize) AddStaged(*pData++);
  for (; nSize >= sizeof(uint32_t); nSize -= sizeof(uint32_t), pData += sizeof(uint32_t)) {
    uint32_t word;
    memcpy(&word, pData, sizeof(word));
    m_sum += word;
  }
  for (; nSize; --nSize) AddStaged(*pData++);
}

DWORD ImageChecksum::Finish() const {
  // An odd length ends in a word whose missing byte counts as zero.
  BYTE last[4] = {};
  memcpy(last, m_staged, m_nStaged);
  uint32_t word;
  memcpy(&word, last, sizeof(word));
  return Fold(m_sum + word) + static_cast<DWORD>(m_nLength);
}
