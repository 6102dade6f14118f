// The music-box panel's animated picture: an OpenGL window that alternates two scenes (a textured
// background, rotating stars, drifting banners, a photo tilting into place and below it a label
// with the lyric being sung). It draws a frame on its 10-ms timer while m_bAnimate is set.
// The scene is drawn in a hidden child window and shown from a copy of each frame, so the window
// paints like any other: a window with a pixel format of its own is left to the GL driver, and
// where the driver's picture does not reach the display (Wine without a composited child window)
// whatever last covered the window would stay there.
#pragma once
#include <windows.h>

#include <GL/gl.h>

#include <vector>

#include "bookview/AnimScene.h"
#include "platform/framework/FrameworkWindows.h"

namespace Gdiplus {
class Bitmap;
}  // namespace Gdiplus

// Pixels of one picture: GDI+ 32-bit ARGB words (bytes B, G, R, A), row after row.
struct TexImage {
  UINT32* pPixels;
  unsigned nWidth;
  unsigned nHeight;
  unsigned nSide;  // side of the square texture made from it
};

class CKwOpenGLWnd : public CStatic {
  DECLARE_DYNAMIC(CKwOpenGLWnd)

 public:
  CKwOpenGLWnd();
  ~CKwOpenGLWnd() override;

  // Creates the window (rectangle in the parent's client coordinates) and its scene; 0 when the
  // window or a picture could not be made (a box says which).
  BOOL InitGLView(const RECT& rect, CWnd* pParent);
  // Draws the text onto the four labels and remakes their textures; false when that failed.
  bool SetTitleText(CString strText);
  // One frame of the animation (what the timer draws while m_bAnimate is set).
  void RenderFrame();

  // The scenes' state shared by every window of the process.
  static AnimPlayback& Playback();

  HDC m_hDC = nullptr;  // of the hidden window the scene is drawn in
  HGLRC m_hRC = nullptr;
  BOOL m_bAnimate = FALSE;
  float m_fBannerWidth = 0.0f;
  float m_fBannerHeight = 0.0f;
  POINTFLOAT m_ptStar[40] = {};
  float m_fStarAngle[40] = {};
  POINTFLOAT m_ptBanner[12] = {};
  HBITMAP m_hBitmap[10] = {};
  TexImage m_img[10] = {};
  GLuint m_nTex[10] = {};
  TexImage m_imgLabel[4] = {};
  GLuint m_nLabelTex[4] = {};
  // The last frame drawn: 32-bit rows (bytes B, G, R, unused) from the bottom up, of this size.
  std::vector<BYTE> m_frame;
  SIZE m_sizeFrame = {};

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  bool LoadBitmaps();
  bool LoadPhoto(int nIndex);
  bool LoadTextures();
  bool RenderLabels(const CString& strText);
  void FreeImages();
  void ShowFailure(LPCWSTR pszText);
  // Copies the frame just drawn from the scene's back buffer.
  void KeepFrame();
  // The last frame at the window's top left; false when there is none yet.
  bool ShowFrame(HDC hdc) const;

  void DrawScene(bool bSceneB);
  void DrawBackground(GLuint nTex);
  void DrawBanner(GLuint nTex, float x, float y);
  void DrawStar(bool bSceneB, float a, float x, float y);
  void DrawPetal(bool bSceneB, float a, float x, float y);
  void DrawPhoto(bool bSceneB, const TexImage& image, GLuint nTex, float rx, float ry);
  void DrawLabel(const TexImage& image, GLuint nTex);

  CStatic m_wndScene;  // hidden; holds the pixel format and the GL drawable
};

// The pixels of a GDI+ bitmap (PixelFormat32bppARGB), allocated with new[]; false when the
// bitmap gave no pixels.
bool ReadLabelPixels(Gdiplus::Bitmap& bitmap, TexImage& image);
// The same for a bitmap handle.
bool ReadBitmapPixels(HBITMAP hBitmap, TexImage& image);
// The picture inside a white frame of PhotoMargin on every side (the old pixels are freed).
bool FramePhoto(TexImage& image);
// The square texture's pixels (R, G, B, A bytes) of a picture on a background word (opaque white
// for pictures, transparent white for labels); null when it could not be allocated.
UINT32* MakeTexturePixels(const TexImage& image, unsigned nSide, UINT32 nBackground);
// A label: the text as bold Arial 48 outline text on a transparent bitmap just large enough;
// null when the bitmap could not be made.
Gdiplus::Bitmap* RenderLabel(const CString& strText);
