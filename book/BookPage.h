// One page of a section: text boxes, image and Flash elements, page audio and one extra text.
// Element i of each group is spread over parallel vectors (box i: arrBoxStyle[i], arrBoxRect[i],
// arrBoxText[i]), which always have the same length. The page is written once for both
// programs; `Pictures` says how each program holds its pictures (BookPictures.h, ReaderBook.h).
#pragma once
#include "platform/framework/Framework.h"
#include "book/AudioItem.h"
#include "book/CharItem.h"
#include "book/FlashItem.h"
#include "book/ScaledUnits.h"
#include <vector>

// Values of BookPage::arrBoxStyle. New books give their preface boxes the value 3, which is
// stored and read back like the others.
struct TextBoxStyle
{
    enum : int { SingleLine = 0, MultiLine = 1, MultiLineNoFrame = 2 };
};

template <class Pictures>
struct BasicBookPage
{
    std::vector<int> arrBoxStyle;                  // TextBoxStyle of each text box
    std::vector<RECT> arrBoxRect;                  // rectangle of each text box
    std::vector<std::vector<CharItem>> arrBoxText; // characters of each text box
    std::vector<RECT> arrImageRect;                // rectangle of each image element
    // One picture per image element; an empty one is an element without picture.
    std::vector<typename Pictures::PageImage> arrImage;
    std::vector<RECT> arrFlashRect;                // rectangle of each Flash element
    std::vector<FlashItem> arrFlash;               // movie of each Flash element
    std::vector<AudioItem> arrAudio;               // page audio
    CString strExtraInfo; // catalog text (catalog page 0), song list (content page 0), else ""
    // The rectangles of the boxes, image and Flash elements as the book file gave them, in its
    // order, so an element the author left where it was is stored as it was read. Editing does
    // not keep them beside the elements: a write matches them by their pixels (RectToUnits).
    std::vector<StoredRect> arrBoxRead;
    std::vector<StoredRect> arrImageRead;
    std::vector<StoredRect> arrFlashRead;

    // Empties the element vectors and the rectangles as read; the extra text stays.
    void Clear()
    {
        arrBoxStyle.clear();
        arrBoxRect.clear();
        arrBoxText.clear();
        arrImageRect.clear();
        arrImage.clear();
        arrFlashRect.clear();
        arrFlash.clear();
        arrAudio.clear();
        arrBoxRead.clear();
        arrImageRead.clear();
        arrFlashRead.clear();
    }
};
