// A picture held as a GDI DIB section, decoded by the image kit (ShownPictures.h) and drawn with
// the blending, colour-key or plain stretch that fits it. The memory DC an image lends out is
// counted, so nested takers share it.
#pragma once
#include <windows.h>
#include <objidl.h>

#include "platform/imagekit/ImagePixels.h"

class CImage {
 public:
  // Flag of Create: the bitmap carries an alpha channel that drawing blends.
  static constexpr DWORD createAlphaChannel = 0x01;

  CImage();
  virtual ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  // The bitmap moves to the new owner; a lent DC is taken back first.
  CImage(CImage&& other) noexcept;
  CImage& operator=(CImage&& other) noexcept;

  // Decodes the stream's picture, read through once: BMP, GIF, JPEG, PNG, TIFF or an icon
  // (DecodeShownPicture). A picture with transparency keeps its alpha channel (32 bits,
  // premultiplied), others become 24-bit. E_FAIL when the data do not decode, declare a picture
  // beyond the limits (IsSaneImageSize, checked before any decoder sees the data) or cannot be
  // held: the image is then empty.
  HRESULT Load(IStream* pStream);
  // The same for the picture's bytes.
  HRESULT Load(const BYTE* pData, size_t nSize);
  // A bitmap of the pixels, premultiplied where they carry alpha (DecodeShownPicture gives them
  // so): 32-bit and blended when pixels.bAlpha, else 24-bit. FALSE, with the image empty, when it
  // cannot be made.
  BOOL CreateFromPixels(const ImagePixels& pixels);

  // A blank bitmap of that size (bits per pixel 24 or 32; 32 with createAlphaChannel blends).
  // FALSE, with the image empty, when it cannot be made.
  BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0);
  void Destroy();

  bool IsNull() const { return m_hBitmap == nullptr; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetBPP() const { return m_nBPP; }
  // Bytes from one row to the next (rows are stored top to bottom).
  int GetPitch() const { return m_nPitch; }
  void* GetBits() { return m_pBits; }
  const void* GetBits() const { return m_pBits; }
  bool HasAlphaChannel() const { return m_bAlpha; }
  operator HBITMAP() const { return m_hBitmap; }

  // CLR_INVALID (the default) means no transparent colour. Returns the previous one.
  COLORREF SetTransparentColor(COLORREF color);
  COLORREF GetTransparentColor() const { return m_crTransparent; }

  // The memory DC with the bitmap selected; every GetDC is matched by one ReleaseDC.
  HDC GetDC() const;
  void ReleaseDC() const;

  // Draws the whole picture stretched over the rectangle: blended when it has an alpha channel,
  // colour-keyed when a transparent colour is set, else copied. FALSE for an empty image.
  BOOL Draw(HDC hDestDC, const RECT& rectDest) const;
  BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
            int ySrc, int nSrcWidth, int nSrcHeight) const;
  // A plain stretched copy with the raster operation, whatever the picture carries.
  BOOL StretchBlt(HDC hDestDC, const RECT& rectDest, DWORD dwROP = SRCCOPY) const;

 private:
  bool MakeSection(int nWidth, int nHeight, int nBPP);
  // The plain stretched copy of Draw, from the picture's lent DC.
  BOOL DrawCopied(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, HDC hSrcDC,
                  int xSrc, int ySrc, int nSrcWidth, int nSrcHeight) const;

  HBITMAP m_hBitmap = nullptr;
  void* m_pBits = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBPP = 0;
  int m_nPitch = 0;
  bool m_bAlpha = false;
  COLORREF m_crTransparent = CLR_INVALID;

  mutable HDC m_hDC = nullptr;
  mutable HGDIOBJ m_hOldBitmap = nullptr;
  mutable int m_nDCUses = 0;
};
