// An image element of a content page: not a window but a record the canvas keeps by value, paints
// in its own paint pass and asks to load a picture when the user double-clicks it. Album elements
// stand in stacked frames, picture-story elements are cropped to 4 : 3 with black bands, an empty
// element shows "双击添加图片".
#pragma once
#include "platform/framework/FrameworkWindows.h"
#include "platform/imagekit/CRasterImage.h"

class CKwImageProcess {
 public:
  CKwImageProcess() = default;
  CKwImageProcess(CWnd* pOwner, const RECT& rc, const CRasterImage& picture)
      : owner(pOwner), rect(rc), image(picture) {}
  virtual ~CKwImageProcess() = default;

  void Paint(CDC* pDC) const;
  // Marks the book modified and takes the picture (a picture story's cropped, resampled and
  // banded).
  void SetPicture(const CRasterImage& picture);
  // ReadPictureFile, then SetPicture; a file that does not load leaves the picture as it was:
  // false, and pWhy, when given, says why.
  bool LoadImage(const CString& strPath, PictureRefusal* pWhy = nullptr);
  // "打开图像文件", then LoadImage of the chosen file; one that does not load is named with why.
  void OnDblClick();

  CWnd* owner = nullptr;
  RECT rect = {0, 0, 0, 0};
  CRasterImage image;
};

// A picture file read: the content tells the format, failing that the name does, as in the picker
// (some formats carry no signature). false, the image as it was, for a file that reads neither
// way or holds no pixels, and, unread, for a pipe or a device (UnreadFile); pWhy, when given, receives why: a picture too large, named with the size
// its headers declare (CRasterImage::Load), or 0 x 0.
bool ReadPictureFile(CRasterImage& image, const CString& strPath, PictureRefusal* pWhy = nullptr);

// The picture area of an element inside its frames: album pictures stand 10 pixels inside.
CRect ImagePictureArea(const RECT& rcElement, int nBookType);
// Where a w x h picture is drawn in the area: scaled down keeping its aspect when it does not fit,
// else at its own size; centred either way.
CRect FitImageRect(const RECT& rcArea, int w, int h);
// The part of a w x h picture a picture story keeps (4 : 3, centred); the whole picture when it
// already has that aspect.
CRect StoryCropRect(int w, int h);
// Rows painted black at the top and at the bottom of a picture-story element that high.
int StoryBandRows(int nElementHeight, float fScale);
// Where the placeholder text starts in the area of an element that high.
CPoint ImagePlaceholderPoint(const RECT& rcArea, int nElementHeight);
