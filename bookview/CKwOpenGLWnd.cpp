/*
 * Creates a GL context during window creation, turns pictures into square textures and then draws,
 * copies and blits one frame at a time. A picture goes from bitmap handle to ARGB words in a
 * TexImage, photos also through a white frame, and on into a texture; the words are then freed,
 * but the sizes stay for drawing. InitGLView comes first, because the later GL calls count on the
 * context it leaves current. RenderFrame steps the shared playback and keeps the copy that OnPaint
 * shows.
 */
#include "bookview/CKwOpenGLWnd.h"

#include <GL/glu.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "controls/CKwSysCtrlFace.h"
#include "platform/outlinetext/OutlineText.h"
#ifdef PAGORA_READER_BUILD
#include "bookview/SwapInterval.h"
#endif

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr float kEpsilon = -0.00001f;
constexpr UINT32 kOpaqueWhite = 0xFFFFFFFF;
constexpr UINT32 kClearWhite = 0x00FFFFFF;
// The index decides the use: 0 to 2 are star, background and banner of the first scene, 3 to 5 the
// same for the second, and 6 to 9 the photos that get a frame.
const wchar_t* const kBitmapNames[10] = {
    L"IDB_MY_STARQUAD", L"IDB_MY_BKGND1", L"IDB_MY_GREENRECT", L"IDB_MY_INVSTARQUAD",
    L"IDB_MY_BKGND2",   L"IDB_MY_ORANGERECT", L"IDB_MY_MY1", L"IDB_MY_MY2",
    L"IDB_MY_MY3",      L"IDB_MY_MY4"};

void FreePixels(TexImage& image) {
  delete[] image.pPixels;
  image.pPixels = nullptr;
}

// A texture of the picture, its name in nName; the picture's pixels are freed.
bool MakeTextureOf(TexImage& image, GLuint& nName, UINT32 nBackground) {
  const unsigned side = TextureSide(std::max(image.nWidth, image.nHeight));
  std::unique_ptr<UINT32[]> pixels(MakeTexturePixels(image, side, nBackground));
  if (!pixels) return false;
  // Freed only once the texture's own pixels exist, so a failed allocation leaves the picture as
  // it was. Width and height stay, as the draw methods need them.
  FreePixels(image);
  image.nSide = side;
  glGenTextures(1, &nName);
  glBindTexture(GL_TEXTURE_2D, nName);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(side), static_cast<GLsizei>(side), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
  // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; with GL's
  // default the texture would be incomplete and not be applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

// The textured quad every picture of the scene is drawn with: (s1, t1) of the texture onto w × h.
void PictureQuad(float s1, float t1, float w, float h) {
  // The first picture row has t = 0 and is drawn at y = 0. Callers first turn the scene by 180
  // degrees about z, which makes y run down the screen, so the picture stands upright.
  glBegin(GL_QUADS);
  glTexCoord2f(s1, 0.0f);
  glVertex3f(w, 0.0f, kEpsilon);
  glTexCoord2f(s1, t1);
  glVertex3f(w, h, kEpsilon);
  glTexCoord2f(0.0f, t1);
  glVertex3f(0.0f, h, kEpsilon);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, kEpsilon);
  glEnd();
}

// The share of the texture's side that the picture fills: 300 pixels in a side of 512 give about
// 0.586, which keeps the filler beyond the picture out of the quad.
float Part(unsigned n, unsigned side) { return side ? static_cast<float>(n) / static_cast<float>(side) : 0.0f; }

}  // namespace

IMPLEMENT_DYNAMIC(CKwOpenGLWnd, CStatic)

BEGIN_MESSAGE_MAP(CKwOpenGLWnd, CStatic)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CKwOpenGLWnd::CKwOpenGLWnd() = default;

CKwOpenGLWnd::~CKwOpenGLWnd() { FreeImages(); }

AnimPlayback& CKwOpenGLWnd::Playback() {
  static AnimPlayback playback;
  return playback;
}

int CKwOpenGLWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CStatic::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_wndScene.Create(L"", WS_CHILD, CRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy), this)) return -1;
  m_hDC = ::GetDC(m_wndScene.m_hWnd);
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 16;
  pfd.iLayerType = PFD_MAIN_PLANE;
  ::SetPixelFormat(m_hDC, ::ChoosePixelFormat(m_hDC, &pfd), &pfd);
  m_hRC = wglCreateContext(m_hDC);
  // The context stays current on this thread from here on; OnSize, the texture calls and
  // RenderFrame issue GL calls without selecting it again.
  wglMakeCurrent(m_hDC, m_hRC);
  return 0;
}

void CKwOpenGLWnd::OnSize(UINT nType, int cx, int cy) {
  CStatic::OnSize(nType, cx, cy);
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height() ? client.Height() : 1;
  // The hidden window follows the outer one, since KeepFrame reads as many pixels from its back
  // buffer as the outer client area has.
  if (m_wndScene.m_hWnd) m_wndScene.MoveWindow(0, 0, w, h, FALSE);
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The eye stands at z = 1, so the scene's planes at z 18 to 27 lie 17 to 26 units away, well
  // inside the range of 5 to 100.
  gluPerspective(45.0, static_cast<GLdouble>(w) / h, 5.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

BOOL CKwOpenGLWnd::InitGLView(const RECT& rect, CWnd* pParent) {
  // Each frame is laid over the window; the panel's controls above it stay in front.
  const BOOL created =
      Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, rect, pParent, 0xFFFF);
  m_fBannerWidth = 12.0f;
  m_fBannerHeight = 2.0f;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      m_ptBanner[i * 3 + j] = {i * (m_fBannerWidth + 4.0f), 6.0f * j};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 5; ++j) {
      POINTFLOAT& star = m_ptStar[5 * i + j];
      star.x = 4.5f * i;
      star.y = 4.5f * j + 4.5f * static_cast<float>(rand() % 50) / 100.0f;
      m_fStarAngle[5 * i + j] = static_cast<float>(rand() % 360);
    }
  }
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
  const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat position[] = {0.0f, 0.0f, 2.0f, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glEnable(GL_LIGHT1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Fragments with an alpha of 0.2 or less are dropped before they write depth, so clear parts of
  // a picture hide nothing drawn later.
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.2f);
#ifdef PAGORA_READER_BUILD
  InitSwapInterval();
#endif

  // Order matters: LoadBitmaps fetches the handles that LoadPhoto reads, and the photos need their
  // frames before LoadTextures frees the pixels. A failure returns with no timer running.
  if (!LoadBitmaps()) {
    ShowFailure(L"LoadBitmaps failed");
    return 0;
  }
  for (int i = 6; i < 10; ++i) {
    if (!LoadPhoto(i)) {
      ShowFailure(L"LoadPhotos failed");
      return 0;
    }
  }
  if (!LoadTextures()) {
    ShowFailure(L"LoadTextures failed");
    return 0;
  }
  SetTimer(kFrameTimer, 10, nullptr);
  return created;
}

void CKwOpenGLWnd::ShowFailure(LPCWSTR pszText) { ::MessageBoxW(m_hWnd, pszText, L"error", MB_OK); }

bool CKwOpenGLWnd::LoadBitmaps() {
  for (int i = 0; i < 10; ++i) m_hBitmap[i] = NS_KwWinCtrl::LoadSkinBitmap(kBitmapNames[i]);
  for (int i = 0; i < 6; ++i)
    if (!ReadBitmapPixels(m_hBitmap[i], m_img[i])) return false;
  return RenderLabels(L"");
}

bool CKwOpenGLWnd::RenderLabels(const CString& strText) {
  for (TexImage& label : m_imgLabel) {
    std::unique_ptr<Gdiplus::Bitmap> bitmap(RenderLabel(strText));
    if (!bitmap || !ReadLabelPixels(*bitmap, label)) return false;
  }
  return true;
}

