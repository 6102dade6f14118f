// The music-box animation: its arithmetic as functions, and the window on real OpenGL (Mesa).
#include <gtest/gtest.h>

#include "bookview/CKwOpenGLWnd.h"
#include "tests/author/AudioWindowFixture.h"

#include <GL/gl.h>

namespace {

// Checks the animation at two levels. Plain functions and state structs are stepped directly,
// without a window; the fixture's tests then create the window under a parent and read its members
// and the OpenGL state. The levels meet in AnimPlayback, which holds a state for each of two
// scenes: StepAnimPlayback advances it, and a timer message moves the one behind
// CKwOpenGLWnd::Playback(). That one belongs to no window instance, so it outlives a test, and
// tests compare with an earlier reading or reset it. InitGLView has to succeed first, since the gl
// calls answer for the thread's current context.
TEST(AnimSceneTest, TextureSidesAndPhotoFrames) {
  const struct {
    unsigned n, side;
  } sides[] = {{0, 32}, {1, 32}, {32, 32}, {33, 64}, {432, 512}, {1025, 2048}, {2048, 2048}, {2049, 2048}, {9000, 2048}};
  for (const auto& c : sides) EXPECT_EQ(c.side, TextureSide(c.n)) << c.n;
  EXPECT_EQ(16u, PhotoMargin(400, 300));  // 432 × 332 framed
  // The expected margins fit width / 25 rounded down: 400 gives 16, 314 gives 12 and 24 gives 0.
  EXPECT_EQ(12u, PhotoMargin(314, 299));
  EXPECT_EQ(0u, PhotoMargin(24, 10));
}

TEST(AnimSceneTest, ScrollingWrapsBannersAndStarsIntoTheirStrips) {
  EXPECT_FLOAT_EQ(16.0f, ScrolledBannerX(0.0f, 16.0f));
  EXPECT_FLOAT_EQ(48.0f, ScrolledBannerX(0.0f, 48.0f)) << "wrapped only past 48";
  EXPECT_FLOAT_EQ(2.0f, ScrolledBannerX(6.0f, 48.0f));
  EXPECT_FLOAT_EQ(8.0f, ScrolledBannerX(300.0f, 4.0f));
  EXPECT_FLOAT_EQ(1.0f, ScrolledStarY(25.0f, 0.0f));
  // The upper bounds belong to the range: 6 + 18 stays 24 while 25 becomes 1, and below 359 + 1
  // stays 360 while 370 becomes 10.
  EXPECT_FLOAT_EQ(24.0f, ScrolledStarY(6.0f, 18.0f));
  EXPECT_FLOAT_EQ(10.0f, StarAngle(350.0f, 20.0f));
  EXPECT_FLOAT_EQ(360.0f, StarAngle(359.0f, 1.0f));
}

// Frames each scene lasts and the photo each shows, from the start of the process.
TEST(AnimSceneTest, ScenesAlternateUntilTheirPhotosRestAndPhotosComeInTurn) {
  AnimPlayback playback;
  std::vector<int> photos;
  std::vector<int> lengths;
  int frames = 0;
  bool scene = false;
  while (photos.size() < 5) {
    // The result names the scene this step drew, while bSceneB is read after the step, so the
    // frame that switches scenes still counts toward the old one.
    const bool drawn = StepAnimPlayback(playback);
    const AnimSceneState& state = drawn ? playback.b : playback.a;
    if (frames == 0) photos.push_back(ScenePhotoIndex(state, drawn));
    ++frames;
    if (playback.bSceneB != scene) {
      scene = playback.bSceneB;
      lengths.push_back(frames);
      frames = 0;
    }
  }
  EXPECT_EQ((std::vector<int>{6, 7, 8, 9, 6}), photos);  // MY1, MY2, MY3, MY4, MY1
  ASSERT_GE(lengths.size(), 4u);
  EXPECT_NEAR(300, lengths[0], 2);  // scene A: about 200 frames moving, 100 at rest
  EXPECT_NEAR(325, lengths[1], 2);  // scene B: about 225 and 100
  EXPECT_EQ(lengths[0], lengths[2]);
  EXPECT_EQ(lengths[1], lengths[3]);
}

TEST(AnimSceneTest, ARestingPhotoKeepsItsLastTilt) {
  AnimSceneState a = InitialSceneA();
  // 250 steps lie past the roughly 200 moving frames of scene A and before its end near 300.
  for (int i = 0; i < 250; ++i) StepAnimScene(a, false);
  EXPECT_NEAR(0.1f, a.fTiltX, 0.11f);
  EXPECT_NEAR(-0.1f, a.fTiltY, 0.21f);
  const float x = a.fTiltX, y = a.fTiltY;
  StepAnimScene(a, false);
  EXPECT_EQ(x, a.fTiltX);
  EXPECT_EQ(y, a.fTiltY);
}

TEST(AnimSceneTest, TexturePixelsAreReorderedAndPadded) {
  UINT32 pixels[2] = {0x80102030u, 0xFF0000FFu};  // A R G B words
  TexImage image = {pixels, 2, 1, 0};
  std::unique_ptr<UINT32[]> out(MakeTexturePixels(image, 32, 0x00FFFFFFu));
  // On a little-endian machine the word 0x80302010 lies in memory as 10 20 30 80, the byte order
  // of GL_RGBA.
  EXPECT_EQ(0x80302010u, out[0]);  // bytes R, G, B, A
  EXPECT_EQ(0xFFFF0000u, out[1]);
  EXPECT_EQ(0x00FFFFFFu, out[2]);
  // Rows are 32 texels apart, not 2, so index 32 starts the row below the one-row image and holds
  // only fill.
  EXPECT_EQ(0x00FFFFFFu, out[32]);
}

class OpenGLWndTest : public ::testing::Test, public AudioWindowFixture {
 protected:
  void SetUp() override {
    parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 700, 520, nullptr, nullptr);
  }
  // Runs before the members are destroyed, so child windows go down with the parent while their
  // C++ objects still exist.
  void TearDown() override { parent.DestroyWindow(); }

