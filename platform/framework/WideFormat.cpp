/*
 * Expands a printf-style wide format and appends the result to a string, with the Windows meanings
 * of %s, %S and the I64 sizes. Ordinary characters are copied; each specification is parsed into a
 * Spec, whose conversion letter selects the function that takes the value and writes it. One
 * argument list is passed by reference through all of them, so each must take exactly the type the
 * caller passed, in order, or later values are misread. Padding is done in one shared step, except
 * for floating point, where the C runtime does it.
 */
#include "platform/framework/WideFormat.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

// The size prefix, which decides how many bytes are taken from the argument list. Pointer stands
// for z, t and a bare I, whose width follows the platform.
enum class Size { Default, Char, Short, Long, LongLong, Pointer, LongDouble, Wide };

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // -1: none given
  Size size = Size::Default;
  wchar_t conversion = 0;
};

// Reads flags, width, precision and size; `p` ends on the conversion character.
const wchar_t* ParseSpec(const wchar_t* p, Spec& spec, va_list& args) {
  // Flags may come in any order and repeat. A zero met here is a flag, not part of the width:
  // "%08d" gives zero padding and width 8.
  for (;; ++p) {
    if (*p == L'-') spec.left = true;
    else if (*p == L'+') spec.plus = true;
    else if (*p == L' ') spec.space = true;
    else if (*p == L'#') spec.alternate = true;
    else if (*p == L'0') spec.zero = true;
    else break;
  }
  // A starred width or precision takes its int before the value itself is taken. A width of -6
  // means left-justified in 6 columns.
  if (*p == L'*') {
    spec.width = va_arg(args, int);
    if (spec.width < 0) {
      spec.left = true;
      spec.width = -spec.width;
    }
    ++p;
  } else {
    while (*p >= L'0' && *p <= L'9') spec.width = spec.width * 10 + (*p++ - L'0');
  }
  if (*p == L'.') {
    ++p;
    // A point with no digits after it means precision 0, which differs from no precision at all.
    spec.precision = 0;
    if (*p == L'*') {
      spec.precision = va_arg(args, int);
      if (spec.precision < 0) spec.precision = -1;
      ++p;
    } else {
      while (*p >= L'0' && *p <= L'9') spec.precision = spec.precision * 10 + (*p++ - L'0');
    }
  }
  switch (*p) {
  case L'h':
    ++p;
    spec.size = Size::Short;
    if (*p == L'h') {
      ++p;
      spec.size = Size::Char;
    }
    break;
  case L'l':
    ++p;
    spec.size = Size::Long;
    if (*p == L'l') {
      ++p;
      spec.size = Size::LongLong;
    }
    break;
  case L'q':
  case L'j':
    ++p;
    spec.size = Size::LongLong;
    break;
  case L'L':
    ++p;
    spec.size = Size::LongDouble;
    break;
  case L'w':
    ++p;
    spec.size = Size::Wide;
    break;
  case L'z':
  case L't':
    ++p;
    spec.size = Size::Pointer;
    break;
  // The width has already been read, so digits here belong to the prefix: "%I64d" takes 64 bits,
  // "%I32d" a plain int, and "%Id" a pointer-sized value.
  case L'I':
    ++p;
    if (p[0] == L'6' && p[1] == L'4') {
      p += 2;
      spec.size = Size::LongLong;
    } else if (p[0] == L'3' && p[1] == L'2') {
      p += 2;
      spec.size = Size::Default;
    } else {
      spec.size = Size::Pointer;
    }
    break;
  default:
    break;
  }
  // This is the terminator when the format ends inside a specification; the caller handles that
  // case.
  spec.conversion = *p;
  return p;
}

// Pads `body` to the field width; zeros go between `prefix` (sign, "0x") and the digits.
void AppendField(std::wstring& out, const Spec& spec, const std::wstring& prefix,
                 const std::wstring& body, bool zeroPad) {
  const size_t used = prefix.size() + body.size();
  // A value wider than the field is never cut. The comparison comes first so that the unsigned
  // subtraction cannot wrap. With width 8, prefix "-" and body "42", 3 columns are used and 5
  // padded: "-0000042" with zeros, "     -42" with spaces.
  const size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > used ? spec.width - used : 0;
  if (spec.left) {
    out += prefix;
    out += body;
    out.append(pad, L' ');
  } else if (zeroPad) {
    out += prefix;
    out.append(pad, L'0');
    out += body;
  } else {
    out.append(pad, L' ');
    out += prefix;
    out += body;
  }
}

