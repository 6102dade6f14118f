#include "platform/imagekit/CRasterImage.h"

#include "platform/imagekit/ImageDrawing.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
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

// The formats a picture is stored in, and so the ones whose bytes are kept.
bool IsStoredFormat(int nFormat)
{
    return nFormat == ImageFormatJpeg || nFormat == ImageFormatGif;
}

bool EncodeAs(const ImagePixels& pixels, int nFormat, std::vector<BYTE>& out)
{
    bool ok = nFormat == ImageFormatJpeg ? EncodeJpeg(pixels, kJpegQuality, out)
              : nFormat == ImageFormatGif ? EncodeGif(pixels, out)
                                          : false;
    return ok && !out.empty();
}

} // namespace

struct CRasterImage::Picture
{
    explicit Picture(ImagePixels&& p) : pixels(std::move(p)) {}

    ImagePixels pixels;
    // Filled on another thread while copies are in use: under the lock, unless one image alone
    // holds the picture.
    std::mutex mutex;
    std::shared_ptr<const std::vector<BYTE>> pEncoded;
    int nEncodedFormat = ImageFormatUnknown;
};

const ImagePixels& CRasterImage::Pixels() const
{
    static const ImagePixels kNone;
    return m_picture ? m_picture->pixels : kNone;
}

ImagePixels& CRasterImage::PixelsToChange()
{
    if (m_picture.use_count() == 1) {
        // What the last other holder did with the picture happened before it let go of it.
        std::atomic_thread_fence(std::memory_order_acquire);
        m_picture->pEncoded.reset();
        m_picture->nEncodedFormat = ImageFormatUnknown;
    } else {
        m_picture = std::make_shared<Picture>(ImagePixels(m_picture->pixels));
    }
    return m_picture->pixels;
}

void CRasterImage::SetPixels(ImagePixels&& pixels, int nType,
                             std::shared_ptr<const std::vector<BYTE>> pSourceBytes)
{
    std::shared_ptr<Picture> picture = std::make_shared<Picture>(std::move(pixels));
    if (pSourceBytes) {
        picture->pEncoded = std::move(pSourceBytes);
        picture->nEncodedFormat = nType;
    }
    m_picture = std::move(picture);
    m_nType = nType;
}

bool CRasterImage::IsValid() const
{
    return !Pixels().arrPixels.empty();
}

int CRasterImage::GetWidth() const
{
    return Pixels().nWidth;
}

int CRasterImage::GetHeight() const
{
    return Pixels().nHeight;
}

int CRasterImage::GetType() const
{
    return m_nType;
}

void CRasterImage::Destroy()
{
    m_picture.reset();
    m_nType = ImageFormatUnknown;
}

