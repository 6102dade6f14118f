// The authoring program's main window made modeless on a test's thread (the program itself runs it
// as a modal dialog), destroyed again when the test ends.
#pragma once
#include <gtest/gtest.h>

#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"

// The program's application object, as in the program a global; each test program defines it.
extern CPagoraApp theApp;

class MainWindowFixture : public ::testing::Test {
 protected:
  // The main window over the application's current book.
  void OpenMainWindow();
  // The skin faces ready and the application the book host, with a new text book, then the main
  // window; the host is given up again when the test ends.
  void OpenMainWindowOverNewBook();
  // The same at scale 1 and a line pitch of 25, shown, its canvas on the first content page.
  void ShowNewBooksContentPage();
  void TearDown() override;

  CPagoraAreaDlg& Canvas() { return main->m_dlgArea; }

  CPagoraDlg* main = nullptr;

 private:
  bool bOwnsHost_ = false;
};
