// A read-only stream over bytes it shares: every read and seek stays inside them, whatever the
// reader asks. The system's decoders are handed only such streams: a memory stream of the
// platform may copy from past its end after a seek beyond it (as Wine's does), and a damaged
// picture's offsets ask exactly that. The stream only refers to the bytes: once whoever made it
// lets them go, it holds and reads nothing, so a decoder that keeps the stream past the decode
// (Wine's do, on some damaged pictures) keeps no picture with it.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <memory>
#include <vector>

class BoundedByteStream final : public IStream {
 public:
  // A stream at the bytes' start, holding one reference; nullptr when memory runs short. The
  // caller keeps the bytes for as long as they are to be read.
  static IStream* Over(const std::shared_ptr<const std::vector<BYTE>>& pBytes);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // Gives what lies between the position and the end, at most cb bytes: S_FALSE when that is
  // fewer than asked for (none at the end).
  HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
  // Any position from the start to the end itself; one outside the bytes is refused
  // (STG_E_INVALIDFUNCTION) and leaves the position where it was.
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD dwOrigin,
                                 ULARGE_INTEGER* pNewPosition) override;
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER nNewSize) override;
  HRESULT STDMETHODCALLTYPE CopyTo(IStream* pTarget, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                   ULARGE_INTEGER* pcbWritten) override;
  HRESULT STDMETHODCALLTYPE Commit(DWORD grfCommitFlags) override;
  HRESULT STDMETHODCALLTYPE Revert() override;
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER nOffset, ULARGE_INTEGER cb,
                                       DWORD dwLockType) override;
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER nOffset, ULARGE_INTEGER cb,
                                         DWORD dwLockType) override;
  // The size of the bytes (0 once they are let go); the stream has no name.
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* pStat, DWORD grfStatFlag) override;
  // Another stream over the same bytes, at the same position, moving on its own.
  HRESULT STDMETHODCALLTYPE Clone(IStream** ppClone) override;

 private:
  BoundedByteStream(std::weak_ptr<const std::vector<BYTE>> pBytes, size_t nPosition);
  ~BoundedByteStream() = default;
  // The bytes while their maker keeps them; none after.
  std::shared_ptr<const std::vector<BYTE>> Bytes() const;
  // The position a seek by nMove from the origin goes to; false for one outside the bytes.
  bool MovedPosition(const std::vector<BYTE>& bytes, DWORD dwOrigin, LONGLONG nMove,
                     size_t& nTo) const;

  LONG m_nReferences = 1;
  const std::weak_ptr<const std::vector<BYTE>> m_pBytes;
  size_t m_nPosition;  // never beyond the end while the bytes are there
};
