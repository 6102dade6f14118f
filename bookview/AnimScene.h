// The music-box animation's arithmetic, apart from any drawing: the state of its two scenes and
// how one frame advances it, the texture sizes and the photo frame.
#pragma once
#include <windows.h>

// One scene's state; it lives for the whole process, so the animation resumes where it stopped.
struct AnimSceneState {
  int nCounter = 100;       // frames left to show once the photo has come to rest
  bool bFirstPhoto = true;  // the scene's first photo (MY1 / MY2), else its second (MY3 / MY4)
  float fAngle = -0.5f;     // degrees, one more every frame
  float fScroll = 0.0f;     // banners and stars move with it
  float fTiltX = 0.0f;      // the photo's tilt while it moves; kept once it rests
  float fTiltY = 0.0f;
};

AnimSceneState InitialSceneA();
AnimSceneState InitialSceneB();

// Advances one frame of scene A (bSceneB false) or B: angle, scroll and the photo's tilt. TRUE
// when the scene has finished (its photo has rested for its last frame).
bool StepAnimScene(AnimSceneState& state, bool bSceneB);

// The scene switch and the two scenes of one window: which scene draws next.
struct AnimPlayback {
  AnimSceneState a = InitialSceneA();
  AnimSceneState b = InitialSceneB();
  bool bSceneB = false;
};
// Steps the scene that draws this frame and switches scenes when it has finished. The scene
// stepped (false A, true B) is the one to draw.
bool StepAnimPlayback(AnimPlayback& playback);
// The photo the scene shows: index of the picture (6..9) and of its label (0..3).
int ScenePhotoIndex(const AnimSceneState& state, bool bSceneB);
int SceneLabelIndex(const AnimSceneState& state, bool bSceneB);

// Banner x and star y after scrolling, wrapped into their strips.
float ScrolledBannerX(float fScroll, float fX);
float ScrolledStarY(float fScroll, float fY);
// A star's angle: its start angle plus the scene's, wrapped once past 360.
float StarAngle(float fStart, float fAngle);

// The side of the square texture for a picture of n pixels: the power of two from 32 to 2048
// that holds it; 2048 for anything larger (clipped).
unsigned TextureSide(unsigned n);
// The white frame around a photo, 4 % of its longer side.
unsigned PhotoMargin(unsigned nWidth, unsigned nHeight);
