// The reader's book: the same document, sections and pages as the authoring program's, holding
// the reader's pictures. Section backgrounds are pictures of their sections; the pictures of
// image elements belong to the document's pages and are shared, never copied, by copies of a
// page (the page renderer copies pages), so a copy costs nothing and every element has one.
#pragma once
#include "platform/atlimage/CKwXImage.h"
#include "book/BookDocument.h"
#include <memory>
#include <vector>

struct ReaderPictures
{
    using SectionImage = CKwXImage;
    using PageImage = std::shared_ptr<CKwXImage>;

    // A new, empty picture: an element never points to nothing.
    static PageImage NewPageImage() { return std::make_shared<CKwXImage>(); }
    static CKwXImage& Picture(PageImage& image) { return *image; }

    // Pictures are taken by their content, whatever the block's GIF flag says, and kept as their
    // bytes until shown. Data that are no picture, or declare one too large (told in `why`), leave
    // the picture empty: false.
    static bool Decode(CKwXImage& image, std::vector<BYTE>&& data, bool /*bGif*/, PictureRefusal& why)
    {
        image.Destroy();
        return data.empty() || CKwXImage::KeepImageBytes(image, std::move(data), &why);
    }
    // The same for a block of a book held in memory for as long as the document (the program's
    // resource, which has no lender), stored XORed with `mask`: the picture refers to the block,
    // uncopied.
    static bool KeepInPlace(CKwXImage& image, const BYTE* pBlock, size_t nSize, BYTE mask,
                            bool /*bGif*/, const std::shared_ptr<const void>& /*pLender*/,
                            PictureRefusal& why)
    {
        image.Destroy();
        return nSize == 0 || CKwXImage::KeepImageBlock(image, pBlock, nSize, mask, &why);
    }
};

using ReaderBookPage = BasicBookPage<ReaderPictures>;
using ReaderBookSection = BasicBookSection<ReaderPictures>;
using ReaderBookDocument = BasicBookDocument<ReaderPictures>;