bool CRasterImage::Load(LPCWSTR pszPath, int nFormat)
{
    if (!pszPath)
        return false;
    try {
        std::vector<BYTE> data;
        return ReadWholeFile(pszPath, data) && Decode(std::move(data), nFormat);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Decode(const BYTE* pData, size_t nSize, int nFormat)
{
    return DecodeKeeping(pData, nSize, nFormat, nullptr);
}

bool CRasterImage::Decode(std::vector<BYTE>&& data, int nFormat)
{
    return DecodeKeeping(data.data(), data.size(), nFormat, &data);
}

// The bytes of a stored format are kept with the pixels: those given up as they are, others as
// a copy.
bool CRasterImage::DecodeKeeping(const BYTE* pData, size_t nSize, int nFormat,
                                 std::vector<BYTE>* pGivenUp)
{
    if (nFormat == ImageFormatUnknown)
        nFormat = DetectImageFormat(pData, nSize);
    try {
        ImagePixels decoded;
        if (!DecodeImage(pData, nSize, nFormat, decoded))
            return false;
        std::shared_ptr<const std::vector<BYTE>> pSourceBytes;
        if (IsStoredFormat(nFormat)) {
            pSourceBytes = pGivenUp ? std::make_shared<const std::vector<BYTE>>(std::move(*pGivenUp))
                                    : std::make_shared<const std::vector<BYTE>>(pData, pData + nSize);
        }
        SetPixels(std::move(decoded), nFormat, std::move(pSourceBytes));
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
        if (!EncodeAs(Pixels(), nFormat, encoded))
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

void CRasterImage::KeepUndecoded(std::vector<BYTE>&& data, int nFormat)
{
    if (!IsStoredFormat(nFormat)) {
        Destroy();
        return;
    }
    SetPixels(ImagePixels(), nFormat,
              std::make_shared<const std::vector<BYTE>>(std::move(data)));
}

bool CRasterImage::IsUndecoded() const
{
    return m_picture && !IsValid() && m_picture->pEncoded;
}

std::shared_ptr<const std::vector<BYTE>> CRasterImage::EncodedBytes(int nFormat) const
{
    if (!m_picture || !IsStoredFormat(nFormat))
        return nullptr;
    Picture& picture = *m_picture;
    try {
        std::lock_guard<std::mutex> lock(picture.mutex);
        if (picture.pEncoded && picture.nEncodedFormat == nFormat)
            return picture.pEncoded;
        if (!IsValid())
            return nullptr;
        std::vector<BYTE> bytes;
        if (!EncodeAs(picture.pixels, nFormat, bytes))
            return nullptr;
        auto pEncoded = std::make_shared<const std::vector<BYTE>>(std::move(bytes));
        // The bytes the picture was read from are never replaced by those of another format.
        if (!picture.pEncoded) {
            picture.pEncoded = pEncoded;
            picture.nEncodedFormat = nFormat;
        }
        return pEncoded;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CRasterImage::Crop(const RECT& rc)
{
    return Crop(rc, *this);
}

bool CRasterImage::Crop(const RECT& rc, CRasterImage& dest) const
{
    try {
        ImagePixels part;
        if (!CropPixels(Pixels(), rc, part))
            return false;
        dest.SetPixels(std::move(part), m_nType);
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
        if (!ResamplePixels(Pixels(), nWidth, nHeight, nMode, resized))
            return false;
        dest.SetPixels(std::move(resized), m_nType);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Contains(int x, int y) const
{
    const ImagePixels& pixels = Pixels();
    return x >= 0 && y >= 0 && x < pixels.nWidth && y < pixels.nHeight;
}

bool CRasterImage::SetPixelColor(int x, int y, COLORREF cr)
{
    if (!Contains(x, y))
        return false;
    try {
        PixelAt(PixelsToChange(), x, y) = RGBQUAD{GetBValue(cr), GetGValue(cr), GetRValue(cr), 255};
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

COLORREF CRasterImage::GetPixelColor(int x, int y) const
{
    if (!Contains(x, y))
        return 0;
    const RGBQUAD& px = PixelAt(Pixels(), x, y);
    return RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
}

BYTE CRasterImage::GetPixelAlpha(int x, int y) const
{
    return Contains(x, y) ? PixelAt(Pixels(), x, y).rgbReserved : 0;
}

bool CRasterImage::CreateFromHBITMAP(HBITMAP hBitmap)
{
    try {
        ImagePixels copy;
        if (!PixelsFromBitmap(hBitmap, copy))
            return false;
        SetPixels(std::move(copy), ImageFormatBmp);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Draw(HDC hDC, const RECT& rcDest, const RECT* pClip) const
{
    return DrawPixels(hDC, Pixels(), rcDest, pClip);
}

bool CRasterImage::DrawTransparent(HDC hDC, const RECT& rcDest, COLORREF crTransparent) const
{
    return DrawPixelsTransparent(hDC, Pixels(), rcDest, crTransparent);
}

bool CRasterImage::Tile(HDC hDC, const RECT& rc) const
{
    return TilePixels(hDC, Pixels(), rc);
}
