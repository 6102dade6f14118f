// A window showing the skin's bitmaps side by side, placed as the skinned controls place them:
// a skinned frame with its caption, tool-bar tray, caption boxes and bottom band around buttons,
// check boxes, radio buttons, a combo box, a slider, scroll bars and a menu, and beside it every
// state of every part. The window is captured to skin-sheet.bmp in the build folder, for a person
// to look at; the test checks what can be checked by pixels: the transparent parts show the
// caption beneath them and the opaque parts sit on the colours they were drawn for.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"
#include "platform/framework/CDC.h"
#include "tests/controls/Screenshot.h"

using namespace NS_KwWinCtrl;

namespace {

// These are both the window size and the size of the captured bitmap. The popup has no border, so
// client and window coordinates agree. The lowest parts end at y = 317 and the rightmost strips at
// x = 730, so a new row has little room left.
constexpr int kWidth = 760, kHeight = 350;

// The face is shared and owns its bitmaps and fonts, so the helpers below select them but do not
// delete them. InitSkinFaces has to run before the first paint.
CKwSysCtrlFace* Face() { return GetDefaultFace(); }
COLORREF Colour(int slot) { return Face()->crColor[slot]; }
HBITMAP Bitmap(int slot) { return Face()->hBitmap[slot]; }

// The zeroed structure makes the size 0 x 0 if GetObjectW fails.
SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info = {};
  GetObjectW(bitmap, sizeof(info), &info);
  return {info.bmWidth, info.bmHeight};
}

// Right and bottom are edges, not sizes, and FillRect leaves them out: l = 0, r = 10 fills columns
// 0 to 9.
void Fill(HDC dc, int l, int t, int r, int b, COLORREF colour) {
  RECT rc = {l, t, r, b};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

// FrameRect draws one pixel inside the rectangle. Given the same coordinates as Fill, it covers
// the outermost pixels of the filled area, so it has to come after the fill.
void Frame(HDC dc, int l, int t, int r, int b, COLORREF colour) {
  RECT rc = {l, t, r, b};
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &rc, brush);
  DeleteObject(brush);
}

// Only the font is put back. The transparent mode and the text colour stay set on the DC, so each
// piece of text sets its own.
void Text(HDC dc, int x, int y, const wchar_t* text, int font = 0, COLORREF colour = 0) {
  HGDIOBJ old = SelectObject(dc, Face()->hFont[font]);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  TextOutW(dc, x, y, text, lstrlenW(text));
  SelectObject(dc, old);
}

void BlitOpaque(HDC dc, HBITMAP bitmap, int x, int y) {
  SIZE size = SizeOf(bitmap);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one DC at a time. Putting the old one back frees the face's
  // bitmap for the next draw.
  SelectObject(source, old);
  DeleteDC(source);
}

void Stretch(HDC dc, HBITMAP bitmap, int l, int t, int r, int b) {
  StretchBitmapToRect(CDC::FromHandle(dc), bitmap, l, t, r, b);
}

void Transparent(HDC dc, HBITMAP bitmap, int x, int y) {
  DrawTransparentBitmap(CDC::FromHandle(dc), bitmap, x, y);
}

// A push button the way the skinned button paints its background: the bitmap without its border
// stretched inside a 5 x 5 rounded outline, and a light inner frame while pressed.
void PushButton(HDC dc, int slot, int l, int t, int r, int b, const wchar_t* caption) {
  HBITMAP bitmap = Bitmap(slot);
  SIZE size = SizeOf(bitmap);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  SetStretchBltMode(dc, COLORONCOLOR);
  // Source and target are both inset by one pixel on each side, which drops the bitmap's own
  // border and leaves a ring free for the outline. A button from 30 to 105 gets 73 columns of
  // face, 31 to 103.
  StretchBlt(dc, l + 1, t + 1, r - l - 2, b - t - 2, source, 1, 1, size.cx - 2, size.cy - 2, SRCCOPY);
  SelectObject(source, oldSource);
  DeleteDC(source);
  HPEN pen = CreatePen(PS_SOLID, 1, Colour(IDS_COLOR_BTN_UNDERLAY));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // RoundRect fills its inside with the current brush. The null brush keeps the face that was just
  // stretched there.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, l, t, r, b, 5, 5);
  SelectObject(dc, oldBrush);
  // The pen has to leave the DC before DeleteObject, because GDI does not delete a selected pen
  // properly.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  // Slot 73 is the pressed face. The others in use are 72 for normal, 74 for hover and 75 for
  // disabled, which gets grey text below.
  if (slot == 73) {
    const COLORREF inner[] = {Colour(IDS_COLOR_BTN_SELECT_TOPLEFT), Colour(IDS_COLOR_BTN_SELECT_BOTTOMRIGHT)};
    RECT rc = {l + 1, t + 1, r - 1, b - 2};
    Draw3dRectLines(&rc, CDC::FromHandle(dc), inner);
  }
  RECT rc = {l, t, r, b};
  HGDIOBJ oldFont = SelectObject(dc, Face()->hFont[0]);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Colour(slot == 75 ? IDS_COLOR_GRAYTEXT : IDS_COLOR_NORMALTEXT));
  // DT_VCENTER only works together with DT_SINGLELINE. The length of -1 makes DrawTextW measure
  // the null-terminated caption itself.
  DrawTextW(dc, caption, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont);
}

