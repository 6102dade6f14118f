#pragma once
// The authoring program's image: a decoded picture with the format it came from, loaded from files
// or memory in the common raster formats, encoded to JPEG or GIF for the book file, cropped,
// resampled and drawn on device contexts.
// A value type whose copies share their pixels until one of them changes (copy on write): copying
// a whole book for a save costs next to nothing, and a copy may be read on another thread while
// the original is changed. The bytes a JPEG or GIF picture was read from stay with it until its
// pixels change, so it is stored as it came, without a second encoding.
// A JPEG picture, and any picture a book file gives, is kept as those bytes alone: it is decoded
// when drawn, at the size drawn, into a cache of bounded size shared by all pictures. Its size is
// the one its headers declare; pixel operations decode it whole for as long as they run.

#include "platform/imagekit/DecodedPictureCache.h"
#include "platform/imagekit/ImageCodecs.h"
#include "platform/imagekit/ImagePixels.h"
#include "platform/imagekit/ImageTransform.h"

#include <memory>
#include <vector>

class CRasterImage
{
public:
    CRasterImage() = default;

    bool IsValid() const;
    // Width and height are those of the picture as stored, whether or not it is decoded.
    int GetWidth() const;
    int GetHeight() const;
    // The ImageFormat the picture was decoded from; ImageFormatUnknown while empty.
    int GetType() const;
    void Destroy();

    // Loading and decoding leave the image as it was when they fail. ImageFormatUnknown detects
    // the format from the content (every format but TGA carries a signature). Data whose headers
    // declare a size beyond the limits (DeclaredSizeWithinLimits) reach no decoder: they fail, and
    // pWhy, when given, receives that size (0 x 0 for any other failure).
    bool Load(LPCWSTR pszPath, int nFormat = ImageFormatUnknown, PictureRefusal* pWhy = nullptr);
    bool Decode(const BYTE* pData, size_t nSize, int nFormat = ImageFormatUnknown);
    // The same for bytes the caller gives up: kept as they are, never copied.
    bool Decode(std::vector<BYTE>&& data, int nFormat = ImageFormatUnknown,
                PictureRefusal* pWhy = nullptr);

    // Keeps ImageFormatJpeg or ImageFormatGif bytes as they are, without decoding them: the
    // picture's size comes from their headers. false, the image unchanged, when the headers do
    // not read as that format or declare a size beyond the limits (told in pWhy, as for Load);
    // damage after them shows when the picture is drawn (Draw fails). Bytes whose signature tells
    // another format are refused, and named too large by the size they declare as that format.
    // Memory running short throws std::bad_alloc, the image unchanged and the bytes in `data`.
    bool KeepEncoded(std::vector<BYTE>&& data, int nFormat, PictureRefusal* pWhy = nullptr);
    // Keeps JPEG bytes that another object holds and lends (a mapped book file), stored XORed
    // with `mask`: the picture refers to them, uncopied, and keeps pLender alive while it or a
    // copy of it refers to them. Otherwise as KeepEncoded.
    bool KeepLent(std::shared_ptr<const void> pLender, const BYTE* pData, size_t nSize, BYTE mask);
    // The bytes of a picture kept by KeepLent, as stored, their mask and their lender, so they are
    // written again as they are; false for any other picture.
    bool LentBytes(const BYTE*& pData, size_t& nSize, BYTE& mask,
                   std::shared_ptr<const void>& pLender) const;
    // Whether the picture is held as its bytes, decoded only when drawn.
    bool IsStored() const;

    // The decodings of every stored picture, at the sizes they were drawn.
    static DecodedPictureCache<ImagePixels>& DecodedPictures();
    // Keeps the JPEG or GIF bytes of a picture whose pixels could not be had (memory ran short,
    // or the data are damaged): the image stays empty to every drawing and pixel operation, but
    // GetType and EncodedBytes give the format and the bytes, so the picture is stored as it was
    // read. Bytes of another format leave the image empty.
    void KeepUndecoded(std::vector<BYTE>&& data, int nFormat);
    // Whether the image is such a picture without pixels.
    bool IsUndecoded() const;

