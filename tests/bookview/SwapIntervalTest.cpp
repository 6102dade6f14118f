// The animation's swap-interval step: with and without the extension, and on a real context.
#include <gtest/gtest.h>

#include <windows.h>
#include <GL/gl.h>

#include <cstring>

#include "bookview/SwapInterval.h"

namespace {

// State behind the two fakes: the interval a driver would keep and the number of times it was set.
// Tests put both back before each use, since they outlive a test.
int g_nStoredInterval = 0;
int g_nSetCalls = 0;

// WINAPI must match the calling convention of the function pointer types these fakes are assigned
// to.
BOOL WINAPI FakeSwapInterval(int nInterval) {
  ++g_nSetCalls;
  g_nStoredInterval = nInterval;
  return TRUE;
}

int WINAPI FakeGetSwapInterval() { return g_nStoredInterval; }

TEST(SwapInterval, OnlyAnExtensionStringNamingItLooksTheEntryPointsUp) {
  // Null is what glGetString returns without a context; the last string names only other
  // extensions, one of them also with a WGL prefix. The cast gives the list one element type,
  // which the loop needs.
  for (const char* pszExtensions : {static_cast<const char*>(nullptr), "",
                                    "GL_ARB_multitexture GL_EXT_bgra WGL_ARB_pixel_format"}) {
    SCOPED_TRACE(pszExtensions ? pszExtensions : "(none)");
    const SwapIntervalProcs procs = FindSwapIntervalProcs(pszExtensions);
    EXPECT_EQ(nullptr, procs.pfnSwapInterval);
    EXPECT_EQ(nullptr, procs.pfnGetSwapInterval);
  }
}

TEST(SwapInterval, AnIntervalNotAboveZeroBecomesOne) {
  // 2 must stay, so the step raises an interval that is too low but does not lower a higher one.
  const struct {
    int nBefore;
    bool bSet;
    int nAfter;
  } cases[] = {{0, true, 1}, {-1, true, 1}, {1, false, 1}, {2, false, 2}};
  const SwapIntervalProcs procs = {&FakeSwapInterval, &FakeGetSwapInterval};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nBefore);
    g_nStoredInterval = c.nBefore;
    g_nSetCalls = 0;
    EXPECT_EQ(c.bSet, ApplySwapInterval(procs));
    EXPECT_EQ(c.bSet ? 1 : 0, g_nSetCalls);
    EXPECT_EQ(c.nAfter, g_nStoredInterval);
  }
  // An interval of 0 would call for a change, so only the missing entry point can hold the step
  // back.
  g_nStoredInterval = 0;
  g_nSetCalls = 0;
  EXPECT_FALSE(ApplySwapInterval({&FakeSwapInterval, nullptr}));
  EXPECT_FALSE(ApplySwapInterval({nullptr, &FakeGetSwapInterval}));
  EXPECT_EQ(0, g_nSetCalls);
}

TEST(SwapInterval, ARealContextGetsTheIntervalWhenItsDriverOffersIt) {
  HWND hWnd = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(nullptr, hWnd);
  HDC hDC = GetDC(hWnd);
  PIXELFORMATDESCRIPTOR pfd = {sizeof(pfd), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
                               PFD_TYPE_RGBA, 32};
  pfd.cDepthBits = 16;
  // The pixel format has to be set before wglCreateContext, which fails on a DC without one.
  SetPixelFormat(hDC, ChoosePixelFormat(hDC, &pfd), &pfd);
  HGLRC hRC = wglCreateContext(hDC);
  ASSERT_NE(nullptr, hRC);
  wglMakeCurrent(hDC, hRC);
  // Readable only now that the context is current. The driver's answer decides which outcome the
  // checks below expect.
  const char* pszExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const bool bOffered = pszExtensions && std::strstr(pszExtensions, "WGL_EXT_swap_control");
  const SwapIntervalProcs procs = FindSwapIntervalProcs(pszExtensions);
  EXPECT_EQ(bOffered, procs.pfnSwapInterval != nullptr);
  EXPECT_EQ(bOffered, procs.pfnGetSwapInterval != nullptr);
  InitSwapInterval();
  if (bOffered) {
    EXPECT_GE(procs.pfnGetSwapInterval(), 1);
  }
  wglMakeCurrent(nullptr, nullptr);
  // Without a current context there is no extension string: the step does nothing.
  EXPECT_EQ(nullptr, glGetString(GL_EXTENSIONS));
  InitSwapInterval();
  wglDeleteContext(hRC);
  ReleaseDC(hWnd, hDC);
  DestroyWindow(hWnd);
}

}  // namespace