// A glyph button (check box, radio button) with its caption to the right.
void GlyphButton(HDC dc, int slot, int x, int y, const wchar_t* caption, bool disabled) {
  HBITMAP glyph = Bitmap(slot);
  SIZE size = SizeOf(glyph);
  // The rectangle has the glyph's own size, so the stretching call draws it one to one.
  RECT rc = {x, y, x + size.cx, y + size.cy};
  DrawBitmapStretched(&rc, glyph, dc);
  Text(dc, x + size.cx + 5, y, caption, 0, Colour(disabled ? IDS_COLOR_GRAYTEXT : IDS_COLOR_NORMALTEXT));
}

// The skinned frame: caption with icon, tool-bar tray, title and boxes; border; bottom band.
void SkinnedFrame(HDC dc, int x, int y, int w, int h) {
  Fill(dc, x, y, x + w, y + h, Colour(IDS_COLOR_DLG));
  Stretch(dc, Bitmap(64), x + 1, y + 1, x + w - 1, y + 29);
  Transparent(dc, Bitmap(149), x + 5, y + 5);
  // With x = 10 the tray runs from 37 to 144. Its left end is 7 pixels wide, its right end 10, and
  // only the middle piece, 44 to 134, stretches when the tray grows.
  const int trayLeft = x + 27, trayRight = x + 23 * 4 + 42;
  Stretch(dc, Bitmap(163), trayLeft, y + 3, trayLeft + 7, y + 25);
  Stretch(dc, Bitmap(164), trayLeft + 7, y + 3, trayRight - 10, y + 25);
  Stretch(dc, Bitmap(165), trayRight - 10, y + 3, trayRight, y + 25);
  Text(dc, trayRight + 10, y + 8, L"Pagora 翻页电子书制作", 4, Colour(IDS_COLOR_CAPTIONTEXT));
  // The box is 18 wide and stands 3 pixels inside the one-pixel border: 10 + 360 - 1 - 3 - 18 =
  // 338 for the sheet's frame. The test repeats this sum for its pixel checks, so both have to
  // change together.
  const int close = x + w - 1 - 3 - 18;
  Transparent(dc, Bitmap(16), close, y + 4);
  // The next boxes go leftwards from the close box, with a gap of 2 and then of 1: 318 and 299
  // when close is 338.
  Transparent(dc, Bitmap(20), close - 2 - 18, y + 4);
  Transparent(dc, Bitmap(24), close - 2 - 18 - 1 - 18, y + 4);
  Stretch(dc, Bitmap(157), x + 1, y + h - 7, x + w - 1, y + h - 1);
  // Drawn last so that no strip can cover the border. The caption and the bottom band both stop
  // one pixel short of it.
  Frame(dc, x, y, x + w, y + h, Colour(IDS_COLOR_ACTIVEBORDER));
}

