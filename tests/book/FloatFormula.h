// The book's scaled numbers worked out apart from the code under test, as single-precision
// arithmetic gives them: the scale is screen height / 768 as a float, every product, quotient and
// sum of floats is rounded to a float, and the result is truncated toward zero. Rounding goes
// through a float in memory, which holds a single-precision value whatever unit computed it.
#pragma once
#include <initializer_list>

inline float RoundToFloat(float fValue) {
  volatile float fStored = fValue;
  return fStored;
}

inline float FloatScale(int nScreenHeight) {
  return RoundToFloat(static_cast<float>(nScreenHeight) / 768);
}

// Truncation toward zero; a value beyond an int gives the nearest int (a float cast to int out of
// range is undefined, and on x86 gives INT_MIN either way).
inline int TruncToInt(float fValue) {
  if (!(fValue == fValue)) return 0;
  if (fValue >= 2147483648.0f) return 2147483647;
  if (fValue <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(fValue);
}

// trunc(n x s)
inline int FloatTimes(int n, float s) {
  return TruncToInt(RoundToFloat(static_cast<float>(n) * s));
}

// trunc(n / s)
inline int FloatOver(int n, float s) {
  return TruncToInt(RoundToFloat(static_cast<float>(n) / s));
}

// The units a position of n pixels is stored as: the count next to trunc(n / s) (or that one)
// that reads back as n, else trunc(n / s).
inline int FloatStored(int n, float s) {
  const long long q = FloatOver(n, s);
  for (long long c : {q, q + 1, q - 1})
    if (c >= -2147483647 - 1 && c <= 2147483647 && FloatTimes(static_cast<int>(c), s) == n)
      return static_cast<int>(c);
  return static_cast<int>(q);
}

// trunc(base + units x s)
inline int FloatPlus(int nBase, int nUnits, float s) {
  return TruncToInt(
      RoundToFloat(static_cast<float>(nBase) + RoundToFloat(static_cast<float>(nUnits) * s)));
}
