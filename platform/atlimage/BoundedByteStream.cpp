/*
 * Presents a shared byte vector as a read-only COM stream. It holds the bytes weakly: when their
 * owner lets go, the stream acts as an empty one. Read, Seek and Stat take a strong pointer from
 * Bytes for the length of the call, while the position belongs to each stream, so clones move
 * independently. Calls that would change the data are refused.
 */
#include "platform/atlimage/BoundedByteStream.h"

#include <cstring>
#include <new>
#include <utility>

IStream* BoundedByteStream::Over(const std::shared_ptr<const std::vector<BYTE>>& pBytes) {
  // Null comes back for missing bytes and also when the allocation fails.
  if (!pBytes) return nullptr;
  return new (std::nothrow) BoundedByteStream(pBytes, 0);
}

BoundedByteStream::BoundedByteStream(std::weak_ptr<const std::vector<BYTE>> pBytes,
                                     size_t nPosition)
    : m_pBytes(std::move(pBytes)), m_nPosition(nPosition) {}

std::shared_ptr<const std::vector<BYTE>> BoundedByteStream::Bytes() const {
  static const std::vector<BYTE> none;
  std::shared_ptr<const std::vector<BYTE>> pBytes = m_pBytes.lock();
  // When the bytes are gone, this pointer shares ownership of nothing and refers to the static
  // empty vector. Callers can thus dereference the result without a test, and nothing tries to
  // free the static.
  return pBytes ? pBytes : std::shared_ptr<const std::vector<BYTE>>(pBytes, &none);
}

HRESULT STDMETHODCALLTYPE BoundedByteStream::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid != IID_IUnknown && riid != IID_ISequentialStream && riid != IID_IStream) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  *ppv = static_cast<IStream*>(this);
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE BoundedByteStream::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&m_nReferences));
}

ULONG STDMETHODCALLTYPE BoundedByteStream::Release() {
  // Kept in a local, because the member no longer exists after the delete.
  const LONG nLeft = InterlockedDecrement(&m_nReferences);
  if (nLeft == 0) delete this;
  return static_cast<ULONG>(nLeft);
}

HRESULT STDMETHODCALLTYPE BoundedByteStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pcbRead) *pcbRead = 0;
  if (!pv && cb > 0) return STG_E_INVALIDPOINTER;
  const std::shared_ptr<const std::vector<BYTE>> pBytes = Bytes();
  // The position can lie beyond the size once the bytes are gone; the test keeps the subtraction
  // from wrapping. With 10 bytes, position 8 and cb 5, 2 bytes are copied, the position becomes 10
  // and S_FALSE reports the short read.
  const size_t nLeft = pBytes->size() > m_nPosition ? pBytes->size() - m_nPosition : 0;
  const ULONG nRead = cb < nLeft ? cb : static_cast<ULONG>(nLeft);
  if (nRead > 0) memcpy(pv, pBytes->data() + m_nPosition, nRead);
  m_nPosition += nRead;
  if (pcbRead) *pcbRead = nRead;
  return nRead < cb ? S_FALSE : S_OK;
}

HRESULT STDMETHODCALLTYPE BoundedByteStream::Write(const void*, ULONG, ULONG* pcbWritten) {
  if (pcbWritten) *pcbWritten = 0;
  return STG_E_ACCESSDENIED;
}

HRESULT STDMETHODCALLTYPE BoundedByteStream::Seek(LARGE_INTEGER move, DWORD dwOrigin,
                                                  ULARGE_INTEGER* pNewPosition) {
  size_t nTo = 0;
  const bool bInside = MovedPosition(*Bytes(), dwOrigin, move.QuadPart, nTo);
  // A refused move leaves the position alone, and the caller is still told where it stands.
  if (bInside) m_nPosition = nTo;
  if (pNewPosition) pNewPosition->QuadPart = m_nPosition;
  return bInside ? S_OK : STG_E_INVALIDFUNCTION;
}

bool BoundedByteStream::MovedPosition(const std::vector<BYTE>& bytes, DWORD dwOrigin,
                                      LONGLONG nMove, size_t& nTo) const {
  const size_t nSize = bytes.size();
  size_t nFrom;
  switch (dwOrigin) {
    case STREAM_SEEK_SET: nFrom = 0; break;
    // Limited to the size, so that nSize - nFrom below cannot wrap.
    case STREAM_SEEK_CUR: nFrom = m_nPosition < nSize ? m_nPosition : nSize; break;
    case STREAM_SEEK_END: nFrom = nSize; break;
    default: return false;
  }
  // Compared before they are added: a move of any size, either way, cannot wrap around.
  if (nMove < 0) {
    // Negating the lowest LONGLONG would overflow, so one is added before and after: -3 becomes 2,
    // then 3.
    const ULONGLONG nBack = static_cast<ULONGLONG>(-(nMove + 1)) + 1;
    if (nBack > nFrom) return false;
    nTo = nFrom - static_cast<size_t>(nBack);
  } else {
    if (static_cast<ULONGLONG>(nMove) > nSize - nFrom) return false;
    nTo = nFrom + static_cast<size_t>(nMove);
  }
  return true;
}

HRESULT STDMETHODCALLTYPE BoundedByteStream::SetSize(ULARGE_INTEGER) { return STG_E_ACCESSDENIED; }

HRESULT STDMETHODCALLTYPE BoundedByteStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER* pcbRead,
                                                    ULARGE_INTEGER* pcbWritten) {
  if (pcbRead) pcbRead->QuadPart = 0;
  if (pcbWritten) pcbWritten->QuadPart = 0;
  return E_NOTIMPL;
}

// Nothing is ever written, so there is nothing to flush.
HRESULT STDMETHODCALLTYPE BoundedByteStream::Commit(DWORD) { return S_OK; }

HRESULT STDMETHODCALLTYPE BoundedByteStream::Revert() { return S_OK; }

HRESULT STDMETHODCALLTYPE BoundedByteStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT STDMETHODCALLTYPE BoundedByteStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT STDMETHODCALLTYPE BoundedByteStream::Stat(STATSTG* pStat, DWORD) {
  if (!pStat) return STG_E_INVALIDPOINTER;
  // Leaves the name null, so the caller has no string to free.
  memset(pStat, 0, sizeof *pStat);
  pStat->type = STGTY_STREAM;
  pStat->cbSize.QuadPart = Bytes()->size();
  pStat->grfMode = STGM_READ | STGM_SHARE_DENY_WRITE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE BoundedByteStream::Clone(IStream** ppClone) {
  if (!ppClone) return STG_E_INVALIDPOINTER;
  *ppClone = new (std::nothrow) BoundedByteStream(m_pBytes, m_nPosition);
  return *ppClone ? S_OK : E_OUTOFMEMORY;
}
