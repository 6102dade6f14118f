// The stream the system's decoders read a picture through: no read or seek leaves its bytes,
// whatever is asked, and what it refuses leaves it where it was.
#include "platform/atlimage/BoundedByteStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr size_t kSize = 10;

using SharedBytes = std::shared_ptr<const std::vector<BYTE>>;

// A stream over the bytes 0, 1, ... 9, at position 4; the caller keeps the bytes.
IStream* StreamAtFour(SharedBytes& pKept) {
  auto pBytes = std::make_shared<std::vector<BYTE>>(kSize);
  for (size_t i = 0; i < kSize; ++i) (*pBytes)[i] = static_cast<BYTE>(i);
  pKept = pBytes;
  IStream* pStream = BoundedByteStream::Over(pKept);
  EXPECT_TRUE(pStream);
  LARGE_INTEGER four;
  four.QuadPart = 4;
  if (pStream) {
    EXPECT_EQ(S_OK, pStream->Seek(four, STREAM_SEEK_SET, nullptr));
  }
  return pStream;
}

ULONGLONG Position(IStream* pStream) {
  LARGE_INTEGER none = {};
  ULARGE_INTEGER position = {};
  EXPECT_EQ(S_OK, pStream->Seek(none, STREAM_SEEK_CUR, &position));
  return position.QuadPart;
}

TEST(BoundedByteStream, ASeekOutsideTheBytesIsRefusedAndLeavesThePosition) {
  const struct {
    DWORD dwOrigin;
    LONGLONG nMove;
    HRESULT hr;
    ULONGLONG nPosition;
  } cases[] = {
      {STREAM_SEEK_SET, 0, S_OK, 0},
      {STREAM_SEEK_SET, 10, S_OK, 10},
      {STREAM_SEEK_SET, 11, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_SET, 1024 * 1024, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_SET, -1, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_SET, LLONG_MAX, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_CUR, -4, S_OK, 0},
      {STREAM_SEEK_CUR, -5, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_CUR, 6, S_OK, 10},
      {STREAM_SEEK_CUR, 7, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_CUR, LLONG_MIN, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_END, 0, S_OK, 10},
      {STREAM_SEEK_END, -10, S_OK, 0},
      {STREAM_SEEK_END, -11, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_END, 1, STG_E_INVALIDFUNCTION, 4},
      {STREAM_SEEK_END, LLONG_MIN, STG_E_INVALIDFUNCTION, 4},
      {3, 0, STG_E_INVALIDFUNCTION, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dwOrigin) + " " + std::to_string(c.nMove));
    SharedBytes pBytes;
    IStream* pStream = StreamAtFour(pBytes);
    ASSERT_TRUE(pStream);
    LARGE_INTEGER move;
    move.QuadPart = c.nMove;
    ULARGE_INTEGER reported = {};
    EXPECT_EQ(c.hr, pStream->Seek(move, c.dwOrigin, &reported));
    EXPECT_EQ(c.nPosition, reported.QuadPart);
    EXPECT_EQ(c.nPosition, Position(pStream));
    pStream->Release();
  }
}

// A read gives what lies before the end, S_FALSE when that is fewer bytes than asked for.
TEST(BoundedByteStream, AReadStopsAtTheEnd) {
  const struct {
    LONGLONG nFrom;
    ULONG nAsked;
    HRESULT hr;
    ULONG nRead;
  } cases[] = {
      {0, 4, S_OK, 4}, {6, 4, S_OK, 4}, {8, 4, S_FALSE, 2}, {10, 4, S_FALSE, 0},
      {0, ULONG_MAX, S_FALSE, 10}, {10, ULONG_MAX, S_FALSE, 0}, {3, 0, S_OK, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nFrom) + " " + std::to_string(c.nAsked));
    SharedBytes pBytes;
    IStream* pStream = StreamAtFour(pBytes);
    ASSERT_TRUE(pStream);
    LARGE_INTEGER from;
    from.QuadPart = c.nFrom;
    ASSERT_EQ(S_OK, pStream->Seek(from, STREAM_SEEK_SET, nullptr));
    // Larger than the stream: a read asking for more than the buffer holds still fits.
    BYTE buffer[kSize + 6];
    memset(buffer, 0xEE, sizeof buffer);
    ULONG nRead = 99;
    EXPECT_EQ(c.hr, pStream->Read(buffer, c.nAsked, &nRead));
    EXPECT_EQ(c.nRead, nRead);
    for (ULONG i = 0; i < sizeof buffer; ++i)
      EXPECT_EQ(i < nRead ? static_cast<BYTE>(c.nFrom + i) : BYTE{0xEE}, buffer[i]) << i;
    EXPECT_EQ(static_cast<ULONGLONG>(c.nFrom) + nRead, Position(pStream));
    pStream->Release();
  }
}

