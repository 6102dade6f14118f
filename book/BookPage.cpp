/*
 * Empties a page's element vectors together, so parallel ones stay equally long.
 */
#include "book/BookPage.h"

void BookPage::Clear()
{
    arrBoxStyle.clear();
    arrBoxRect.clear();
    arrBoxText.clear();
    arrImageRect.clear();
    arrImage.clear();
    arrFlashRect.clear();
    arrFlash.clear();
    arrAudio.clear();
}
