// How the authoring program holds the pictures of a book: image-kit images by value, so a copy
// of a page or document is a book of its own; copies share pixels until one side changes them.
#pragma once
#include "book/Scrambler.h"
#include "platform/imagekit/CRasterImage.h"

#include <memory>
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
    // Data whose headers do not read as that format, or declare a size beyond the limits (told in
    // `why`, for whatever format the bytes are), leave the picture without pixels but with its
    // bytes, so a save stores it as it was read, flag and all: false. A block of another format
    // is not shown, since a picture shown from it would be stored as a JPEG of its pixels.
    // Memory running short throws std::bad_alloc (the book is then refused whole).
    static bool Decode(CRasterImage& image, std::vector<BYTE>&& data, bool bGif, PictureRefusal& why)
    {
        image = CRasterImage();
        if (data.empty())
            return true;
        const int nFormat = bGif ? ImageFormatGif : ImageFormatJpeg;
        if (image.KeepEncoded(std::move(data), nFormat, &why))
            return true;
        image.KeepUndecoded(std::move(data), nFormat);
        return false;
    }
    // The same for a block of a book in memory that pLender keeps, stored XORed with `mask`: a
    // JPEG picture refers to the block and keeps its lender; any other, and any block without a
    // lender, takes a restored copy.
    static bool KeepInPlace(CRasterImage& image, const BYTE* pBlock, size_t nSize, BYTE mask,
                            bool bGif, const std::shared_ptr<const void>& pLender, PictureRefusal& why)
    {
        image = CRasterImage();
        if (nSize == 0)
            return true;
        if (!bGif && pLender && image.KeepLent(pLender, pBlock, nSize, mask))
            return true;
        std::vector<BYTE> data(pBlock, pBlock + nSize);
        XorBytes(data.data(), data.size(), mask);
        return Decode(image, std::move(data), bGif, why);
    }
};
