// The page canvas: the child window of the scroll panel on which one page of one section is shown
// and edited. It paints the page itself and puts the page's editable parts on it as child windows
// built from the shown BookPage; their contents flow back into the book (FlushPage) before another
// page is shown and before the book is saved or published. Every page change goes through
// ShowPage. It also carries out the main window's document commands.
#pragma once
#include <vector>

#include "author/SKwPageChild.h"
#include "book/BookDocument.h"
#include "controls/CKwChildDialog.h"

class CPagoraAreaDlg : public NS_KwWinCtrl::CKwChildDialog {
 public:
  CPagoraAreaDlg();
  ~CPagoraAreaDlg() override;

  // Flushes the shown page, then builds and paints page `index` of `section`. An index that names
  // no page leaves the old children destroyed and the shown position unchanged.
  void ShowPage(int nSection, int nIndex);
  // Writes the children back into the shown page; only while the book is marked modified.
  void FlushPage();
  // A content page after the shown one (appended after the last), then shown.
  void AddPage();
  // Deletes the shown content page unless it is the last one left; the page before it (or the
  // one taking its place) is shown.
  void DeletePage();

  // Only the box with this child id stays active (a text box calls it when first clicked).
  void SetActiveTextBox(int nId);

  // Paints the shown page of the section on the target through a memory bitmap.
  void PaintBook(CDC* pTarget, int nSection);

  // The close, open and new commands' question: TRUE when the caller may go on (the book was not
  // modified, the user said no, or the save the user asked for has finished).
  BOOL QuerySaveChanges();
  void OpenDocument();
  int SaveDocument();
  int SaveDocumentAs();
  int PublishDocument();
  // The book's author information, edited in a modal dialog.
  void EditAuthorInfo();


  int m_nSection = 0;
  int m_nPage = 0;
  std::vector<SKwPageChild> m_arrTextBoxes;
  int m_nTextBoxCount = 0;
  std::vector<SKwPageChild> m_arrLinks;
  std::vector<SKwPageChild> m_arrFlash;
  int m_nFlashCount = 0;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnTextBoxRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The page at that position of the book, or null when there is none.
  BookPage* PageAt(int nSection, int nIndex) const;
  // ShowPage's work after the flush: destroy the old children, build and paint the new page.
  void RebuildPage(int nSection, int nIndex);
  void DestroyPageChildren();
  // One text box per text rectangle of the page, ids 3124 + n.
  void BuildTextBoxes(const BookPage& page, int nSection, int nIndex);
  // The boxes' characters back into the page, when the counts agree.
  void FlushTextBoxes(BookPage& page);
  // The first box of a new page: active, with the focus and the caret at its end.
  void ActivateFirstTextBox();
  int SaveWithFlag(int bSaveAs);
};
