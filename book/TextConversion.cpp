/*
 * Wraps the Windows code-page calls for NUL-terminated text. WideToMultiByte and
 * WideToMultiByteSize share one helper, so the size asked for and the bytes written follow the
 * same flags and substitute character.
 */
#include "book/TextConversion.h"

#include <cstring>

namespace {

// Composite and separate-character handling as the text files have always been written.
const DWORD kWideToMultiByteFlags = WC_COMPOSITECHECK | WC_SEPCHARS;

UINT ResolveCodePage(int codePage)
{
    return codePage == -1 ? GetACP() : static_cast<UINT>(codePage);
}

int ConvertToMultiByte(int codePage, const wchar_t* text, char* buffer, int capacity)
{
    return WideCharToMultiByte(ResolveCodePage(codePage), kWideToMultiByteFlags, text, -1, buffer,
                               capacity, "#", nullptr);
}

}  // namespace

int WideToMultiByte(const wchar_t* text, int codePage, int capacity, char* buffer)
{
    if (!text || !buffer || capacity <= 0)
        return 0;
    memset(buffer, 0, capacity);
    int n = ConvertToMultiByte(codePage, text, buffer, capacity);
    // With length -1 the call counts the terminator: "abc" in an ANSI code page gives 4, reported
    // as 3. A buffer too small gives 0.
    return n > 0 ? n - 1 : 0;
}

int WideToMultiByteSize(const wchar_t* text, int codePage)
{
    // Capacity 0 makes the call return the needed size without writing.
    return text ? ConvertToMultiByte(codePage, text, nullptr, 0) : 0;
}

wchar_t* MultiByteToWide(wchar_t* buffer, const char* text, int capacity, int codePage)
{
    if (!buffer || !text)
        return nullptr;
    if (capacity > 0)
        buffer[0] = 0;
    int n = MultiByteToWideChar(static_cast<UINT>(codePage), 0, text, -1, buffer, capacity);
    return n > 0 ? buffer : nullptr;
}
