#include "tests/platform/imagekit/MemoryCanvas.h"

MemoryCanvas::MemoryCanvas(int nWidth, int nHeight, COLORREF crBackground)
    : m_nWidth(nWidth), m_nHeight(nHeight)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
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
    SelectObject(m_hdc, m_hOld);
    DeleteDC(m_hdc);
    DeleteObject(m_hbm);
}

COLORREF MemoryCanvas::Pixel(int x, int y) const
{
    GdiFlush();
    const RGBQUAD& px = m_pBits[y * m_nWidth + x];
    return RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
}