// thumbAt counts from the inner end of the first arrow. Nothing is clamped: thumbAt + thumbLength
// has to stay within length - 34, the track between the two 17-pixel arrows. The states are slot
// offsets, so 1 is pressed and 2 is hover.
void ScrollBar(HDC dc, bool vertical, int x, int y, int length, int thumbAt, int thumbLength,
               int arrowState, int thumbState) {
  const int thick = 17;
  const int w = vertical ? thick : length, h = vertical ? length : thick;
  Fill(dc, x, y, x + w, y + h, Colour(IDS_COLOR_SCROLLBAR));
  // Each arrow has four slots in a row, one per state, so arrowState may be 0 to 3.
  const int first = vertical ? 36 : 44, second = vertical ? 40 : 48;
  Stretch(dc, Bitmap(first + arrowState), x, y, x + thick, y + thick);
  if (vertical)
    Stretch(dc, Bitmap(second + arrowState), x, y + h - thick, x + thick, y + h);
  else
    Stretch(dc, Bitmap(second + arrowState), x + w - thick, y, x + w, y + thick);
  // Thumbs have only three slots per direction, so thumbState may be 0 to 2. A horizontal thumb
  // with state 3 would pick slot 55, the first vertical one.
  HBITMAP thumb = Bitmap((vertical ? 55 : 52) + thumbState);
  if (vertical)
    Stretch(dc, thumb, x + 1, y + thick + thumbAt, x + thick - 1, y + thick + thumbAt + thumbLength);
  else
    Stretch(dc, thumb, x + thick + thumbAt, y + 1, x + thick + thumbAt + thumbLength, y + thick - 1);
}

void ComboBox(HDC dc, int x, int y, int w, int arrowSlot, const wchar_t* text) {
  const int h = 21;
  Fill(dc, x, y, x + w, y + h, Colour(IDS_COLOR_COMBOBOX));
  Frame(dc, x + 1, y + 1, x + w - 1, y + h - 1, RGB(165, 195, 231));
  Frame(dc, x, y, x + w, y + h, Colour(IDS_COLOR_COMBOBOX_TOPLEFT));
  // The arrow is 17 x 17, inset by 2 so that both frames stay visible around it.
  Stretch(dc, Bitmap(arrowSlot), x + w - 19, y + 2, x + w - 2, y + h - 2);
  Text(dc, x + 4, y + 4, text);
}

void Slider(HDC dc, int x, int y, int w, int thumbAt, int thumbSlot) {
  Fill(dc, x, y + 8, x + w, y + 12, Colour(IDS_COLOR_SLIDER_CHANNEL));
  Frame(dc, x, y + 7, x + w, y + 13, Colour(IDS_COLOR_SLIDER_BOTTOMRIGHT));
  // The thumb is centred on y + 10, the middle of the channel's rows y + 8 to y + 11, whatever its
  // height.
  BlitOpaque(dc, Bitmap(thumbSlot), x + thumbAt, y + 10 - SizeOf(Bitmap(thumbSlot)).cy / 2);
}

void PopupMenu(HDC dc, int x, int y) {
  const wchar_t* items[] = {L"新建(&N)", L"打开(&O)...", L"保存(&S)", L"发布电子书"};
  const int w = 150, itemHeight = 23;
  Fill(dc, x, y, x + w, y + 4 * itemHeight + 4, Colour(IDS_COLOR_MENU));
  // The icon column is painted before the items, so the selected item's bar can run across it.
  Fill(dc, x + 2, y + 2, x + 22, y + 2 + 4 * itemHeight,
       BlendColor(Colour(IDS_COLOR_MENU), Colour(IDS_COLOR_BACK_CLIENT), 83));
  Frame(dc, x, y, x + w, y + 4 * itemHeight + 4, Colour(IDS_COLOR_MENU_TOPLEFT));
  for (int i = 0; i < 4; ++i) {
    const int top = y + 2 + i * itemHeight;
    // The second item stands for the selected one. Its bar has to be down before the text, which
    // is drawn over it in the selection colour.
    if (i == 1) {
      Stretch(dc, Bitmap(166), x + 2, top, x + w - 2, top + itemHeight);
      Frame(dc, x + 2, top, x + w - 2, top + itemHeight, Colour(IDS_COLOR_MENUSELECT));
    }
    Text(dc, x + 28, top + 5, items[i], 0,
         Colour(i == 1 ? IDS_COLOR_MENU_SELECTTEXT : IDS_COLOR_MENU_TEXT));
  }
  Transparent(dc, Bitmap(9), x + 6, y + 2 + 2 * itemHeight + 5);
}

// Every state of every part, row by row: normal, hover, pressed, disabled where a part has them.
const int kStateOrder[] = {0, 2, 1, 3};   // slot offsets of U, F, D, X

