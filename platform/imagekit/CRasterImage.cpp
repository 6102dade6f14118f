#include "platform/imagekit/CRasterImage.h"

#include "platform/imagekit/ImageDrawing.h"
#include "platform/imagekit/ImageTransform.h"

#include <algorithm>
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
    ~Picture() { CRasterImage::DecodedPictures().Forget(id); }

    ImagePixels pixels;
    // A picture kept as the bytes it was read from (pEncoded) has no pixels of its own: it is
    // decoded when drawn, at the size drawn, into the cache. Its size is the one its headers
    // declare.
    bool bStored = false;
    int nStoredWidth = 0;
    int nStoredHeight = 0;
    // The key of its decodings, and of the copies of its pixels averaged to a smaller size drawn.
    const uint64_t id = NewDecodedPictureId();
    // Filled on another thread while copies are in use: under the lock, unless one image alone
    // holds the picture.
    std::mutex mutex;
    std::shared_ptr<const std::vector<BYTE>> pEncoded;
    int nEncodedFormat = ImageFormatUnknown;
    // Or JPEG bytes lent by another object (KeepLent), XORed with lentMask.
    std::shared_ptr<const void> pLender;
    const BYTE* pLent = nullptr;
    size_t nLent = 0;
    BYTE lentMask = 0;
};

DecodedPictureCache<ImagePixels>& CRasterImage::DecodedPictures()
{
    // Never destroyed: pictures held by objects that outlive every static still let go of theirs.
    static DecodedPictureCache<ImagePixels>* const pCache = new DecodedPictureCache<ImagePixels>();
    return *pCache;
}

std::shared_ptr<const ImagePixels> CRasterImage::PixelsFor(int nWidth, int nHeight) const
{
    static const std::shared_ptr<const ImagePixels> kNone = std::make_shared<const ImagePixels>();
    if (!m_picture)
        return kNone;
    const Picture& picture = *m_picture;
    const std::shared_ptr<const ImagePixels> pOwn(m_picture, &picture.pixels);
    const int nOwnWidth = GetWidth(), nOwnHeight = GetHeight();
    const int nKeptWidth = std::max(1, std::min(nWidth, nOwnWidth));
    const int nKeptHeight = std::max(1, std::min(nHeight, nOwnHeight));
    if (!picture.bStored && nKeptWidth == nOwnWidth && nKeptHeight == nOwnHeight)
        return pOwn;
    DecodedPictureCache<ImagePixels>& cache = DecodedPictures();
    if (std::shared_ptr<const ImagePixels> pFound = cache.Find(picture.id, nKeptWidth, nKeptHeight))
        return pFound;
    std::shared_ptr<ImagePixels> pKept;
    try {
        pKept = std::make_shared<ImagePixels>();
        if (!picture.bStored) {
            // Its own pixels are drawn while no averaged copy can be made.
            if (!ShrinkStraightPixels(picture.pixels, nKeptWidth, nKeptHeight, *pKept))
                return pOwn;
        } else {
            int nDecodeWidth = 0, nDecodeHeight = 0, nDenominator = 1;
            DecodeSizeFor(nOwnWidth, nOwnHeight, nWidth, nHeight,
                          picture.nEncodedFormat == ImageFormatJpeg, nDecodeWidth, nDecodeHeight,
                          nDenominator);
            const bool bDecoded =
                DecodeStored(picture, nDenominator, *pKept) &&
                ((pKept->nWidth == nKeptWidth && pKept->nHeight == nKeptHeight) ||
                 ShrinkStraightPixels(*pKept, nKeptWidth, nKeptHeight, *pKept));
            if (!bDecoded)
                *pKept = ImagePixels();
        }
    } catch (const std::bad_alloc&) {
        // Not kept: memory may be there the next time it is drawn.
        return picture.bStored ? kNone : pOwn;
    }
    // A picture that does not decode is remembered as such, so it is not tried at every paint.
    cache.Add(picture.id, nKeptWidth, nKeptHeight, pKept, pKept->arrPixels.size() * sizeof(RGBQUAD));
    return pKept;
}

bool CRasterImage::DecodeStored(const Picture& picture, int nDenominator, ImagePixels& out)
{
    if (picture.pLent)
        return DecodeMaskedJpegScaled(picture.pLent, picture.nLent, picture.lentMask, nDenominator, out);
    const std::vector<BYTE>& bytes = *picture.pEncoded;
    return picture.nEncodedFormat == ImageFormatJpeg
               ? DecodeJpegScaled(bytes.data(), bytes.size(), nDenominator, out)
               : DecodeImage(bytes.data(), bytes.size(), picture.nEncodedFormat, out);
}

std::shared_ptr<const ImagePixels> CRasterImage::FullPixels() const
{
    return PixelsFor(GetWidth(), GetHeight());
}

