/*
 * Rounds the size up to whole pages, adds one no-access page and copies the bytes flush against
 * it.
 */
#include "tests/platform/imagekit/GuardedBlock.h"

#include <algorithm>

GuardedBlock::GuardedBlock(const Bytes& bytes) : m_nSize(bytes.size())
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t nPage = info.dwPageSize;
    // With 4096-byte pages, 5000 bytes take 8192 and start at offset 3192.
    const size_t nReadable = (bytes.size() + nPage - 1) / nPage * nPage;
    m_pRegion = static_cast<BYTE*>(
        VirtualAlloc(nullptr, nReadable + nPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD dwOld = 0;
    // On failure Data() stays null, and the destructor still frees any region.
    if (!m_pRegion || !VirtualProtect(m_pRegion + nReadable, nPage, PAGE_NOACCESS, &dwOld))
        return;
    BYTE* pBlock = m_pRegion + nReadable - bytes.size();
    std::copy(bytes.begin(), bytes.end(), pBlock);
    m_pBlock = pBlock;
}

GuardedBlock::~GuardedBlock()
{
    if (m_pRegion)
        VirtualFree(m_pRegion, 0, MEM_RELEASE);
}
