// A flat button of one fill colour inside a bevelled frame whose shades come from that colour.
#pragma once
#include <windows.h>

#include "controls/CKwTransButton.h"

namespace NS_KwWinCtrl {

// The fill colour's shade: its luminance scaled by factor (and by 0.85 when pressed), its
// chrominance kept.
COLORREF ShadeColor(COLORREF fill, float factor, BOOL pressed);

class CLogButton : public CKwTransButton {
 public:
  CLogButton() = default;
  ~CLogButton() override = default;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  CString m_strCaption;               // kept for the owner; never drawn
  COLORREF m_crFill = kEnabledFill;
  COLORREF m_crSecond = 0xFFFFFF;     // kept for the owner; never drawn
  BOOL m_bSystemFrame = FALSE;        // the system's push-button frame instead of the shades

  static constexpr COLORREF kDisabledFill = 0xD2D2D2;
#ifdef PAGORA_READER_BUILD
  static constexpr COLORREF kEnabledFill = 0xFFCC9D;
#else
  static constexpr COLORREF kEnabledFill = 0xEFBD67;
#endif

 protected:
  void PreSubclassWindow() override;
  void DrawGradientFrame(BOOL pressed, CDC* pDC, int left, int top, int right, int bottom);
  DECLARE_MESSAGE_MAP()
};

class CPlayButton : public CLogButton {
 public:
  CPlayButton() = default;
  ~CPlayButton() override = default;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // 0 play, 1 pause, 2 stop, 3 previous, 4 next, 5 fast backward, 6 fast forward, 7 up, 8 down;
  // any other value draws no glyph.
  int m_nGlyph = 0;

  static constexpr COLORREF kDisabledGlyph = 0xEBEBEB;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The polygons of a media glyph centred at (cx, cy): each polygon's points, in order. Empty for
// a kind without a glyph.
struct GlyphPolygon {
  int count;
  POINT points[4];
};
int PlayGlyphPolygons(int kind, int cx, int cy, GlyphPolygon* polygons);

}  // namespace NS_KwWinCtrl
