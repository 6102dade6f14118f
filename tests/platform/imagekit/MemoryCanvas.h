#pragma once
// A 32-bit memory DC of a given size and background colour whose pixels the tests read back.

#include <windows.h>

class MemoryCanvas
{
public:
    MemoryCanvas(int nWidth, int nHeight, COLORREF crBackground);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC Dc() const { return m_hdc; }
    HBITMAP Bitmap() const { return m_hbm; }
    COLORREF Pixel(int x, int y) const;

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hdc;
    HBITMAP m_hbm;
    HGDIOBJ m_hOld;
    const RGBQUAD* m_pBits = nullptr;
};
