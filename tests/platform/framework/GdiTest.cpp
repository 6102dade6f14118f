// GDI wrappers, checked on the pixels of a memory DC.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

const COLORREF kPaper = RGB(1, 2, 3);

// A 32-bit top-down memory canvas whose pixels can be read directly.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // The negative height puts row 0 first in memory, which lets At find a pixel at y * width_ +
    // x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<DWORD*>(bits);
    dc.CreateCompatibleDC(nullptr);
    // Drawing reaches the bitmap only while it is selected; the previous one is kept for the
    // destructor.
    old_ = dc.SelectObject(&bitmap_);
    for (int i = 0; i < width * height; ++i) bits_[i] = ToPixel(kPaper);
  }
  // GDI does not delete a bitmap that is selected into a DC, and bitmap_ is destroyed before dc,
  // so the old bitmap has to go back first.
  ~Canvas() { dc.SelectObject(old_); }

  COLORREF At(int x, int y) const {
    // GDI may hold drawing calls back in a batch; flushing brings them into the bits before these
    // are read directly.
    GdiFlush();
    DWORD p = bits_[y * width_ + x];
    // A pixel holds red in bits 16 to 23, a COLORREF holds it in the lowest byte. kPaper, RGB(1,
    // 2, 3), is thus stored as 0x010203 while its COLORREF is 0x030201. ToPixel is the reverse
    // step.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  static DWORD ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

  CDC dc;
  int width_, height_;

 private:
  CBitmap bitmap_;
  CBitmap* old_ = nullptr;
  DWORD* bits_ = nullptr;
};

// The picture expected on the canvas: paper everywhere, then rectangles painted in order.
struct Expected {
  Expected(int width, int height) : width(width), pixels(width * height, kPaper) {}
  // The right and bottom edges are excluded, as in GDI: Fill(3, 4, 4, 5) paints the single pixel
  // (3, 4). Nothing is clipped, so the rectangle must lie inside the picture.
  void Fill(int left, int top, int right, int bottom, COLORREF c) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) pixels[y * width + x] = c;
  }
  int width;
  std::vector<COLORREF> pixels;
};

// The ASSERT leaves this function at the first wrong pixel, so a bad picture gives one message
// instead of hundreds.
void ExpectPicture(const Canvas& canvas, const Expected& expected) {
  for (int y = 0; y < canvas.height_; ++y)
    for (int x = 0; x < canvas.width_; ++x)
      ASSERT_EQ(expected.pixels[y * canvas.width_ + x], canvas.At(x, y)) << "at " << x << "," << y;
}

TEST(CDCTest, FillSolidRectFillsExactlyTheRectangleAndKeepsItsColourAsBackground) {
  Canvas canvas(16, 12);
  const COLORREF red = RGB(200, 10, 20);
  canvas.dc.FillSolidRect(CRect(2, 3, 9, 7), red);
  Expected expected(16, 12);
  expected.Fill(2, 3, 9, 7, red);
  ExpectPicture(canvas, expected);
  EXPECT_EQ(red, canvas.dc.GetBkColor());

  const COLORREF blue = RGB(0, 40, 250);
  // This overload takes a position and a size: 4 by 2 from (10, 1) ends before (14, 3).
  canvas.dc.FillSolidRect(10, 1, 4, 2, blue);
  expected.Fill(10, 1, 14, 3, blue);
  // A rectangle given right to left still fills its area.
  canvas.dc.FillSolidRect(CRect(15, 9, 12, 11), blue);
  expected.Fill(12, 9, 15, 11, blue);
  ExpectPicture(canvas, expected);
}

TEST(CDCTest, Draw3dRectDrawsFourEdgesWithTheFarCornersInTheSecondColour) {
  struct Case {
    int x, y, cx, cy;
  };
  const COLORREF light = RGB(250, 250, 250), dark = RGB(60, 60, 60);
  // The small sizes are the edge cases. At 2x2 the light colour keeps only the top left pixel; at
  // 1x1 the light edges are empty and the one pixel is dark.
  for (Case c : {Case{2, 3, 10, 6}, Case{0, 0, 2, 2}, Case{4, 4, 1, 1}, Case{1, 1, 14, 10}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.cx << "x" << c.cy);
    Canvas canvas(16, 12);
    canvas.dc.Draw3dRect(c.x, c.y, c.cx, c.cy, light, dark);
    Expected expected(16, 12);
    expected.Fill(c.x, c.y, c.x + c.cx - 1, c.y + 1, light);          // top, without its last pixel
    expected.Fill(c.x, c.y, c.x + 1, c.y + c.cy - 1, light);          // left, without its last pixel
    expected.Fill(c.x + c.cx - 1, c.y, c.x + c.cx, c.y + c.cy, dark);  // right, whole height
    expected.Fill(c.x, c.y + c.cy - 1, c.x + c.cx, c.y + c.cy, dark);  // bottom, whole width
    ExpectPicture(canvas, expected);

    // A fresh canvas, so that the rectangle overload has to produce the whole picture by itself.
    Canvas viaRect(16, 12);
    viaRect.dc.Draw3dRect(CRect(c.x, c.y, c.x + c.cx, c.y + c.cy), light, dark);
    ExpectPicture(viaRect, expected);
  }
}

