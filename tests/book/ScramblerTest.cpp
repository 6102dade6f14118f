// The scrambling of stored book files: a file-format constant that every published e-book shares,
// so its bytes are pinned, and the round trips and refusals the loaders rely on.
#include <gtest/gtest.h>

#include "book/Scrambler.h"
#include "tests/book/ScratchFolder.h"

namespace {

std::vector<BYTE> Pattern(size_t length) {
  std::vector<BYTE> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<BYTE>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// The in-memory form writes the trailer into room the caller's buffer holds.
void ScrambleInPlace(std::vector<BYTE>& data) {
  const size_t plainSize = data.size();
  data.resize(plainSize + kScrambleTrailerSize);
  ScrambleBookData(data.data(), plainSize);
}

}  // namespace

// Books saved and e-books published by any earlier build must stay readable: the key byte, the
// body byte's dependence on the length and the trailer are fixed.
TEST(Scrambler, BytesOfAScrambledFileArePinned) {
  EXPECT_EQ(0xDD, MakeScrambleKey() & 0xFF);
  std::vector<BYTE> data = {'K', 'W', 0};
  ScrambleInPlace(data);
  const std::vector<BYTE> expected = {0x95, 0x89, 0xDE, 0x98, 0x9B, 0x85, 0xEC, 0xDD};
  EXPECT_EQ(expected, data);
}

TEST(Scrambler, FileRoundTripRestoresEveryByteAndTheLength) {
  for (size_t length : {size_t(0), size_t(1), size_t(5), size_t(255), size_t(256), size_t(257),
                        size_t(1000001)}) {
    SCOPED_TRACE(length);
    ScratchFolder folder;
    const std::wstring path = folder.File(L"book.efx");
    const std::vector<BYTE> plain = Pattern(length);
    ScratchFolder::WriteBytes(path, plain);

    ASSERT_EQ(1, ScrambleBookFile(path.c_str()));
    const std::vector<BYTE> scrambled = ScratchFolder::ReadBytes(path);
    ASSERT_EQ(length + kScrambleTrailerSize, scrambled.size());
    std::vector<BYTE> inMemory = plain;
    ScrambleInPlace(inMemory);
    EXPECT_TRUE(inMemory == scrambled) << "file and memory forms disagree";
    if (length > 0) {
      EXPECT_FALSE(std::equal(plain.begin(), plain.end(), scrambled.begin()));
    }

    ASSERT_EQ(1, UnscrambleBookFile(path.c_str()));
    EXPECT_TRUE(ScratchFolder::ReadBytes(path) == plain);

    std::vector<BYTE> restored = scrambled;
    ASSERT_EQ(1, UnscrambleBookData(restored));
    EXPECT_TRUE(restored == plain);
  }
}

TEST(Scrambler, EmptyFileScramblesToTheTrailerAlone) {
  ScratchFolder folder;
  const std::wstring path = folder.File(L"empty.efx");
  ScratchFolder::WriteBytes(path, {});
  ASSERT_EQ(1, ScrambleBookFile(path.c_str()));
  const std::vector<BYTE> trailer = ScratchFolder::ReadBytes(path);
  ASSERT_EQ(kScrambleTrailerSize, trailer.size());
  EXPECT_TRUE(IsScrambleTrailer(trailer.data()));
  ASSERT_EQ(1, UnscrambleBookFile(path.c_str()));
  EXPECT_TRUE(ScratchFolder::Exists(path));
  EXPECT_TRUE(ScratchFolder::ReadBytes(path).empty());
}

// The body byte depends on the plain length modulo 256 only.
TEST(Scrambler, LengthsDifferingBy256ShareTheBodyByte) {
  struct Case { size_t a, b; bool same; };
  const Case cases[] = {{10, 266, true}, {0, 512, true}, {300, 44, true}, {10, 11, false},
                        {255, 256, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(c.same, ScrambleBodyByte(c.a) == ScrambleBodyByte(c.b));
    std::vector<BYTE> first(c.a, 0x41), second(c.b, 0x41);
    ScrambleInPlace(first);
    ScrambleInPlace(second);
    if (c.a > 0 && c.b > 0) {
      EXPECT_EQ(c.same, first[0] == second[0]);
    }
    // The trailer does not depend on the length.
    EXPECT_TRUE(std::equal(first.end() - kScrambleTrailerSize, first.end(),
                           second.end() - kScrambleTrailerSize));
  }
}

// What is not a scrambled book file is refused and left exactly as it was.
TEST(Scrambler, UnscrambleRefusesFilesWithoutTheTrailer) {
  std::vector<BYTE> scrambledThenTouched = Pattern(40);
  ScrambleInPlace(scrambledThenTouched);
  scrambledThenTouched.back() ^= 1;
  std::vector<BYTE> plainBook = {'K', 'W', 0, 0, 48, 0, 0, 0};
  plainBook.resize(64, 0);
  struct Case { const char* name; std::vector<BYTE> bytes; };
  const Case cases[] = {
      {"plain book file", plainBook},
      {"other file", Pattern(1000)},
      {"empty file", {}},
      {"four bytes", {0x98, 0x9B, 0x85, 0xEC}},
      {"trailer with a wrong last byte", scrambledThenTouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::wstring path = folder.File(L"x.efx");
    ScratchFolder::WriteBytes(path, c.bytes);
    EXPECT_EQ(0, UnscrambleBookFile(path.c_str()));
    EXPECT_TRUE(ScratchFolder::ReadBytes(path) == c.bytes);

    std::vector<BYTE> inMemory = c.bytes;
    EXPECT_EQ(0, UnscrambleBookData(inMemory));
    EXPECT_TRUE(inMemory == c.bytes);
  }
}

// Opening a book relies on this: restoring and scrambling again gives the stored bytes back.
TEST(Scrambler, UnscrambleThenScrambleGivesTheScrambledFileBack) {
  ScratchFolder folder;
  const std::wstring path = folder.File(L"book.efx");
  std::vector<BYTE> scrambled = Pattern(777);
  ScrambleInPlace(scrambled);
  ScratchFolder::WriteBytes(path, scrambled);
  ASSERT_EQ(1, UnscrambleBookFile(path.c_str()));
  ASSERT_EQ(1, ScrambleBookFile(path.c_str()));
  EXPECT_TRUE(ScratchFolder::ReadBytes(path) == scrambled);
}

TEST(Scrambler, FilesThatDoNotOpenAreRefused) {
  ScratchFolder folder;
  const std::wstring missing = folder.File(L"missing.efx");
  EXPECT_EQ(0, ScrambleBookFile(missing.c_str()));
  EXPECT_EQ(0, UnscrambleBookFile(missing.c_str()));
  EXPECT_FALSE(ScratchFolder::Exists(missing));

  // A file another program holds open without sharing.
  const std::wstring locked = folder.File(L"locked.efx");
  const std::vector<BYTE> plain = Pattern(30);
  ScratchFolder::WriteBytes(locked, plain);
  HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, holder);
  EXPECT_EQ(0, ScrambleBookFile(locked.c_str()));
  EXPECT_EQ(0, UnscrambleBookFile(locked.c_str()));
  CloseHandle(holder);
  EXPECT_TRUE(ScratchFolder::ReadBytes(locked) == plain);
}