bool CKwOpenGLWnd::LoadPhoto(int nIndex) {
  return ReadBitmapPixels(m_hBitmap[nIndex], m_img[nIndex]) && FramePhoto(m_img[nIndex]);
}

bool CKwOpenGLWnd::LoadTextures() {
  for (int i = 0; i < 10; ++i)
    if (!MakeTextureOf(m_img[i], m_nTex[i], kOpaqueWhite)) return false;
  for (int i = 0; i < 4; ++i)
    if (!MakeTextureOf(m_imgLabel[i], m_nLabelTex[i], kClearWhite)) return false;
  return true;
}

// Must run on the thread where the context is current, as it deletes and makes textures. A false
// return leaves the timer stopped until a later call succeeds.
bool CKwOpenGLWnd::SetTitleText(CString strText) {
  KillTimer(kFrameTimer);
  for (TexImage& label : m_imgLabel) FreePixels(label);
  if (!RenderLabels(strText)) return false;
  for (int i = 0; i < 4; ++i) {
    // The replaced texture goes, else every lyric line would leave four behind.
    if (m_nLabelTex[i]) glDeleteTextures(1, &m_nLabelTex[i]);
    m_nLabelTex[i] = 0;
    if (!MakeTextureOf(m_imgLabel[i], m_nLabelTex[i], kClearWhite)) return false;
  }
  SetTimer(kFrameTimer, 10, nullptr);
  return true;
}

// Nulls what it frees, so OnDestroy and then the destructor can both call it.
void CKwOpenGLWnd::FreeImages() {
  for (TexImage& image : m_img) FreePixels(image);
  for (TexImage& image : m_imgLabel) FreePixels(image);
  for (HBITMAP& bitmap : m_hBitmap) {
    if (bitmap) ::DeleteObject(bitmap);
    bitmap = nullptr;
  }
}

// Child windows outlive their parent's WM_DESTROY, so the scene window's handle still serves
// ReleaseDC. The context is deselected, then deleted along with its textures, and the DC goes
// last.
void CKwOpenGLWnd::OnDestroy() {
  CStatic::OnDestroy();
  FreeImages();
  wglMakeCurrent(m_hDC, nullptr);
  wglDeleteContext(m_hRC);
  m_hRC = nullptr;
  ::ReleaseDC(m_wndScene.m_hWnd, m_hDC);
  m_hDC = nullptr;
}

void CKwOpenGLWnd::OnTimer(UINT_PTR) {
  if (m_bAnimate) RenderFrame();
}

void CKwOpenGLWnd::OnPaint() {
  CPaintDC dc(this);
  if (!ShowFrame(dc.m_hDC))
    ::FillRect(dc.m_hDC, CRect(5, 5, 640, 480), static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

void CKwOpenGLWnd::KeepFrame() {
  CRect client;
  GetClientRect(&client);
  m_sizeFrame = {client.Width(), client.Height()};
  // Four bytes a pixel: 400 × 300 gives 480000 bytes, with no padding between rows. An empty
  // client area leaves the vector empty, which ShowFrame takes as no frame.
  m_frame.resize(static_cast<size_t>(m_sizeFrame.cx) * static_cast<size_t>(m_sizeFrame.cy) * 4u);
  if (m_frame.empty()) return;
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, m_sizeFrame.cx, m_sizeFrame.cy, GL_BGRA_EXT, GL_UNSIGNED_BYTE, m_frame.data());
}

bool CKwOpenGLWnd::ShowFrame(HDC hdc) const {
  if (m_frame.empty()) return false;
  BITMAPINFO info = {};
  // A positive height means rows from the bottom up, the order glReadPixels delivers, so nothing
  // needs flipping.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_sizeFrame.cx, m_sizeFrame.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  ::SetDIBitsToDevice(hdc, 0, 0, static_cast<DWORD>(m_sizeFrame.cx), static_cast<DWORD>(m_sizeFrame.cy), 0, 0, 0,
                      static_cast<UINT>(m_sizeFrame.cy), m_frame.data(), &info, DIB_RGB_COLORS);
  return true;
}

