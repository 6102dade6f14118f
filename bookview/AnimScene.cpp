/*
 * Advances a two-scene animation frame by frame and derives drawing values from its state.
 * StepAnimPlayback steps one scene until StepAnimScene reports it finished, then hands over to the
 * other; the waiting scene's state stays untouched.
 */
#include "bookview/AnimScene.h"

#include <algorithm>

AnimSceneState InitialSceneA() {
  AnimSceneState state;
  state.fTiltX = 20.0f;
  state.fTiltY = -40.0f;
  return state;
}

AnimSceneState InitialSceneB() {
  AnimSceneState state;
  state.fTiltX = -45.0f;
  state.fTiltY = 20.0f;
  return state;
}

bool StepAnimScene(AnimSceneState& state, bool bSceneB) {
  // The counter runs out on a scene's last frame, so the photo swaps and the turn restarts only
  // when that scene is stepped again. fScroll runs on without a reset.
  if (state.nCounter <= 0) {
    state.bFirstPhoto = !state.bFirstPhoto;
    state.fAngle = -0.5f;
    state.nCounter = 100;
  }
  state.fAngle += 1.0f;
  if (state.fAngle >= 360.0f) state.fAngle = 0.0f;
  state.fScroll += 0.05f;
  if (state.fScroll > 10000.0f) state.fScroll -= 10000.0f;

  // Scene A's photo turns from (20, -40) to rest, scene B's from (-45, 20).
  const float fRising = 0.2f * state.fAngle;
  const float fFalling = 0.1f * state.fAngle;
  const float rx = bSceneB ? fRising - 45.0f : 20.0f - fFalling;
  const float ry = bSceneB ? 20.0f - fFalling : fRising - 40.0f;
  // Scene A rests after about 200 frames and scene B after about 225, its x tilt having further to
  // go.
  const bool bRestX = bSceneB ? rx > -0.1f : rx < 0.1f;
  const bool bRestY = bSceneB ? ry < 0.1f : ry > -0.1f;
  if (!bRestX) state.fTiltX = rx;
  if (!bRestY) state.fTiltY = ry;
  if (!bRestX || !bRestY) return false;
  // Counts down only at rest: from 100, the hundredth such frame finds 1, returns true and leaves
  // 0.
  return state.nCounter-- <= 1;
}

bool StepAnimPlayback(AnimPlayback& playback) {
  const bool bSceneB = playback.bSceneB;
  if (!bSceneB)
    playback.bSceneB = StepAnimScene(playback.a, false);
  else
    playback.bSceneB = !StepAnimScene(playback.b, true);
  // The scene just stepped, not the possibly switched flag, so the finished scene's last frame is
  // still drawn.
  return bSceneB;
}

int ScenePhotoIndex(const AnimSceneState& state, bool bSceneB) {
  return (bSceneB ? 7 : 6) + (state.bFirstPhoto ? 0 : 2);
}

int SceneLabelIndex(const AnimSceneState& state, bool bSceneB) {
  return ScenePhotoIndex(state, bSceneB) - 6;
}

float ScrolledBannerX(float fScroll, float fX) {
  // Scroll 300 with fX 10 gives 110, wrapped to 14; exactly 48 stays.
  float x = fScroll / 3.0f + fX;
  while (x > 48.0f) x -= 48.0f;
  return x;
}

float ScrolledStarY(float fScroll, float fY) {
  float y = fY + fScroll;
  while (y > 24.0f) y -= 24.0f;
  return y;
}

float StarAngle(float fStart, float fAngle) {
  const float a = fStart + fAngle;
  return a > 360.0f ? a - 360.0f : a;
}

unsigned TextureSide(unsigned n) {
  unsigned side = 32;
  while (side < n && side < 2048) side *= 2;
  return side;
}

unsigned PhotoMargin(unsigned nWidth, unsigned nHeight) {
  // Multiplied first, as 4 / 100 alone is 0 in integers: 640 x 480 gives 25.
  return std::max(nWidth, nHeight) * 4 / 100;
}