TEST(CDCTest, SelectObjectHandsBackThePreviousObject) {
  Canvas canvas(4, 4);
  CPen pen(PS_SOLID, 1, RGB(1, 1, 1));
  CBrush brush(RGB(2, 2, 2));
  CPen* oldPen = canvas.dc.SelectObject(&pen);
  CBrush* oldBrush = canvas.dc.SelectObject(&brush);
  ASSERT_NE(nullptr, oldPen);
  // A new DC starts with the stock black pen and white brush, so these are what the first
  // selections hand back.
  EXPECT_EQ(GetStockObject(BLACK_PEN), oldPen->m_hObject);
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), oldBrush->m_hObject);
  // Hands back the very objects selected above, and frees them from the DC before they are
  // destroyed.
  EXPECT_EQ(&pen, canvas.dc.SelectObject(oldPen));
  EXPECT_EQ(&brush, canvas.dc.SelectObject(oldBrush));
  LOGBRUSH logBrush = {};
  ASSERT_EQ(static_cast<int>(sizeof logBrush), brush.GetLogBrush(&logBrush));
  EXPECT_EQ(RGB(2, 2, 2), logBrush.lbColor);
}

TEST(CGdiObjectTest, ObjectsDeleteTheirHandleUnlessDetached) {
  HGDIOBJ deleted = nullptr, kept = nullptr;
  {
    CBrush owned(RGB(9, 9, 9));
    deleted = owned.m_hObject;
    CFont detached;
    LOGFONTW font = {};
    font.lfHeight = -12;
    lstrcpyW(font.lfFaceName, L"宋体");
    ASSERT_TRUE(detached.CreateFontIndirect(&font));
    // Detach passes ownership of the font to the test, which is why it calls DeleteObject itself
    // below.
    kept = detached.Detach();
  }
  // GetObjectType answers 0 for a handle that no longer names an object.
  EXPECT_EQ(0, GetObjectType(deleted));
  EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(kept));
  DeleteObject(kept);

  CRgn a, b, both;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 20, 20);
  // CombineRgn needs an existing region to write into, so an empty one is made first.
  both.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&a, &b, RGN_OR));
  CRect box;
  both.GetRgnBox(&box);
  EXPECT_EQ(CRect(0, 0, 20, 20), box);
  EXPECT_TRUE(both.PtInRegion(15, 15));
  // Inside the bounding box but in neither square: x = 15 is past the first, y = 2 is above the
  // second.
  EXPECT_FALSE(both.PtInRegion(15, 2));
}

TEST(CImageListTest, MaskedImagesDrawOnlyTheirVisiblePixels) {
  const COLORREF magenta = RGB(255, 0, 255), red = RGB(220, 0, 0);
  // The bitmap takes its colour format from the screen; made from a new memory DC it would be
  // monochrome.
  CClientDC screen(nullptr);
  CBitmap picture;
  ASSERT_TRUE(picture.CreateCompatibleBitmap(&screen, 4, 4));
  {
    CDC painter;
    painter.CreateCompatibleDC(&screen);
    CBitmap* old = painter.SelectObject(&picture);
    painter.FillSolidRect(0, 0, 4, 4, magenta);
    painter.SetPixelV(1, 2, red);
    // A bitmap can be selected into one DC at a time, so the painter lets go before the list reads
    // it.
    painter.SelectObject(old);
  }
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 1));
  // Magenta is the mask colour: pixels that have it become transparent.
  EXPECT_EQ(0, list.Add(&picture, magenta));
  EXPECT_EQ(1, list.GetImageCount());
  int cx = 0, cy = 0;
  EXPECT_TRUE(list.GetIconSize(&cx, &cy));
  EXPECT_EQ(4, cx);

  Canvas canvas(8, 8);
  EXPECT_TRUE(list.Draw(&canvas.dc, 0, CPoint(2, 2), ILD_TRANSPARENT));
  Expected expected(8, 8);
  // The red pixel at (1, 2) of the image, drawn at (2, 2), lands on (3, 4).
  expected.Fill(3, 4, 4, 5, red);
  ExpectPicture(canvas, expected);

  HIMAGELIST handle = list.m_hImageList;
  EXPECT_EQ(&list, CImageList::FromHandlePermanent(handle));
  EXPECT_TRUE(list.DeleteImageList());
  EXPECT_EQ(nullptr, CImageList::FromHandlePermanent(handle));
}

TEST(CRectTest, GeometryHelpers) {
  CRect r(10, 20, 50, 80);
  EXPECT_EQ(40, r.Width());
  EXPECT_EQ(60, r.Height());
  EXPECT_EQ(CPoint(30, 50), r.CenterPoint());
  r.DeflateRect(5, 10);
  EXPECT_EQ(CRect(15, 30, 45, 70), r);
  r.OffsetRect(CPoint(-15, -30));
  EXPECT_EQ(CRect(0, 0, 30, 40), r);
  EXPECT_EQ(CRect(10, 10, 30, 40), r & CRect(10, 10, 100, 100));
  EXPECT_EQ(CRect(0, 0, 100, 100), r | CRect(10, 10, 100, 100));
  CRect backwards(30, 40, 0, 0);
  backwards.NormalizeRect();
  EXPECT_EQ(CRect(0, 0, 30, 40), backwards);
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  // The halves must be read as signed: -2 is packed as 0xFFFE, which would be 65534 if taken as
  // unsigned.
  EXPECT_EQ(CPoint(-2, 3), CPoint(static_cast<LPARAM>(MAKELPARAM(-2, 3))));
}

}  // namespace
