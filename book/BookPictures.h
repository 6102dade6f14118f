// How the authoring program holds the pictures of a book: image-kit images by value, so a copy
// of a page or document is a book of its own; copies share pixels until one side changes them.
#pragma once
#include "platform/imagekit/CRasterImage.h"
#include <utility>
#include <vector>

struct BookPictures
{
    using SectionImage = CRasterImage;
    using PageImage = CRasterImage;

    // The picture of a new image element: empty.
    static PageImage NewPageImage() { return CRasterImage(); }
    static CRasterImage& Picture(PageImage& image) { return image; }

    // A book-file block, which the picture keeps as it is, undecoded (stored again as it is
    // while unchanged, decoded when shown). The block's GIF flag tells which format to expect.
    // Data whose headers do not read as that format leave the picture without pixels but with
    // its bytes, so a save stores it as it was read: false.
    static bool Decode(CRasterImage& image, std::vector<BYTE>&& data, bool bGif)
    {
        image = CRasterImage();
        if (data.empty())
            return true;
        const int nFormat = bGif ? ImageFormatGif : ImageFormatJpeg;
        if (image.KeepEncoded(std::move(data), nFormat))
            return true;
        image.KeepUndecoded(std::move(data), nFormat);
        return false;
    }
};
