/*
 * Draws a picture through GDI, stretched to the target rectangle. Opaque pictures are sent from
 * the caller's pixel array at each Blit, while the other kinds are copied once, in the
 * constructor, into a DIB section selected into a memory DC, because AlphaBlend and TransparentBlt
 * take a DC as their source. The outcome of that copy is kept in m_bReady, which Blit tests first,
 * and the destructor releases the GDI objects.
 */
#include "platform/imagekit/PreparedPicture.h"

BITMAPINFO TopDownBitmapInfo(int nWidth, int nHeight)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height tells GDI that the first row in memory is the top one.
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

PreparedPicture::PreparedPicture(const ImagePixels& img, BlitKind kind, COLORREF crKey)
    : m_img(img), m_kind(kind), m_crKey(crKey)
{
    if (m_kind != BlitKind::Opaque)
        m_bReady = MakeMemoryCopy();
}

PreparedPicture::~PreparedPicture()
{
    if (m_hdcMem) {
        // The old bitmap goes back first, since DeleteObject fails on a bitmap still selected into
        // a DC. Each handle is tested by itself because MakeMemoryCopy can fail halfway.
        if (m_hOld)
            SelectObject(m_hdcMem, m_hOld);
        DeleteDC(m_hdcMem);
    }
    if (m_hbm)
        DeleteObject(m_hbm);
}

bool PreparedPicture::MakeMemoryCopy()
{
    BITMAPINFO bmi = TopDownBitmapInfo(m_img.nWidth, m_img.nHeight);
    void* pBits = nullptr;
    m_hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hdcMem = CreateCompatibleDC(nullptr);
    if (!m_hbm || !pBits || !m_hdcMem)
        return false;
    RGBQUAD* pDst = static_cast<RGBQUAD*>(pBits);
    for (size_t i = 0; i < m_img.arrPixels.size(); ++i) {
        RGBQUAD px = m_img.arrPixels[i];
        if (m_kind == BlitKind::Alpha) {
            // AC_SRC_ALPHA expects premultiplied colours: red 200 at alpha 128 becomes 200 * 128 /
            // 255 = 100.
            px.rgbRed = static_cast<BYTE>(px.rgbRed * px.rgbReserved / 255);
            px.rgbGreen = static_cast<BYTE>(px.rgbGreen * px.rgbReserved / 255);
            px.rgbBlue = static_cast<BYTE>(px.rgbBlue * px.rgbReserved / 255);
        } else {
            px.rgbReserved = 0; // the colour-key comparison takes all four bytes
        }
        pDst[i] = px;
    }
    m_hOld = SelectObject(m_hdcMem, m_hbm);
    return m_hOld != nullptr;
}

bool PreparedPicture::Blit(HDC hDC, const RECT& rc) const
{
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (!m_bReady || w <= 0 || h <= 0)
        return false;
    switch (m_kind) {
    case BlitKind::Opaque: {
        BITMAPINFO bmi = TopDownBitmapInfo(m_img.nWidth, m_img.nHeight);
        return StretchDIBits(hDC, rc.left, rc.top, w, h, 0, 0, m_img.nWidth, m_img.nHeight,
                             m_img.arrPixels.data(), &bmi, DIB_RGB_COLORS, SRCCOPY) != 0;
    }
    case BlitKind::Alpha: {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        return AlphaBlend(hDC, rc.left, rc.top, w, h, m_hdcMem, 0, 0, m_img.nWidth, m_img.nHeight,
                          blend) != FALSE;
    }
    default:
        return TransparentBlt(hDC, rc.left, rc.top, w, h, m_hdcMem, 0, 0, m_img.nWidth, m_img.nHeight,
                              m_crKey) != FALSE;
    }
}
