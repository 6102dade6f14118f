/*
 * Builds one input by copying a seed and applying one to four mutations to the copy, each drawn
 * from the random stream. The mutations work on the same buffer in turn, so a later one sees what
 * earlier ones moved or cut. The seed's field and table offsets are not adjusted for that; reads
 * and writes through them are instead clipped or checked against the current size. Adding,
 * dropping or reordering a draw changes the inputs a given seed number leads to.
 */
#include "tests/fuzz/Mutator.h"

#include <algorithm>
#include <cstring>

namespace {

// A narrower field takes only the low bytes of these: 0x10000 put in a two-byte field stores 0.
const uint32_t kEdgeValues[] = {0,      1,      2,          0x7F,       0x80,       0xFF,
                                0x100,  0x7FFF, 0x8000,     0xFFFF,     0x10000,    0x4000,
                                0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 16384, 32767};

// Inputs grow no further than this; the readers' limits lie far below it.
constexpr size_t kMaxInput = 1 << 20;

// Bytes past the end count as zero: 34 12 at the very end, read four wide, gives 0x1234. The width
// must not exceed 4, the size of the result.
uint32_t ReadLe(const std::vector<BYTE>& bytes, size_t nOffset, size_t nWidth) {
  uint32_t v = 0;
  for (size_t i = 0; i < nWidth && nOffset + i < bytes.size(); ++i)
    v |= static_cast<uint32_t>(bytes[nOffset + i]) << (8 * i);
  return v;
}

// Bytes that would fall past the end are dropped, so the input never grows here. Two bytes of
// 0x12345 are stored as 45 23.
void WriteLe(std::vector<BYTE>& bytes, size_t nOffset, size_t nWidth, uint32_t v) {
  for (size_t i = 0; i < nWidth && nOffset + i < bytes.size(); ++i)
    bytes[nOffset + i] = static_cast<BYTE>(v >> (8 * i));
}

// An edge value, or one near what the field holds or near the input's size.
uint32_t EdgeValue(uint32_t current, size_t nInputSize, FuzzRandom& random) {
  // For a field holding 100 in an input of 428 bytes, the first three cases give 92 to 108, 424 to
  // 432, and 200 or 201. The arithmetic is unsigned and wraps, so a field of 0 can become
  // 0xFFFFFFF8.
  switch (random.Below(4)) {
    case 0: return current + static_cast<uint32_t>(random.Below(17)) - 8;
    case 1: return static_cast<uint32_t>(nInputSize + random.Below(9)) - 4;
    case 2: return current * 2 + static_cast<uint32_t>(random.Below(2));
    default: return kEdgeValues[random.Below(sizeof kEdgeValues / sizeof kEdgeValues[0])];
  }
}

size_t RandomWidth(FuzzRandom& random) {
  static const size_t kWidths[] = {1, 2, 4};
  return kWidths[random.Below(3)];
}

void FlipBits(std::vector<BYTE>& bytes, FuzzRandom& random) {
  // The same bit can be drawn twice and so flip back.
  const size_t nFlips = 1 + random.Below(8);
  for (size_t i = 0; i < nFlips && !bytes.empty(); ++i)
    bytes[random.Below(bytes.size())] ^= static_cast<BYTE>(1u << random.Below(8));
}

void SetEdgeAt(std::vector<BYTE>& bytes, size_t nOffset, size_t nWidth, FuzzRandom& random) {
  WriteLe(bytes, nOffset, nWidth, EdgeValue(ReadLe(bytes, nOffset, nWidth), bytes.size(), random));
}

void SetEdgeInField(std::vector<BYTE>& bytes, const FuzzSeed& seed, FuzzRandom& random) {
  // Seeds without marked fields, such as the text ones, get the edge value at a random place
  // instead.
  if (seed.fields.empty()) {
    if (!bytes.empty()) SetEdgeAt(bytes, random.Below(bytes.size()), RandomWidth(random), random);
    return;
  }
  // An earlier cut may have left this field beyond the end, in which case nothing is written.
  const FuzzField& field = seed.fields[random.Below(seed.fields.size())];
  SetEdgeAt(bytes, field.nOffset, field.nWidth, random);
}

void Truncate(std::vector<BYTE>& bytes, FuzzRandom& random) {
  // Mostly a few bytes off the end, where a cut-short file ends.
  const size_t nCut = random.OneIn(2) ? 1 + random.Below(16) : random.Below(bytes.size() + 1);
  // A short cut can be longer than the input: 16 bytes off a 10-byte input would wrap below zero
  // without this test, and leaves it empty instead.
  bytes.resize(bytes.size() > nCut ? bytes.size() - nCut : 0);
}

void Extend(std::vector<BYTE>& bytes, FuzzRandom& random) {
  const size_t nMore = 1 + random.Below(random.OneIn(8) ? 65536 : 64);
  // About a third of the added bytes are random and the rest repeat this one value, which gives
  // runs broken by noise.
  const BYTE fill = random.OneIn(2) ? 0 : static_cast<BYTE>(random.Next());
  for (size_t i = 0; i < nMore && bytes.size() < kMaxInput; ++i)
    bytes.push_back(random.OneIn(3) ? static_cast<BYTE>(random.Next()) : fill);
}

void DeleteChunk(std::vector<BYTE>& bytes, FuzzRandom& random) {
  if (bytes.empty()) return;
  const size_t nAt = random.Below(bytes.size());
  // The length is bounded by what follows the start: in 10 bytes, a chunk at 8 is one or two bytes
  // long.
  const size_t nLength = 1 + random.Below(std::min<size_t>(bytes.size() - nAt, 256));
  bytes.erase(bytes.begin() + nAt, bytes.begin() + nAt + nLength);
}

void DuplicateChunk(std::vector<BYTE>& bytes, FuzzRandom& random) {
  if (bytes.empty()) return;
  const size_t nFrom = random.Below(bytes.size());
  const size_t nLength = 1 + random.Below(std::min<size_t>(bytes.size() - nFrom, 512));
  // The chunk is copied out first, because inserting into the vector invalidates iterators into
  // it.
  const std::vector<BYTE> chunk(bytes.begin() + nFrom, bytes.begin() + nFrom + nLength);
  const size_t nTimes = 1 + random.Below(random.OneIn(4) ? 64 : 3);
  const size_t nAt = random.Below(bytes.size() + 1);
  for (size_t i = 0; i < nTimes && bytes.size() + chunk.size() <= kMaxInput; ++i)
    bytes.insert(bytes.begin() + nAt, chunk.begin(), chunk.end());
}

void Splice(std::vector<BYTE>& bytes, const FuzzSeed& other, FuzzRandom& random) {
  if (other.bytes.empty()) return;
  // The result is a front part of this input followed by a tail of the other seed; keeping 0 bytes
  // leaves the tail alone. The buffer is MutateSeed's own copy, so the other seed may be the same
  // one.
  const size_t nKeep = random.Below(bytes.size() + 1);
  const size_t nFrom = random.Below(other.bytes.size());
  bytes.resize(nKeep);
  bytes.insert(bytes.end(), other.bytes.begin() + nFrom, other.bytes.end());
}

// A record of a table repeated right after itself (the count field grown to match, or not).
void RepeatRecord(std::vector<BYTE>& bytes, const FuzzSeed& seed, FuzzRandom& random) {
  if (seed.tables.empty()) return DuplicateChunk(bytes, random);
  const FuzzRecordTable& table = seed.tables[random.Below(seed.tables.size())];
  // An earlier mutation may have cut into the table, so its whole extent is checked against the
  // current size. A count of zero leaves no record to pick.
  if (table.nCount == 0 || table.nOffset + table.nCount * table.nRecordSize > bytes.size()) return;
  const size_t nRecord = table.nOffset + random.Below(table.nCount) * table.nRecordSize;
  const std::vector<BYTE> record(bytes.begin() + nRecord,
                                 bytes.begin() + nRecord + table.nRecordSize);
  const size_t nTimes = 1 + random.Below(random.OneIn(4) ? 700 : 3);
  size_t nAdded = 0;
  // Copies go in before the picked record, which reads the same as after it since they are equal.
  // Only whole records are added, and nAdded holds how many fitted under the size limit.
  for (; nAdded < nTimes && bytes.size() + record.size() <= kMaxInput; ++nAdded)
    bytes.insert(bytes.begin() + nRecord, record.begin(), record.end());
  // Mostly the count follows the table: 3 records and 2 copies store 5. One time in four it keeps
  // its old value, so that the count and the table disagree.
  if (table.count.nWidth && !random.OneIn(4))
    WriteLe(bytes, table.count.nOffset, table.count.nWidth,
            static_cast<uint32_t>(table.nCount + nAdded));
}

void PutToken(std::vector<BYTE>& bytes, const FuzzSeed& seed, FuzzRandom& random) {
  if (seed.tokens.empty()) return FlipBits(bytes, random);
  const std::string& token = seed.tokens[random.Below(seed.tokens.size())];
  const size_t nAt = random.Below(bytes.size() + 1);
  // A token overwrites only where it fits whole: four bytes at offset 8 of a 10-byte input are
  // inserted instead, moving the tail along.
  if (random.OneIn(2) || nAt + token.size() > bytes.size())
    bytes.insert(bytes.begin() + nAt, token.begin(), token.end());
  else
    std::memcpy(bytes.data() + nAt, token.data(), token.size());
}

}  // namespace