    // Encodes as ImageFormatJpeg or ImageFormatGif into a new buffer that the caller releases
    // with FreeMemory.
    bool Encode(BYTE*& pBuffer, size_t& nSize, int nFormat) const;
    static void FreeMemory(void* pBuffer);

    // The picture as ImageFormatJpeg or ImageFormatGif bytes, for storing: the bytes it was read
    // from when they are of that format and the pixels have not changed since; otherwise its
    // encoding, made on the first call and kept with the pixels (every copy sharing them finds
    // it) until they change. Any thread may ask while copies are read or changed on another.
    // A picture kept undecoded gives its bytes for their own format only.
    // nullptr for an empty picture, another format or a failed encoding. A picture whose bytes
    // are lent gives a restored copy of them, made at each call.
    std::shared_ptr<const std::vector<BYTE>> EncodedBytes(int nFormat) const;

    // Keeps the part inside rc (its right column and bottom row excluded), clipped to the picture.
    bool Crop(const RECT& rc);
    bool Crop(const RECT& rc, CRasterImage& dest) const;
    // nMode is a ResampleMode: ResampleNearest is the fast one.
    bool Resample(int nWidth, int nHeight, int nMode = ResampleBilinear);
    bool Resample(int nWidth, int nHeight, int nMode, CRasterImage& dest) const;

    // Pixel coordinates count from the top-left corner.
    bool SetPixelColor(int x, int y, COLORREF cr);
    COLORREF GetPixelColor(int x, int y) const;
    BYTE GetPixelAlpha(int x, int y) const;

    // A copy of a GDI bitmap (such as a memory DC's canvas), opaque.
    bool CreateFromHBITMAP(HBITMAP hBitmap);

    // Stretches the picture over rcDest, blending pixels that are not opaque; with pClip only the
    // part inside it is painted.
    bool Draw(HDC hDC, const RECT& rcDest, const RECT* pClip = nullptr) const;
    // Stretches the picture over rcDest, leaving out its pixels of colour crTransparent.
    bool DrawTransparent(HDC hDC, const RECT& rcDest, COLORREF crTransparent) const;
    // Repeats the picture at its own size from rc's top-left corner, cut at rc's edges.
    bool Tile(HDC hDC, const RECT& rc) const;

private:
    // The pixels shared by copies, changed only while one image alone holds them, with the bytes
    // they are stored as.
    struct Picture;

    bool Contains(int x, int y) const;
    bool DecodeKeeping(const BYTE* pData, size_t nSize, int nFormat, std::vector<BYTE>* pGivenUp,
                       PictureRefusal* pWhy);
    // The pixels to draw at that size. Along an axis where the size is smaller than the
    // picture's they are averaged to it (ShrinkStraightPixels, as the e-book averages a picture
    // it draws smaller) and kept in the cache, so a later paint draws them without averaging
    // again; along the others they are at the picture's own size. A stored picture is decoded
    // first (a JPEG by the decoder's reduction nearest above the size). FullPixels: the picture
    // at its own size. Empty pixels when it does not decode.
    std::shared_ptr<const ImagePixels> PixelsFor(int nWidth, int nHeight) const;
    std::shared_ptr<const ImagePixels> FullPixels() const;
    // A stored picture decoded whole, or a JPEG by the decoder's reduction 1 / nDenominator.
    static bool DecodeStored(const Picture& picture, int nDenominator, ImagePixels& out);
    // The pixels to change in place: a picture that copies share is copied first.
    ImagePixels& PixelsToChange();
    void SetPixels(ImagePixels&& pixels, int nType,
                   std::shared_ptr<const std::vector<BYTE>> pSourceBytes = nullptr);
    void SetStored(std::shared_ptr<const std::vector<BYTE>> pBytes, int nType, int nWidth, int nHeight);

    std::shared_ptr<Picture> m_picture;
    int m_nType = ImageFormatUnknown;
};