// Its size, read only: writing changes nothing, and a clone reads the same bytes on its own,
// also once the stream it came from is gone.
TEST(BoundedByteStream, StatReportsTheSizeAndACloneMovesOnItsOwn) {
  SharedBytes pBytes;
  IStream* pStream = StreamAtFour(pBytes);
  ASSERT_TRUE(pStream);
  STATSTG stat = {};
  ASSERT_EQ(S_OK, pStream->Stat(&stat, STATFLAG_DEFAULT));
  EXPECT_EQ(kSize, stat.cbSize.QuadPart);
  EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), stat.type);
  EXPECT_EQ(nullptr, stat.pwcsName);
  const BYTE written = 0x77;
  ULONG nWritten = 99;
  EXPECT_HRESULT_FAILED(pStream->Write(&written, 1, &nWritten));
  EXPECT_EQ(0u, nWritten);
  ULARGE_INTEGER larger;
  larger.QuadPart = 2 * kSize;
  EXPECT_HRESULT_FAILED(pStream->SetSize(larger));

  IStream* pClone = nullptr;
  ASSERT_EQ(S_OK, pStream->Clone(&pClone));
  ASSERT_TRUE(pClone);
  BYTE first = 0;
  EXPECT_EQ(S_OK, pStream->Read(&first, 1, nullptr));
  EXPECT_EQ(4, first);
  pStream->Release();
  BYTE fromClone[kSize] = {};
  ULONG nRead = 0;
  EXPECT_EQ(S_FALSE, pClone->Read(fromClone, kSize, &nRead));
  EXPECT_EQ(6u, nRead);
  EXPECT_EQ(4, fromClone[0]);
  EXPECT_EQ(9, fromClone[5]);
  ASSERT_EQ(S_OK, pClone->Stat(&stat, STATFLAG_NONAME));
  EXPECT_EQ(kSize, stat.cbSize.QuadPart);
  pClone->Release();
}

// A decoder of the system may keep a stream after the picture's load: the stream and its clones
// then hold none of the picture's bytes and read as empty.
TEST(BoundedByteStream, AStreamKeptPastItsBytesHoldsAndReadsNothing) {
  SharedBytes pBytes;
  IStream* pStream = StreamAtFour(pBytes);
  ASSERT_TRUE(pStream);
  IStream* pClone = nullptr;
  ASSERT_EQ(S_OK, pStream->Clone(&pClone));
  ASSERT_TRUE(pClone);
  const std::weak_ptr<const std::vector<BYTE>> watched = pBytes;
  pBytes.reset();
  EXPECT_TRUE(watched.expired()) << "the streams keep the picture's bytes";
  for (IStream* pKept : {pStream, pClone}) {
    BYTE buffer[kSize] = {};
    ULONG nRead = 99;
    EXPECT_EQ(S_FALSE, pKept->Read(buffer, kSize, &nRead));
    EXPECT_EQ(0u, nRead);
    STATSTG stat = {};
    ASSERT_EQ(S_OK, pKept->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(0u, stat.cbSize.QuadPart);
    LARGE_INTEGER move;
    move.QuadPart = 1;
    EXPECT_EQ(STG_E_INVALIDFUNCTION, pKept->Seek(move, STREAM_SEEK_SET, nullptr));
    move.QuadPart = 0;
    ULARGE_INTEGER position = {};
    EXPECT_EQ(S_OK, pKept->Seek(move, STREAM_SEEK_END, &position));
    EXPECT_EQ(0u, position.QuadPart);
    pKept->Release();
  }
}

}  // namespace