std::vector<BYTE> MutateSeed(const FuzzSeed& seed, const FuzzSeed& other, FuzzRandom& random) {
  std::vector<BYTE> bytes = seed.bytes;
  // A third of the inputs draw from one to four mutations, the others one or two, so most stay
  // close to their seed.
  const size_t nMutations = 1 + random.Below(random.OneIn(3) ? 4 : 2);
  for (size_t m = 0; m < nMutations; ++m) {
    switch (random.Below(11)) {
      case 0: FlipBits(bytes, random); break;
      // An earlier round can have emptied the input, and an empty one has no position to draw.
      case 1:
        if (!bytes.empty()) bytes[random.Below(bytes.size())] = static_cast<BYTE>(random.Next());
        break;
      case 2:
        if (!bytes.empty()) SetEdgeAt(bytes, random.Below(bytes.size()), RandomWidth(random), random);
        break;
      // Marked fields take two of the eleven draws, twice the share of an edge value at a random
      // place.
      case 3:
      case 4: SetEdgeInField(bytes, seed, random); break;
      case 5: Truncate(bytes, random); break;
      case 6: Extend(bytes, random); break;
      case 7: random.OneIn(2) ? DuplicateChunk(bytes, random) : DeleteChunk(bytes, random); break;
      case 8: Splice(bytes, other, random); break;
      case 9: RepeatRecord(bytes, seed, random); break;
      default: PutToken(bytes, seed, random); break;
    }
  }
  return bytes;
}
