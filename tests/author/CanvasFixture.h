// The page canvas as the main window holds it, without the main window: a popup parent with the
// scroll panel, which holds the canvas and the page-turn window, over the application's book.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "author/CPagoraApp.h"
#include "author/CPagoraAreaDlg.h"
#include "bookview/CKwScrollPanel.h"
#include "bookview/CPagoraAreaShowDlg.h"
#include "controls/CKwSysCtrlFace.h"

// The program's application object, as in the program a global; each test program defines it.
extern CPagoraApp theApp;

class CanvasFixture : public ::testing::Test {
 protected:
  // The application the book host with a new text book, and the popup parent.
  void OpenParent();
  // The scroll panel with canvas and page-turn window in the parent.
  void OpenPanel();
  void TearDown() override;

  std::vector<BookPage>& Content() { return theApp.doc.sections[SectionId::Content].arrPages; }

  // Skinned windows take the current face when they are constructed.
  struct FacesReady {
    FacesReady() { NS_KwWinCtrl::InitSkinFaces(); }
  } faces;
  CWnd parent;
  CKwScrollPanel panel;
  CPagoraAreaDlg canvas;
  CPagoraAreaShowDlg pageTurn;
};
