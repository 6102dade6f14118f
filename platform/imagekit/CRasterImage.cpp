#include "platform/imagekit/CRasterImage.h"

#include "platform/imagekit/ImageDrawing.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The book stores its pictures at this quality; nothing else chooses one.
constexpr int kJpegQuality = 90;

// A picture file larger than this is not read into memory.
constexpr LONGLONG kMaxFileBytes = 256LL * 1024 * 1024;

bool ReadWholeFile(LPCWSTR pszPath, std::vector<BYTE>& data)
{
    HANDLE hFile = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxFileBytes;
    if (ok) {
        data.resize(static_cast<size_t>(size.QuadPart));
        DWORD nRead = 0;
        ok = ReadFile(hFile, data.data(), static_cast<DWORD>(data.size()), &nRead, nullptr) &&
             nRead == data.size();
    }
    CloseHandle(hFile);
    return ok;
}

} // namespace

bool CRasterImage::IsValid() const
{
    return !m_pixels.arrPixels.empty();
}

int CRasterImage::GetWidth() const
{
    return m_pixels.nWidth;
}

int CRasterImage::GetHeight() const
{
    return m_pixels.nHeight;
}

int CRasterImage::GetType() const
{
    return m_nType;
}

void CRasterImage::Destroy()
{
    m_pixels = ImagePixels();
    m_nType = ImageFormatUnknown;
}

bool CRasterImage::Load(LPCWSTR pszPath, int nFormat)
{
    if (!pszPath)
        return false;
    try {
        std::vector<BYTE> data;
        return ReadWholeFile(pszPath, data) && Decode(data.data(), data.size(), nFormat);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Decode(const BYTE* pData, size_t nSize, int nFormat)
{
    if (nFormat == ImageFormatUnknown)
        nFormat = DetectImageFormat(pData, nSize);
    try {
        ImagePixels decoded;
        if (!DecodeImage(pData, nSize, nFormat, decoded))
            return false;
        m_pixels = std::move(decoded);
        m_nType = nFormat;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Encode(BYTE*& pBuffer, size_t& nSize, int nFormat) const
{
    pBuffer = nullptr;
    nSize = 0;
    if (!IsValid())
        return false;
    try {
        std::vector<BYTE> encoded;
        bool ok = nFormat == ImageFormatJpeg ? EncodeJpeg(m_pixels, kJpegQuality, encoded)
                  : nFormat == ImageFormatGif ? EncodeGif(m_pixels, encoded)
                                              : false;
        if (!ok || encoded.empty())
            return false;
        pBuffer = static_cast<BYTE*>(malloc(encoded.size()));
        if (!pBuffer)
            return false;
        memcpy(pBuffer, encoded.data(), encoded.size());
        nSize = encoded.size();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CRasterImage::FreeMemory(void* pBuffer)
{
    free(pBuffer);
}

bool CRasterImage::Crop(const RECT& rc)
{
    return Crop(rc, *this);
}

bool CRasterImage::Crop(const RECT& rc, CRasterImage& dest) const
{
    try {
        ImagePixels part;
        if (!CropPixels(m_pixels, rc, part))
            return false;
        dest.m_pixels = std::move(part);
        dest.m_nType = m_nType;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Resample(int nWidth, int nHeight, int nMode)
{
    return Resample(nWidth, nHeight, nMode, *this);
}

bool CRasterImage::Resample(int nWidth, int nHeight, int nMode, CRasterImage& dest) const
{
    try {
        ImagePixels resized;
        if (!ResamplePixels(m_pixels, nWidth, nHeight, nMode, resized))
            return false;
        dest.m_pixels = std::move(resized);
        dest.m_nType = m_nType;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Contains(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_pixels.nWidth && y < m_pixels.nHeight;
}

bool CRasterImage::SetPixelColor(int x, int y, COLORREF cr)
{
    if (!Contains(x, y))
        return false;
    PixelAt(m_pixels, x, y) = RGBQUAD{GetBValue(cr), GetGValue(cr), GetRValue(cr), 255};
    return true;
}

COLORREF CRasterImage::GetPixelColor(int x, int y) const
{
    if (!Contains(x, y))
        return 0;
    const RGBQUAD& px = PixelAt(m_pixels, x, y);
    return RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
}

BYTE CRasterImage::GetPixelAlpha(int x, int y) const
{
    return Contains(x, y) ? PixelAt(m_pixels, x, y).rgbReserved : 0;
}

bool CRasterImage::CreateFromHBITMAP(HBITMAP hBitmap)
{
    try {
        ImagePixels copy;
        if (!PixelsFromBitmap(hBitmap, copy))
            return false;
        m_pixels = std::move(copy);
        m_nType = ImageFormatBmp;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Draw(HDC hDC, const RECT& rcDest, const RECT* pClip) const
{
    return DrawPixels(hDC, m_pixels, rcDest, pClip);
}

bool CRasterImage::DrawTransparent(HDC hDC, const RECT& rcDest, COLORREF crTransparent) const
{
    return DrawPixelsTransparent(hDC, m_pixels, rcDest, crTransparent);
}

bool CRasterImage::Tile(HDC hDC, const RECT& rc) const
{
    return TilePixels(hDC, m_pixels, rc);
}