  CWnd parent;
  CKwOpenGLWnd anim;
};

TEST_F(OpenGLWndTest, CreatesWithoutFailureBoxesAndFramesItsPhotos) {
  BOOL created = FALSE;
  EXPECT_EQ(L"", MessageOf([&] { created = anim.InitGLView(CRect(5, 5, 640, 480), &parent); })) << "no failure box";
  ASSERT_TRUE(created);
  EXPECT_EQ(432u, anim.m_img[6].nWidth);
  EXPECT_EQ(332u, anim.m_img[6].nHeight);
  EXPECT_EQ(512u, anim.m_img[6].nSide);
  EXPECT_EQ(429u, anim.m_img[8].nWidth);  // 399 × 314 with 15 on each side
  EXPECT_EQ(344u, anim.m_img[8].nHeight);
  EXPECT_NE(nullptr, anim.m_hRC);
  EXPECT_NE(nullptr, glGetString(GL_RENDERER)) << "a current OpenGL context";
  EXPECT_EQ(64u, anim.m_img[1].nSide);
  EXPECT_EQ(nullptr, anim.m_img[6].pPixels) << "freed once the texture is made";
  EXPECT_EQ(32u, anim.m_imgLabel[0].nSide);
  EXPECT_FLOAT_EQ(48.0f, anim.m_ptBanner[11].x);
  EXPECT_FLOAT_EQ(12.0f, anim.m_ptBanner[11].y);
  // glIsTexture is false for a name that was generated but never bound, so this shows that each
  // texture was really made.
  for (GLuint name : anim.m_nTex) EXPECT_TRUE(glIsTexture(name));
}

TEST_F(OpenGLWndTest, FramesAreDrawnOnlyWhileAnimatingAndAZeroHeightClientIsSafe) {
  ASSERT_TRUE(anim.InitGLView(CRect(5, 5, 640, 480), &parent));
  // The sum of both angles rises by 1 whichever scene is playing, so the test need not know where
  // earlier tests left the playback.
  const float angle = CKwOpenGLWnd::Playback().a.fAngle + CKwOpenGLWnd::Playback().b.fAngle;
  anim.SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(angle, CKwOpenGLWnd::Playback().a.fAngle + CKwOpenGLWnd::Playback().b.fAngle);
  anim.m_bAnimate = TRUE;
  anim.SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(angle + 1.0f, CKwOpenGLWnd::Playback().a.fAngle + CKwOpenGLWnd::Playback().b.fAngle);
  anim.m_bAnimate = FALSE;

  anim.MoveWindow(5, 5, 635, 0);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(635, viewport[2]);
  EXPECT_EQ(1, viewport[3]);
  anim.m_bAnimate = TRUE;
  // Nothing is compared after this frame; the check is that drawing at height 0 returns.
  anim.SendMessage(WM_TIMER, 1, 0);
}

TEST_F(OpenGLWndTest, TitleTextReplacesTheLabelTexturesAndAHugeLabelGetsTheLargestSide) {
  ASSERT_TRUE(anim.InitGLView(CRect(5, 5, 640, 480), &parent));
  const GLuint old = anim.m_nLabelTex[0];
  ASSERT_TRUE(anim.SetTitleText(L"月亮代表我的心"));
  // OpenGL may hand out a deleted name again, so this also requires that no new texture took the
  // old name.
  EXPECT_FALSE(glIsTexture(old)) << "the replaced texture is deleted";
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(glIsTexture(anim.m_nLabelTex[i]));
    EXPECT_GT(anim.m_imgLabel[i].nWidth, 200u);
    EXPECT_EQ(anim.m_imgLabel[0].nWidth, anim.m_imgLabel[i].nWidth);
  }
  CString longText;
  for (int i = 0; i < 80; ++i) longText += L"长";
  ASSERT_TRUE(anim.SetTitleText(longText));
  EXPECT_GT(anim.m_imgLabel[0].nWidth, 2048u);
  // nWidth keeps the label's full width while nSide stops at 2048, so the two can differ this way
  // round.
  EXPECT_EQ(2048u, anim.m_imgLabel[0].nSide);
}

// The picture as it shows, left in the samples folder.
TEST_F(OpenGLWndTest, ScreenshotOfAnimationWithALabel) {
  ASSERT_TRUE(anim.InitGLView(CRect(5, 5, 640, 480), &parent));
  ASSERT_TRUE(anim.SetTitleText(L"甜蜜蜜 你笑得甜蜜蜜"));
  CKwOpenGLWnd::Playback() = AnimPlayback();
  for (int i = 0; i < 259; ++i) StepAnimPlayback(CKwOpenGLWnd::Playback());  // the photo at rest
  anim.RenderFrame();
  SIZE size;
  const std::vector<BYTE> frame = AnimationFrame(anim, size);
  size_t lit = 0;
  // Four bytes make a pixel and the fourth is ignored. The bound of size / 8 is therefore half of
  // the size / 4 pixels.
  for (size_t i = 0; i < frame.size(); i += 4) lit += (frame[i] | frame[i + 1] | frame[i + 2]) != 0;
  EXPECT_GT(lit, frame.size() / 8) << "the scene covers the window";
  SaveWindowPicture(parent, &anim, L"animation.png");
}

}  // namespace