ImagePixels& CRasterImage::PixelsToChange()
{
    if (m_picture && m_picture->bStored) {
        // Changed pixels are no longer those of the bytes: they become the picture's own.
        ImagePixels own(*FullPixels());
        SetPixels(std::move(own), m_nType);
        return m_picture->pixels;
    }
    if (m_picture.use_count() == 1) {
        // What the last other holder did with the picture happened before it let go of it.
        std::atomic_thread_fence(std::memory_order_acquire);
        m_picture->pEncoded.reset();
        m_picture->nEncodedFormat = ImageFormatUnknown;
        // Its copies averaged smaller show the pixels before the change.
        DecodedPictures().Forget(m_picture->id);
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

void CRasterImage::SetStored(std::shared_ptr<const std::vector<BYTE>> pBytes, int nType,
                             int nWidth, int nHeight)
{
    std::shared_ptr<Picture> picture = std::make_shared<Picture>(ImagePixels());
    picture->bStored = true;
    picture->nStoredWidth = nWidth;
    picture->nStoredHeight = nHeight;
    picture->pEncoded = std::move(pBytes);
    picture->nEncodedFormat = nType;
    m_picture = std::move(picture);
    m_nType = nType;
}

bool CRasterImage::IsValid() const
{
    return m_picture && (m_picture->bStored || !m_picture->pixels.arrPixels.empty());
}

int CRasterImage::GetWidth() const
{
    if (!m_picture)
        return 0;
    return m_picture->bStored ? m_picture->nStoredWidth : m_picture->pixels.nWidth;
}

int CRasterImage::GetHeight() const
{
    if (!m_picture)
        return 0;
    return m_picture->bStored ? m_picture->nStoredHeight : m_picture->pixels.nHeight;
}

bool CRasterImage::IsStored() const
{
    return m_picture && m_picture->bStored;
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

bool CRasterImage::Load(LPCWSTR pszPath, int nFormat, PictureRefusal* pWhy)
{
    if (pWhy)
        *pWhy = PictureRefusal();
    if (!pszPath)
        return false;
    try {
        std::vector<BYTE> data;
        return ReadWholeFile(pszPath, data) && Decode(std::move(data), nFormat, pWhy);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Decode(const BYTE* pData, size_t nSize, int nFormat)
{
    return DecodeKeeping(pData, nSize, nFormat, nullptr, nullptr);
}

bool CRasterImage::Decode(std::vector<BYTE>&& data, int nFormat, PictureRefusal* pWhy)
{
    return DecodeKeeping(data.data(), data.size(), nFormat, &data, pWhy);
}

// The bytes of a stored format are kept with the picture: those given up as they are, others as
// a copy. A JPEG picture keeps nothing else: its pixels are decoded when it is drawn (read at an
// eighth of its size here, which reads every scan and so refuses a damaged file as a full decode
// does).
bool CRasterImage::DecodeKeeping(const BYTE* pData, size_t nSize, int nFormat,
                                 std::vector<BYTE>* pGivenUp, PictureRefusal* pWhy)
{
    if (nFormat == ImageFormatUnknown)
        nFormat = DetectImageFormat(pData, nSize);
    if (!DeclaredSizeWithinLimits(pData, nSize, 0, nFormat, pWhy))
        return false;
    try {
        ImagePixels decoded;
        const bool bJpeg = nFormat == ImageFormatJpeg;
        if (!(bJpeg ? DecodeJpegScaled(pData, nSize, 8, decoded)
                    : DecodeImage(pData, nSize, nFormat, decoded)))
            return false;
        long long nWidth = 0, nHeight = 0;
        if (bJpeg && !ReadJpegSize(pData, nSize, nWidth, nHeight))
            return false;
        std::shared_ptr<const std::vector<BYTE>> pSourceBytes;
        if (IsStoredFormat(nFormat)) {
            pSourceBytes = pGivenUp ? std::make_shared<const std::vector<BYTE>>(std::move(*pGivenUp))
                                    : std::make_shared<const std::vector<BYTE>>(pData, pData + nSize);
        }
        if (bJpeg)
            SetStored(std::move(pSourceBytes), nFormat, static_cast<int>(nWidth), static_cast<int>(nHeight));
        else
            SetPixels(std::move(decoded), nFormat, std::move(pSourceBytes));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::KeepEncoded(std::vector<BYTE>&& data, int nFormat, PictureRefusal* pWhy)
{
    if (pWhy)
        *pWhy = PictureRefusal();
    // The limits are judged for what the bytes are, whatever format was expected (a book's block
    // may hold a picture of any format), as the e-book judges them: bytes of another format that
    // declare too large a size are refused for that size, bytes no signature tells for none.
    long long nWidth = 0, nHeight = 0;
    if (!IsStoredFormat(nFormat) ||
        !DeclaredSizeWithinLimits(data.data(), data.size(), 0, ImageFormatUnknown, pWhy) ||
        !ReadImageSize(data.data(), data.size(), nFormat, nWidth, nHeight))
        return false;
    // The bytes move into a holder only once it is made, and back should the picture not take
    // them: memory running short leaves them with the caller, never half kept.
    const auto pBytes = std::make_shared<std::vector<BYTE>>(std::move(data));
    try {
        SetStored(pBytes, nFormat, static_cast<int>(nWidth), static_cast<int>(nHeight));
    } catch (const std::bad_alloc&) {
        data = std::move(*pBytes);
        throw;
    }
    return true;
}

bool CRasterImage::KeepLent(std::shared_ptr<const void> pLender, const BYTE* pData, size_t nSize,
                            BYTE mask)
{
    long long nWidth = 0, nHeight = 0;
    if (!DeclaredSizeWithinLimits(pData, nSize, mask, ImageFormatJpeg) ||
        !ReadMaskedJpegSize(pData, nSize, mask, nWidth, nHeight))
        return false;
    try {
        SetStored(nullptr, ImageFormatJpeg, static_cast<int>(nWidth), static_cast<int>(nHeight));
    } catch (const std::bad_alloc&) {
        return false;
    }
    Picture& picture = *m_picture;
    picture.pLender = std::move(pLender);
    picture.pLent = pData;
    picture.nLent = nSize;
    picture.lentMask = mask;
    return true;
}

bool CRasterImage::LentBytes(const BYTE*& pData, size_t& nSize, BYTE& mask,
                             std::shared_ptr<const void>& pLender) const
{
    if (!m_picture || !m_picture->pLent)
        return false;
    pData = m_picture->pLent;
    nSize = m_picture->nLent;
    mask = m_picture->lentMask;
    pLender = m_picture->pLender;
    return true;
}

bool CRasterImage::Encode(BYTE*& pBuffer, size_t& nSize, int nFormat) const
{
    pBuffer = nullptr;
    nSize = 0;
    if (!IsValid())
        return false;
    try {
        std::vector<BYTE> encoded;
        if (!EncodeAs(*FullPixels(), nFormat, encoded))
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
        if (picture.pLent) {
            if (nFormat != ImageFormatJpeg)
                return nullptr;
            auto pRestored =
                std::make_shared<std::vector<BYTE>>(picture.pLent, picture.pLent + picture.nLent);
            for (BYTE& b : *pRestored)
                b ^= picture.lentMask;
            return pRestored;
        }
        std::lock_guard<std::mutex> lock(picture.mutex);
        if (picture.pEncoded && picture.nEncodedFormat == nFormat)
            return picture.pEncoded;
        if (!IsValid())
            return nullptr;
        std::vector<BYTE> bytes;
        if (!EncodeAs(*FullPixels(), nFormat, bytes))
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
        if (!CropPixels(*FullPixels(), rc, part))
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
        if (!ResamplePixels(*FullPixels(), nWidth, nHeight, nMode, resized))
            return false;
        dest.SetPixels(std::move(resized), m_nType);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRasterImage::Contains(int x, int y) const
{
    return x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight();
}

bool CRasterImage::SetPixelColor(int x, int y, COLORREF cr)
{
    if (!Contains(x, y))
        return false;
    try {
        // A stored picture that does not decode has no pixels to change.
        ImagePixels& pixels = PixelsToChange();
        if (x >= pixels.nWidth || y >= pixels.nHeight)
            return false;
        PixelAt(pixels, x, y) = RGBQUAD{GetBValue(cr), GetGValue(cr), GetRValue(cr), 255};
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

COLORREF CRasterImage::GetPixelColor(int x, int y) const
{
    if (!Contains(x, y))
        return 0;
    const std::shared_ptr<const ImagePixels> pPixels = FullPixels();
    if (x >= pPixels->nWidth || y >= pPixels->nHeight)
        return 0;
    const RGBQUAD& px = PixelAt(*pPixels, x, y);
    return RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
}

BYTE CRasterImage::GetPixelAlpha(int x, int y) const
{
    if (!Contains(x, y))
        return 0;
    const std::shared_ptr<const ImagePixels> pPixels = FullPixels();
    return x < pPixels->nWidth && y < pPixels->nHeight ? PixelAt(*pPixels, x, y).rgbReserved : 0;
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
    // Drawn from a decoding at the size drawn; the rectangle is the caller's, from GetWidth().
    return DrawPixels(hDC, *PixelsFor(rcDest.right - rcDest.left, rcDest.bottom - rcDest.top), rcDest,
                      pClip);
}

bool CRasterImage::DrawTransparent(HDC hDC, const RECT& rcDest, COLORREF crTransparent) const
{
    return DrawPixelsTransparent(
        hDC, *PixelsFor(rcDest.right - rcDest.left, rcDest.bottom - rcDest.top), rcDest, crTransparent);
}

bool CRasterImage::Tile(HDC hDC, const RECT& rc) const
{
    return TilePixels(hDC, *FullPixels(), rc);
}