// Variadic calls promote char and short to int, so those are taken as int and then cut to size:
// 300 under "%hhu" prints 44.
uint64_t TakeUnsigned(const Spec& spec, va_list& args) {
  switch (spec.size) {
  case Size::Char: return static_cast<unsigned char>(va_arg(args, unsigned int));
  case Size::Short: return static_cast<unsigned short>(va_arg(args, unsigned int));
  case Size::Long: return va_arg(args, unsigned long);
  case Size::LongLong: return va_arg(args, unsigned long long);
  case Size::Pointer: return va_arg(args, size_t);
  default: return va_arg(args, unsigned int);
  }
}

// The narrowing casts restore the sign of the short sizes: 65535 under "%hd" prints -1.
int64_t TakeSigned(const Spec& spec, va_list& args) {
  switch (spec.size) {
  case Size::Char: return static_cast<signed char>(va_arg(args, int));
  case Size::Short: return static_cast<short>(va_arg(args, int));
  case Size::Long: return va_arg(args, long);
  case Size::LongLong: return va_arg(args, long long);
  case Size::Pointer: return va_arg(args, ptrdiff_t);
  default: return va_arg(args, int);
  }
}

std::wstring Digits(uint64_t value, unsigned base, bool upper, int precision) {
  const wchar_t* digits = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  std::wstring text;
  // Digits come out lowest first, so each goes in at the front. Zero never enters the loop and
  // gets its "0" from the minimum count below.
  while (value != 0) {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  }
  // An explicit precision is the minimum digit count; precision 0 prints nothing for zero.
  const size_t minimum = precision < 0 ? 1 : static_cast<size_t>(precision);
  if (text.size() < minimum) text.insert(0, minimum - text.size(), L'0');
  return text;
}

void AppendInteger(std::wstring& out, const Spec& spec, va_list& args) {
  std::wstring prefix;
  std::wstring body;
  switch (spec.conversion) {
  case L'd':
  case L'i': {
    const int64_t value = TakeSigned(spec, args);
    // Negating after the conversion to unsigned avoids signed overflow: the lowest 64-bit value
    // correctly yields 9223372036854775808.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    if (value < 0) prefix = L"-";
    else if (spec.plus) prefix = L"+";
    else if (spec.space) prefix = L" ";
    body = Digits(magnitude, 10, false, spec.precision);
    break;
  }
  case L'u':
    body = Digits(TakeUnsigned(spec, args), 10, false, spec.precision);
    break;
  case L'o': {
    body = Digits(TakeUnsigned(spec, args), 8, false, spec.precision);
    // The octal mark is a leading zero, added only if precision has not already produced one: 8
    // becomes "010", and zero under "%#.0o" still prints "0".
    if (spec.alternate && (body.empty() || body[0] != L'0')) body.insert(0, 1, L'0');
    break;
  }
  default: {  // x X
    const uint64_t value = TakeUnsigned(spec, args);
    const bool upper = spec.conversion == L'X';
    body = Digits(value, 16, upper, spec.precision);
    if (spec.alternate && value != 0) prefix = upper ? L"0X" : L"0x";
    break;
  }
  }
  // Left justification or an explicit precision switches zero padding off: 5 under "%08.3d" gives
  // five spaces and "005".
  AppendField(out, spec, prefix, body, spec.zero && !spec.left && spec.precision < 0);
}

std::wstring WidenNarrow(const char* text, int length) {
  if (length <= 0) return std::wstring();
  // The first call only measures and the second fills the buffer. Because the length is explicit,
  // no terminator is counted or written. A failed measurement gives 0 and so an empty string.
  const int count = MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, nullptr, 0);
  std::wstring wide(count, L'\0');
  if (count > 0) MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, &wide[0], count);
  return wide;
}

// Wide unless the size or the upper-case conversion asks for narrow text.
bool IsNarrowText(const Spec& spec) {
  // The size prefix outranks the letter, so it is tested first: "%hs" is narrow and "%lS" is wide,
  // while a plain "%S" is narrow.
  if (spec.size == Size::Short || spec.size == Size::Char) return true;
  if (spec.size == Size::Long || spec.size == Size::Wide) return false;
  return spec.conversion == L'S' || spec.conversion == L'C';
}