void CKwOpenGLWnd::RenderFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  // Looking along +z with y up puts +x on the left of the screen. The half turn about z in the
  // draw methods makes their local x run right and y down.
  gluLookAt(0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 0.0, 1.0, 0.0);
  DrawScene(StepAnimPlayback(Playback()));
  // Before the swap, because the back buffer's contents are undefined after it.
  KeepFrame();
  ::SwapBuffers(m_hDC);
  glLoadIdentity();
  CClientDC dc(this);
  ShowFrame(dc.m_hDC);
}

// Draws from far to near (background at z 27, banners 26, stars 25, photo and label 18), since
// blending mixes with what is already there.
void CKwOpenGLWnd::DrawScene(bool bSceneB) {
  const AnimSceneState& state = bSceneB ? Playback().b : Playback().a;
  DrawBackground(m_nTex[bSceneB ? 4 : 1]);
  for (const POINTFLOAT& banner : m_ptBanner)
    DrawBanner(m_nTex[bSceneB ? 5 : 2], ScrolledBannerX(state.fScroll, banner.x) - 22.0f, banner.y - 6.0f);
  for (int i = 0; i < 40; ++i)
    DrawStar(bSceneB, StarAngle(m_fStarAngle[i], state.fAngle), m_ptStar[i].x - 11.0f,
             ScrolledStarY(state.fScroll, m_ptStar[i].y) - 12.0f);
  const int photo = ScenePhotoIndex(state, bSceneB);
  DrawPhoto(bSceneB, m_img[photo], m_nTex[photo], state.fTiltX, state.fTiltY);
  const int label = SceneLabelIndex(state, bSceneB);
  DrawLabel(m_imgLabel[label], m_nLabelTex[label]);
}

void CKwOpenGLWnd::DrawBackground(GLuint nTex) {
  glPushMatrix();
  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.0f, 0.0f, 27.0f);
  // Gives 30 by 22.5 units at a distance of 26, where the 45-degree view is about 21.5 high and,
  // in a 4:3 window, 28.7 wide, so such a window is covered to its edges.
  glScalef(30.0f, 30.0f, 30.0f);
  glBindTexture(GL_TEXTURE_2D, nTex);
  glBegin(GL_QUADS);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(0.5f, -0.375f, kEpsilon);
  glTexCoord2f(1.0f, 0.75f);
  glVertex3f(0.5f, 0.375f, kEpsilon);
  glTexCoord2f(0.0f, 0.75f);
  glVertex3f(-0.5f, 0.375f, kEpsilon);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-0.5f, -0.375f, kEpsilon);
  glEnd();
  glPopMatrix();
}

void CKwOpenGLWnd::DrawBanner(GLuint nTex, float x, float y) {
  glPushMatrix();
  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glTranslatef(x, y, 26.0f);
  glScalef(0.6f, 0.6f, 0.6f);
  glBindTexture(GL_TEXTURE_2D, nTex);
  PictureQuad(1.0f, 1.0f, m_fBannerWidth, m_fBannerHeight);
  glPopMatrix();
}

void CKwOpenGLWnd::DrawStar(bool bSceneB, float a, float x, float y) {
  for (int petal = 0; petal < 5; ++petal) DrawPetal(bSceneB, a + 72.0f * petal, x, y);
}