// Each section's top is derived from the one above, so moving one moves all below it. With y = 14,
// parts is 96, band is 112 and glyphs is 212.
void StateRows(HDC dc, int x, int y) {
  Text(dc, x, y, L"caption boxes and icon: normal, hover, pressed, disabled");
  // Close, maximise, minimise on the first strip; help, restore and the icon on the second.
  for (int strip = 0; strip < 2; ++strip) {
    const int top = y + 16 + strip * 32;
    Stretch(dc, Bitmap(64), x, top, x + 340, top + 28);
    const int kinds = strip == 0 ? 3 : 2;
    // Five kinds of box follow each other from slot 16, four slots each. On the second strip, k =
    // 1 and s = 1 give 16 + (3 + 1) * 4 + 2 = 34, a hover state.
    for (int k = 0; k < kinds; ++k)
      for (int s = 0; s < 4; ++s)
        Transparent(dc, Bitmap(16 + (strip * 3 + k) * 4 + kStateOrder[s]), x + 6 + k * 82 + s * 19, top + 3);
    if (strip == 1)
      for (int s = 0; s < 4; ++s) Transparent(dc, Bitmap(149 + kStateOrder[s]), x + 170 + s * 24, top + 4);
  }

  const int parts = y + 82;
  Text(dc, x, parts, L"scroll-bar arrows and thumbs, combo-box arrows");
  const int band = parts + 16;
  Fill(dc, x, band, x + 340, band + 60, Colour(IDS_COLOR_SCROLLBAR));
  for (int dir = 0; dir < 4; ++dir)
    for (int s = 0; s < 4; ++s) {
      const int left = x + 4 + (dir * 4 + s) * 19;
      // The four directions start at slots 36, 40, 44 and 48, the same bases ScrollBar uses.
      Stretch(dc, Bitmap(36 + dir * 4 + kStateOrder[s]), left, band + 3, left + 17, band + 20);
    }
  // The thumbs have no disabled slot, so this loop stops at three states.
  for (int s = 0; s < 3; ++s) {
    Stretch(dc, Bitmap(52 + kStateOrder[s]), x + 4 + s * 64, band + 26, x + 4 + s * 64 + 56, band + 41);
    Stretch(dc, Bitmap(55 + kStateOrder[s]), x + 220 + s * 22, band + 24, x + 220 + s * 22 + 15, band + 57);
  }
  for (int s = 0; s < 4; ++s)
    ComboBox(dc, x + 4 + s * 84, band + 66, 78, 159 + kStateOrder[s], s == 3 ? L"禁用" : L"宋体");

  const int glyphs = band + 100;
  Text(dc, x, glyphs, L"check boxes, radio buttons, slider thumbs, buttons");
  // The slots go in fours, one group per kind of glyph: a group's first slot is the normal state,
  // and the first plus 3 is the disabled one.
  const int glyphSlots[] = {0, 4, 3, 7, 8, 12, 11, 15};
  for (int i = 0; i < 8; ++i) GlyphButton(dc, glyphSlots[i], x + 4 + i * 22, glyphs + 20, L"", false);
  const int sliderSlots[] = {80, 81, 83};
  for (int s = 0; s < 3; ++s) Slider(dc, x + 186 + s * 52, glyphs + 16, 48, 2, sliderSlots[s]);
  const int buttonSlots[] = {72, 74, 73, 75};
  const wchar_t* captions[] = {L"确定", L"悬停", L"按下", L"禁用"};
  for (int s = 0; s < 4; ++s)
    PushButton(dc, buttonSlots[s], x + 4 + s * 84, glyphs + 46, x + 4 + s * 84 + 76, glyphs + 69, captions[s]);
  const int verticalSlots[] = {76, 77, 79};
  for (int s = 0; s < 3; ++s) BlitOpaque(dc, Bitmap(verticalSlots[s]), x + 4 + s * 22, glyphs + 80);
  Stretch(dc, Bitmap(158), x + 80, glyphs + 80, x + 120, glyphs + 105);
  Stretch(dc, Bitmap(166), x + 130, glyphs + 80, x + 250, glyphs + 103);
}