void AppendText(std::wstring& out, const Spec& spec, va_list& args) {
  std::wstring body;
  if (IsNarrowText(spec)) {
    const char* text = va_arg(args, const char*);
    // The substitute text obeys precision and width like any other, so "%.3s" with a null pointer
    // prints "(nu".
    if (!text) text = "(null)";
    // The precision counts narrow bytes, as the caller measured them.
    int length = 0;
    while (text[length] && (spec.precision < 0 || length < spec.precision)) ++length;
    body = WidenNarrow(text, length);
  } else {
    const wchar_t* text = va_arg(args, const wchar_t*);
    if (!text) text = L"(null)";
    size_t length = 0;
    while (text[length] && (spec.precision < 0 || length < static_cast<size_t>(spec.precision))) {
      ++length;
    }
    body.assign(text, length);
  }
  AppendField(out, spec, std::wstring(), body, false);
}

void AppendCharacter(std::wstring& out, const Spec& spec, va_list& args) {
  // Both narrow and wide characters arrive promoted to int. A zero value still adds one character,
  // embedded in the result.
  const int value = va_arg(args, int);
  std::wstring body;
  if (IsNarrowText(spec)) {
    const char byte = static_cast<char>(value);
    body = WidenNarrow(&byte, 1);
  } else {
    body.assign(1, static_cast<wchar_t>(value));
  }
  AppendField(out, spec, std::wstring(), body, false);
}

void AppendPointer(std::wstring& out, const Spec& spec, va_list& args) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(va_arg(args, void*));
  // Two digits per byte, in upper case without "0x": 16 digits in a 64-bit build, 8 in a 32-bit
  // one. Flags other than left justification have no effect.
  AppendField(out, spec, std::wstring(), Digits(value, 16, true, sizeof(void*) * 2), false);
}

// Floating point: the runtime's narrow formatter writes the digits of one value.
void AppendFloat(std::wstring& out, const Spec& spec, va_list& args) {
  // A long double must be taken at its own size to keep the following arguments in step. It is
  // then narrowed, since the format built below carries no size prefix.
  const double value =
      spec.size == Size::LongDouble ? static_cast<double>(va_arg(args, long double)) : va_arg(args, double);
  // The longest format has a percent sign, five flags, "*.*", the letter and the terminator: 11
  // characters.
  char format[32];
  char* f = format;
  *f++ = '%';
  if (spec.left) *f++ = '-';
  if (spec.plus) *f++ = '+';
  if (spec.space) *f++ = ' ';
  if (spec.alternate) *f++ = '#';
  if (spec.zero) *f++ = '0';
  *f++ = '*';
  *f++ = '.';
  *f++ = '*';
  *f++ = static_cast<char>(spec.conversion);
  *f = '\0';
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  // Measures the whole field, padding included, so a large width or precision cannot overflow a
  // fixed buffer. An error gives a negative count, and nothing is appended.
  const int needed = std::snprintf(nullptr, 0, format, spec.width, precision, value);
  if (needed <= 0) return;
  // The extra character holds the terminator that snprintf writes; the resize below drops it.
  std::string digits(needed + 1, '\0');
  std::snprintf(&digits[0], digits.size(), format, spec.width, precision, value);
  digits.resize(needed);
  out.append(digits.begin(), digits.end());
}

}  // namespace

void AppendWideFormat(std::wstring& out, const wchar_t* format, va_list args) {
  if (!format) return;
  va_list list;
  // Working on a copy leaves the caller's list where it was, so the caller can walk the same
  // arguments again.
  va_copy(list, args);
  for (const wchar_t* p = format; *p; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    if (p[1] == L'%') {
      out += L'%';
      ++p;
      continue;
    }
    Spec spec;
    // The parser stops on the conversion letter, and the loop's own step then moves past it.
    p = ParseSpec(p + 1, spec, list);
    switch (spec.conversion) {
    case L'd': case L'i': case L'u': case L'o': case L'x': case L'X':
      AppendInteger(out, spec, list);
      break;
    case L'c': case L'C':
      AppendCharacter(out, spec, list);
      break;
    case L's': case L'S':
      AppendText(out, spec, list);
      break;
    case L'p':
      AppendPointer(out, spec, list);
      break;
    case L'e': case L'E': case L'f': case L'F': case L'g': case L'G': case L'a': case L'A':
      AppendFloat(out, spec, list);
      break;
    // The pointer is still taken from the list, so that later conversions get their own arguments.
    case L'n':
      // Writing through a caller's pointer from a format string is refused.
      va_arg(list, void*);
      break;
    // Stepping back lets the loop's increment land on the terminator again and stop; otherwise it
    // would read past the end. The same covers a cut-off specification such as "%-5".
    case L'\0':
      // A lone "%" at the end of the format.
      --p;
      break;
    default:
      // Unknown conversion: shown as written, consuming nothing.
      out += spec.conversion;
      break;
    }
  }
  va_end(list);
}