void CKwOpenGLWnd::DrawPetal(bool bSceneB, float a, float x, float y) {
  glPushMatrix();
  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glTranslatef(x, y, 25.0f);
  glScalef(0.6f, 0.6f, 0.6f);
  // Called last, so it acts on the petal first and turns it about its own (0, 0) corner, the
  // star's centre, before the shift to x, y.
  glRotatef(a, 0.0f, 0.0f, 1.0f);
  glBindTexture(GL_TEXTURE_2D, m_nTex[bSceneB ? 3 : 0]);
  struct Corner {
    float s, t, x, y;
  };
  static const Corner kPetalA[4] = {
      {0.05f, 0.05f, 0.0f, -1.688f}, {0.9f, 0.05f, -0.5f, -0.688f}, {0.9f, 0.9f, 0.0f, 0.0f}, {0.05f, 0.9f, 0.5f, -0.688f}};
  static const Corner kPetalB[8] = {
      {0.0f, 0.0f, 0.5f, -2.188f},  {0.98f, 0.0f, 0.0f, -1.3f},   {0.98f, 0.98f, 0.0f, 0.0f}, {0.0f, 0.98f, 0.5f, -0.688f},
      {0.0f, 0.0f, -0.5f, -2.188f}, {0.98f, 0.0f, -0.5f, -0.688f}, {0.98f, 0.98f, 0.0f, 0.0f}, {0.0f, 0.98f, 0.0f, -1.3f}};
  const Corner* corners = bSceneB ? kPetalB : kPetalA;
  const int count = bSceneB ? 8 : 4;
  glBegin(GL_QUADS);
  for (int i = 0; i < count; ++i) {
    glTexCoord2f(corners[i].s, corners[i].t);
    glVertex3f(corners[i].x, corners[i].y, 0.0f);
  }
  glEnd();
  glPopMatrix();
}

void CKwOpenGLWnd::DrawPhoto(bool bSceneB, const TexImage& image, GLuint nTex, float rx, float ry) {
  const float w = 0.03f * image.nWidth;
  const float h = 0.03f * image.nHeight;
  glPushMatrix();
  if (bSceneB) {
    // World x grows towards the left of the screen, so this photo stands left of the middle and
    // the other scene's stands right.
    glTranslatef(0.0f + 2.0f, -5.0f + 6.0f, 18.0f);
    glRotatef(rx, 1.0f, 0.0f, 0.0f);
    glRotatef(ry, 0.0f, 1.0f, 0.0f);
  } else {
    glTranslatef(-5.0f + 3.0f, -5.0f + 6.0f, 18.0f);
    glRotatef(ry, 0.0f, 1.0f, 0.0f);
    glRotatef(rx, 1.0f, 0.0f, 0.0f);
  }
  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glTranslatef(-w / 2.0f, -h / 2.0f, 0.0f);
  const float scale = bSceneB ? 0.9f : 1.0f;
  glScalef(scale, scale, scale);
  glBindTexture(GL_TEXTURE_2D, nTex);
  PictureQuad(Part(image.nWidth, image.nSide), Part(image.nHeight, image.nSide), w, h);
  glPopMatrix();
}

void CKwOpenGLWnd::DrawLabel(const TexImage& image, GLuint nTex) {
  const float w = 0.03f * image.nWidth;
  const float h = 0.03f * image.nHeight;
  glPushMatrix();
  glTranslatef(-3.0f, -3.0f - 3.6f, 18.0f);
  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glTranslatef(-w / 2.0f, -h / 2.0f, 0.0f);
  glScalef(0.7f, 0.7f, 0.7f);
  glBindTexture(GL_TEXTURE_2D, nTex);
  PictureQuad(Part(image.nWidth, image.nSide), Part(image.nHeight, image.nSide), w, h);
  glPopMatrix();
}

