#pragma once
// Picture files that once ended, stalled or split the reads of the authoring program and the
// e-book, and good ones a check of their structure once refused: each is shown at one size by
// both programs, or refused by both.

#include "tests/platform/imagekit/TestPictures.h"

#include <vector>

struct PictureFile
{
    const wchar_t* pszFile;
    Bytes bytes;
    bool bShown;
    int nWidth, nHeight;  // the size shown, or the size named with the refusal
};
const std::vector<PictureFile>& PictureFiles();
