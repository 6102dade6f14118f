#pragma once
// A copy of some bytes ending where readable memory ends: a page nothing may touch follows it, so
// a reader that reads a byte past the block faults there and then.

#include "tests/platform/imagekit/TestPictures.h"

class GuardedBlock
{
public:
    explicit GuardedBlock(const Bytes& bytes);
    ~GuardedBlock();
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    // nullptr when the memory could not be had.
    const BYTE* Data() const { return m_pBlock; }
    size_t Size() const { return m_nSize; }

private:
    BYTE* m_pRegion = nullptr;
    const BYTE* m_pBlock = nullptr;
    size_t m_nSize = 0;
};