bool ReadLabelPixels(Gdiplus::Bitmap& bitmap, TexImage& image) {
  const UINT width = bitmap.GetWidth();
  const UINT height = bitmap.GetHeight();
  Gdiplus::Rect area(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  Gdiplus::BitmapData data = {};
  if (bitmap.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
  if (!data.Scan0) {
    bitmap.UnlockBits(&data);
    return false;
  }
  UINT32* pixels = new UINT32[static_cast<size_t>(width) * height];
  const BYTE* row = static_cast<const BYTE*>(data.Scan0);
  // Copied row by row, because Stride can be larger than width * 4 or negative.
  for (UINT y = 0; y < height; ++y, row += data.Stride)
    std::memcpy(pixels + static_cast<size_t>(y) * width, row, width * 4u);
  bitmap.UnlockBits(&data);
  // The old pixels go only after the new ones are complete, so a failed read leaves the image
  // unchanged. They must be null or come from new[].
  delete[] image.pPixels;
  image.pPixels = pixels;
  image.nWidth = width;
  image.nHeight = height;
  return true;
}

bool ReadBitmapPixels(HBITMAP hBitmap, TexImage& image) {
  if (!hBitmap) return false;
  // FromHBITMAP copies the picture, so the handle stays the caller's to delete.
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromHBITMAP(hBitmap, nullptr));
  return bitmap && ReadLabelPixels(*bitmap, image);
}

// Needs pixels already read, and each call adds another frame. With a margin of 10, a 200 × 150
// picture becomes 220 × 170 and its first row starts at word 10 * 220 + 10 = 2210.
bool FramePhoto(TexImage& image) {
  const unsigned m = PhotoMargin(image.nWidth, image.nHeight);
  const unsigned width = image.nWidth + 2 * m;
  const unsigned height = image.nHeight + 2 * m;
  UINT32* framed = new UINT32[static_cast<size_t>(width) * height];
  std::fill(framed, framed + static_cast<size_t>(width) * height, kOpaqueWhite);
  for (unsigned y = 0; y < image.nHeight; ++y)
    std::memcpy(framed + static_cast<size_t>(y + m) * width + m, image.pPixels + static_cast<size_t>(y) * image.nWidth,
                image.nWidth * 4u);
  delete[] image.pPixels;
  image.pPixels = framed;
  image.nWidth = width;
  image.nHeight = height;
  return true;
}

// The caller owns the array. The picture lies in the top left corner, cut to nSide if larger, and
// the rest keeps the background; without pixels the whole texture is background.
UINT32* MakeTexturePixels(const TexImage& image, unsigned nSide, UINT32 nBackground) {
  UINT32* out = new (std::nothrow) UINT32[static_cast<size_t>(nSide) * nSide];
  if (!out) return nullptr;
  std::fill(out, out + static_cast<size_t>(nSide) * nSide, nBackground);
  if (!image.pPixels) return out;
  const unsigned rows = std::min(image.nHeight, nSide);
  const unsigned columns = std::min(image.nWidth, nSide);
  for (unsigned y = 0; y < rows; ++y) {
    for (unsigned x = 0; x < columns; ++x) {
      // 0xFF112233 becomes 0xFF332211, which lies in memory as 11 22 33 FF; green and alpha keep
      // their places.
      const UINT32 argb = image.pPixels[static_cast<size_t>(y) * image.nWidth + x];
      // Bytes B, G, R, A become R, G, B, A.
      out[static_cast<size_t>(y) * nSide + x] =
          (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
    }
  }
  return out;
}

Gdiplus::Bitmap* RenderLabel(const CString& strText) {
  Gdiplus::FontFamily arial(L"Arial");
  // Where Arial is not installed (a bare Wine), the system's sans-serif face stands in.
  const Gdiplus::FontFamily& family = arial.IsAvailable() ? arial : *Gdiplus::FontFamily::GenericSansSerif();
  Gdiplus::StringFormat format;
  OutlineText text;
  text.TextOutline(Gdiplus::Color(0xFF7DBEFF), Gdiplus::Color(0xFF0079F2), 8);
  float width = 0.0f;
  float height = 0.0f;
  // Measured with the same family, style, size and format as DrawString below, or the bitmap would
  // not match the text. The caller deletes the bitmap.
  text.MeasureString(family, Gdiplus::FontStyleBold, 48, strText, Gdiplus::Point(0, 0), format, width, height);
  auto* bitmap = new Gdiplus::Bitmap(static_cast<INT>(width + 5), static_cast<INT>(height + 5), PixelFormat32bppARGB);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) {
    delete bitmap;
    return nullptr;
  }
  Gdiplus::Graphics graphics(bitmap);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.SetPageUnit(Gdiplus::UnitPixel);
  text.DrawString(graphics, family, Gdiplus::FontStyleBold, 48, strText, Gdiplus::Point(0, 0), format);
  return bitmap;
}
