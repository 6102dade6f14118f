/*
 * Runs JpegSegmentsFitData over marker streams joined from hand-made parts. The table expects a
 * refusal when a segment overruns the data while the picture is still incomplete, and acceptance
 * once a sequential picture's components are all scanned or the end marker has passed. Data cut
 * within a scan, data of another format and empty data are accepted too.
 */
#include "platform/imagekit/JpegSegments.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Marker streams built by hand: each ends in an application segment declaring 0xD1DE bytes that
// the data do not hold.
const Bytes kSoi = {0xFF, 0xD8};
// A segment's length counts its own two bytes: 0xD1DE claims 53726, yet 4 are there.
const Bytes kOverrun = {0xFF, 0xE4, 0xD1, 0xDE, 'x', 'y'};
// A frame header's length is 8 plus 3 per component, so 11 here and 17 for three; it must be exact
// for the next marker to be found.
const Bytes kSequentialOneComponent = {0xFF, 0xC0, 0x00, 0x0B, 8, 0, 8, 0, 8, 1, 1, 0x11, 0};
const Bytes kSequentialThreeComponents = {0xFF, 0xC0, 0x00, 0x11, 8, 0, 8, 0, 8, 3, 1, 0x22,
                                          0,    2,    0x11, 1,    3, 0x11, 1};
// Differs from the sequential header in the marker alone: a progressive picture may need more
// scans of the same component.
const Bytes kProgressiveOneComponent = {0xFF, 0xC2, 0x00, 0x0B, 8, 0, 8, 0, 8, 1, 1, 0x11, 0};
// Names component 1 only, so it completes a one-component sequential picture but leaves a
// three-component one waiting for two more.
const Bytes kScanOfComponent1 = {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0};
// Coded data holding a stuffed 0xFF and a restart marker, which are no segments.
const Bytes kCodedData = {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct SegmentCase {
  const char* pszName;
  Bytes bytes;
  bool bFits;
};

TEST(JpegSegmentsTest, ASegmentRunningPastTheDataBeforeThePictureIsComplete) {
  // In the stray-byte case 0xFF 0x00 is no marker, and the last 0xFF is fill before the overrun's
  // own 0xFF.
  const SegmentCase cases[] = {
      {"overrun right after the start", Join({kSoi, kOverrun}), false},
      {"overrun after stray bytes and fill",
       Join({kSoi, kSequentialOneComponent, {0x01, 0x02, 0xFF, 0x00, 0x03, 0xFF}, kOverrun}),
       false},
      {"overrun in the frame header", Join({kSoi, {0xFF, 0xC0, 0x00, 0x40, 8}}), false},
      {"length cut off", Join({kSoi, {0xFF, 0xDB, 0x00}}), false},
      {"overrun between the scans of a progressive picture",
       Join({kSoi, kProgressiveOneComponent, kScanOfComponent1, kCodedData, kOverrun}), false},
      {"overrun before the other components are scanned",
       Join({kSoi, kSequentialThreeComponents, kScanOfComponent1, kCodedData, kOverrun}), false},
      {"overrun after a sequential picture's only scan",
       Join({kSoi, kSequentialOneComponent, kScanOfComponent1, kCodedData, kOverrun}), true},
      {"segments that fit, then the end", Join({kSoi, kSequentialOneComponent, {0xFF, 0xD9}}), true},
      {"overrun after the end marker", Join({kSoi, {0xFF, 0xD9}, kOverrun}), true},
      {"cut short in coded data", Join({kSoi, kProgressiveOneComponent, kScanOfComponent1, {1}}),
       true},
      {"no JPEG", Join({{'G', 'I', 'F'}, kOverrun}), true},
      {"empty", Bytes(), true},
  };
  for (const SegmentCase& item : cases) {
    // Names the row in a failure message, since EXPECT_EQ lets the loop go on.
    SCOPED_TRACE(item.pszName);
    EXPECT_EQ(item.bFits, JpegSegmentsFitData(item.bytes.data(), item.bytes.size()));
  }
}

}  // namespace
