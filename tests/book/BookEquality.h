// Whether a book read back from a file is the book that was written: every stored field, the
// pictures (GIF exactly, JPEG within its loss), and the bytes of every audio and Flash working
// copy. Rectangles pass through the file's units (the count that reads back as the pixels, if any), so
// they are compared as the file gives them back. Laid-out character boxes and selection flags are
// not stored and not compared.
#pragma once
#include "book/BookDocument.h"
#include "book/ReaderBook.h"

// The book read by either program (BookDocument, ReaderBookDocument).
template <class P>
void ExpectSameBook(const BookDocument& expected, const BasicBookDocument<P>& actual,
                    float fScale);

// The rectangle as a write and a read at that scale give it back.
RECT ThroughFileUnits(const RECT& rc, float fScale);

// Pictures: both empty, or of one size with pixels within the tolerance of the stored format.
void ExpectSamePicture(const CRasterImage& expected, const CRasterImage& actual);
void ExpectSamePicture(const CRasterImage& expected, const CKwXImage& actual);
void ExpectSamePicture(const CRasterImage& expected, const std::shared_ptr<CKwXImage>& actual);