void PaintSheet(HDC dc) {
  // The whole client area has to be filled here, because SheetProc suppresses the background
  // erase.
  Fill(dc, 0, 0, kWidth, kHeight, Colour(IDS_COLOR_DLG));
  SkinnedFrame(dc, 10, 10, 360, 300);
  // Client area of the frame at y = 10, just below its caption: 39. The test's pixel checks repeat
  // this sum.
  const int body = 10 + 29;
  PushButton(dc, 72, 30, body + 16, 105, body + 39, L"确定");
  PushButton(dc, 74, 115, body + 16, 190, body + 39, L"应用");
  PushButton(dc, 73, 200, body + 16, 275, body + 39, L"取消");
  PushButton(dc, 75, 30, body + 48, 105, body + 71, L"帮助");
  GlyphButton(dc, 4, 30, body + 86, L"自动翻页", false);
  GlyphButton(dc, 0, 30, body + 106, L"显示阅读线", false);
  GlyphButton(dc, 12, 150, body + 86, L"单页", false);
  GlyphButton(dc, 8, 150, body + 106, L"双页", false);
  GlyphButton(dc, 7, 30, body + 126, L"不可用", true);
  GlyphButton(dc, 11, 150, body + 126, L"不可用", true);
  ComboBox(dc, 30, body + 152, 140, 159, L"宋体");
  Slider(dc, 30, body + 186, 150, 60, 80);
  // Ends at y = 302, one row above the bottom band, which starts at 303.
  ScrollBar(dc, true, 340, body + 1, 262, 40, 60, 0, 0);
  ScrollBar(dc, false, 30, body + 244, 290, 90, 70, 0, 2);
  // Drawn after the scroll bars because it overlaps the vertical one in columns 340 to 349.
  PopupMenu(dc, 200, body + 142);
  StateRows(dc, 390, 14);
}

LRESULT CALLBACK SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    PaintSheet(dc);
    EndPaint(window, &ps);
    return 0;
  }
  // Returning 1 reports the background as erased, which avoids a flash before WM_PAINT fills
  // everything.
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TEST(SkinSheet, ShowsEveryBitmapInPlaceAndSavesAScreenshot) {
  InitSkinFaces();
  WNDCLASSW wc = {};
  wc.lpfnWndProc = SheetProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KwSkinSheet";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
  // Topmost, so that other windows are unlikely to cover the pixels that are copied from it later.
  HWND window = CreateWindowExW(WS_EX_TOPMOST, L"KwSkinSheet", L"skin", WS_POPUP | WS_VISIBLE, 0, 0,
                                kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(nullptr, window);
  UpdateWindow(window);
  // Pumps for at least 400 ms, so that late paint messages are handled before the capture.
  for (int i = 0; i < 20; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(20);
  }

  HDC windowDc = GetDC(window);
  HDC shot = CreateCompatibleDC(windowDc);
  // Made from the window's DC, not from shot: a new memory DC holds a monochrome bitmap, and a
  // bitmap compatible with it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, kWidth, kHeight);
  HGDIOBJ old = SelectObject(shot, bitmap);
  BitBlt(shot, 0, 0, kWidth, kHeight, windowDc, 0, 0, SRCCOPY);
  ReleaseDC(window, windowDc);

  // The caption boxes and the icon let the caption show through their corners only.
  HDC caption = CreateCompatibleDC(shot);
  HGDIOBJ oldCaption = SelectObject(caption, Bitmap(64));
  const int close = 10 + 360 - 1 - 3 - 18;
  // The caption strip starts at y = 11, so window row 14 is strip row 3. Column 0 stands for the
  // whole strip, which relies on the caption having the same colour all along a row.
  EXPECT_EQ(GetPixel(caption, 0, 3), GetPixel(shot, close, 10 + 4));          // corner: caption
  EXPECT_NE(GetPixel(caption, 0, 12), GetPixel(shot, close + 9, 10 + 13));    // middle: the box
  EXPECT_EQ(GetPixel(caption, 0, 4), GetPixel(shot, 10 + 5, 10 + 5));         // icon corner
  SelectObject(caption, oldCaption);
  DeleteDC(caption);
  // Glyphs and thumbs drawn opaquely carry the colour of what lies around them in their corners.
  EXPECT_EQ(Colour(IDS_COLOR_DLG), GetPixel(shot, 150, 10 + 29 + 86));        // radio corner
  // Left edge of the slider thumb, x = 90, seven rows above its centre at y = 235.
  EXPECT_EQ(Colour(IDS_COLOR_SLIDER), GetPixel(shot, 30 + 60, 10 + 29 + 186 + 10 - 7));

  // An expectation rather than an assertion, so the clean-up below still runs if saving fails.
  EXPECT_TRUE(SaveBitmapFile(shot, bitmap, kWidth, kHeight, SKIN_SHEET_PATH));
  SelectObject(shot, old);
  DeleteObject(bitmap);
  DeleteDC(shot);
  DestroyWindow(window);
}
