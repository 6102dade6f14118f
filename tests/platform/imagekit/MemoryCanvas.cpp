/*
 * Gives tests a GDI surface whose pixels can be read from memory: the constructor selects a DIB
 * section into a memory DC and fills it with the background, and Pixel indexes the same bits top
 * row first.
 */
#include "tests/platform/imagekit/MemoryCanvas.h"
#include "platform/imagekit/PreparedPicture.h"

MemoryCanvas::MemoryCanvas(int nWidth, int nHeight, COLORREF crBackground)
    : m_nWidth(nWidth), m_nHeight(nHeight)
{
    BITMAPINFO bmi = TopDownBitmapInfo(nWidth, nHeight);
    void* pBits = nullptr;
    m_hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_pBits = static_cast<const RGBQUAD*>(pBits);
    m_hdc = CreateCompatibleDC(nullptr);
    m_hOld = SelectObject(m_hdc, m_hbm);
    HBRUSH hBrush = CreateSolidBrush(crBackground);
    RECT rc = {0, 0, nWidth, nHeight};
    FillRect(m_hdc, &rc, hBrush);
    DeleteObject(hBrush);
}

MemoryCanvas::~MemoryCanvas()
{
    // The old bitmap goes back first, because GDI does not delete a bitmap still selected in a DC.
    SelectObject(m_hdc, m_hOld);
    DeleteDC(m_hdc);
    DeleteObject(m_hbm);
}

COLORREF MemoryCanvas::Pixel(int x, int y) const
{
    // GDI may batch drawing calls, so they are flushed before the bits are read directly.
    GdiFlush();
    const RGBQUAD& px = m_pBits[y * m_nWidth + x];
    return RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
}
