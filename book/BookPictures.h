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

    // A book-file block, which the picture keeps (stored again as it is while unchanged). The
    // block's GIF flag tells the decoder which format to expect. Data that do not decode (short
    // of memory, or damaged) leave the picture without pixels but with its bytes, so a save
    // stores it as it was read.
    static void Decode(CRasterImage& image, std::vector<BYTE>&& data, bool bGif)
    {
        image = CRasterImage();
        const int nFormat = bGif ? ImageFormatGif : ImageFormatJpeg;
        if (!data.empty() && !image.Decode(std::move(data), nFormat))
            image.KeepUndecoded(std::move(data), nFormat);
    }
};
