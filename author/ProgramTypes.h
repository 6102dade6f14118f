// The book, picture and main-window types of the program being built. The windows both programs
// share (tabs, navigation bar, page-turn window, page painter) are compiled once into each
// program and reach that program's application through these names.
#pragma once
#ifdef PAGORA_READER_BUILD
#include "book/ReaderBook.h"
class CPagoraReaderDlg;
using ProgramDocument = ReaderBookDocument;
using ProgramSection = ReaderBookSection;
using ProgramPage = ReaderBookPage;
using ProgramMainDlg = CPagoraReaderDlg;
// The half-page images of a page turn, and the picture of a page's image element.
using PageHalfImage = CKwXImage;
using ProgramPicture = CKwXImage;
#else
#include "book/BookDocument.h"
class CPagoraDlg;
using ProgramDocument = BookDocument;
using ProgramSection = BookSection;
using ProgramPage = BookPage;
using ProgramMainDlg = CPagoraDlg;
using PageHalfImage = CRasterImage;
using ProgramPicture = CRasterImage;
#endif

// The program's one book.
ProgramDocument& ProgramBook();
// The main window, or null before it is made and after it is gone.
ProgramMainDlg* ProgramMainWindow();
// The pitch of a text book's ruled lines.
int ProgramLinePitch();
