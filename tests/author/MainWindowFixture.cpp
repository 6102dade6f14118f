/*
 * Opens the main window for a test in layers, each opener building on the simpler one, and takes
 * it down in reverse: window first, then the book host it was opened over.
 */
#include "tests/author/MainWindowFixture.h"

#include "book/NewBook.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"

void MainWindowFixture::OpenMainWindow() {
  main = new CPagoraDlg;
  theApp.pMainDlg = main;
  ASSERT_TRUE(main->Create(IDD_PAGORA_DIALOG));
}

void MainWindowFixture::OpenMainWindowOverNewBook() {
  NS_KwWinCtrl::InitSkinFaces();
  SetBookHost(&theApp);
  bOwnsHost_ = true;
  NewBook(theApp.doc, BookType::Normal);
  OpenMainWindow();
}

void MainWindowFixture::ShowNewBooksContentPage() {
  theApp.fScale = 1.0f;
  theApp.nLinePitch = 25;
  // A failed ASSERT leaves only the function it stands in; without this check main could be used
  // after a failed Create.
  ASSERT_NO_FATAL_FAILURE(OpenMainWindowOverNewBook());
  main->ShowWindow(SW_SHOW);
  Canvas().ShowPage(SectionId::Content, 0);
}

void MainWindowFixture::TearDown() {
  if (main) {
    main->DestroyWindow();
    delete main;
    main = nullptr;
  }
  theApp.pMainDlg = nullptr;
  if (bOwnsHost_) SetBookHost(nullptr);
}
