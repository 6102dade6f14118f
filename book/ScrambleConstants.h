// The constants of the book-file scrambling. They belong to the file format, not to a setting:
// the authoring program, the reader and every e-book already published must all use these very
// values, so they are compile-time constants in this one header and must never change.
#pragma once

namespace ScrambleConstants {

// The key word; the key is built from its characters at run time.
constexpr char kKeyWord0 = 'P';
constexpr char kKeyWord1 = 'g';
constexpr char kKeyWord2 = 'B';
constexpr char kKeyWord3 = 'k';

// Combined (OR) with every sign-extended character of the key word.
constexpr unsigned int kKeyMask = 0x2C4A1E00u;

// The 64-bit seed of the key, as its high and low halves.
constexpr unsigned int kSeedHigh = 0x50616772u;
constexpr unsigned int kSeedLow = 0x6F72A5C3u;

// The marker word that, followed by a zero byte and XORed with the key byte, closes every
// scrambled book file.
constexpr char kMarker0 = 'E';
constexpr char kMarker1 = 'F';
constexpr char kMarker2 = 'X';
constexpr char kMarker3 = '1';

}  // namespace ScrambleConstants
