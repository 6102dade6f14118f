// The page canvas: the child window of the scroll panel on which one page of one section is shown
// and edited. It paints the page itself and puts the page's editable parts on it as child windows
// built from the shown BookPage; their contents flow back into the book (FlushPage) before another
// page is shown and before the book is saved or published. Every page change goes through
// ShowPage. It also carries out the main window's document commands.
#pragma once
#include <functional>
#include <vector>

#include "author/CKwImageProcess.h"
#include "book/BookDocument.h"
#include "bookview/CKwAudioEditDlg.h"
#include "bookview/SKwPageChild.h"
#include "controls/CKwChildDialog.h"

class CKwPageFootWnd;
class CKwTextEditWnd;

class CPagoraAreaDlg : public NS_KwWinCtrl::CKwChildDialog {
 public:
  CPagoraAreaDlg();
  ~CPagoraAreaDlg() override;

  // Flushes the shown page, then builds and paints page `index` of `section`. A position that
  // names no page changes nothing: the shown page stays with its children.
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
  // The links of a catalog page, one per catalog line; DestroyLinks removes them.
  void RenderCatalogPage(const BookPage& page);
  void DestroyLinks();

  // Paints the shown page of the section on the target through a memory bitmap, without the
  // text of the boxes: the page-turn window draws each page's own text over it.
  void PaintBook(CDC* pTarget, int nSection);

  // The close, open and new commands' question, asked once a running save or publish has ended:
  // TRUE when the caller may go on (the book was not modified, the user said no, or the save the
  // user asked for, of what the canvas shows, has finished).
  BOOL QuerySaveChanges();
  // A new book of the type the book type dialog gives; a cancelled question or dialog keeps the
  // book.
  void NewDocument();
  void OpenDocument();
  int SaveDocument();
  int SaveDocumentAs();
  int PublishDocument();
  // Pictures into the shown content page's image elements: mode 1 the first element, mode 2 the
  // second, mode 0 every file on the shown and new pages as the book type lays them out. Files
  // that do not load are named with why in one message, and take no element or page.
  void InsertImages(int nMode, const CStringArray& arrFiles);
  // A movie into the shown content page's first Flash element; one whose bytes cannot be taken
  // in is named with why and leaves the element as it was.
  void InsertFlash(const CString& strPath);
  // The book's author information, edited in a modal dialog.
  void EditAuthorInfo();
  // A text file into the shown page's two text boxes (only the right one when it is active), then
  // into new pages while text is left; one that cannot be read is named with why.
  void ImportTextFile(const CString& strPath);
  // The first line of the shown page's first text box, at most 51 characters.
  CString GetFirstLineText() const;
  // The toolbar's format and clipboard tools on the active text box, which gets the focus back;
  // the main window becomes the active window.
  void FocusActiveTextBox();
  void ApplyFont(int nFont);
  void ApplyEffect(int nEffect);
  void ApplyTextColor(int nColor);
  void ApplyOutlineColor(int nColor);
  void ApplyCentred(BOOL bCentred);
  void CutText();
  void CopyText();
  void PasteText();


  int m_nSection = 0;
  int m_nPage = 0;
  std::vector<SKwPageChild> m_arrTextBoxes;
  int m_nTextBoxCount = 0;
  std::vector<CKwImageProcess> m_arrImages;
  std::vector<SKwPageChild> m_arrLinks;
  std::vector<SKwPageChild> m_arrFlash;
  int m_nFlashCount = 0;
  CKwPageFootWnd* m_pFootLeft = nullptr;
  CKwPageFootWnd* m_pFootRight = nullptr;
  CKwAudioEditDlg m_dlgMusicBox;  // shown over a music-box book's content pages

  // Puts the music-box panel over the page's text area, animating.
  void ShowMusicBoxPanel();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnTextBoxRequest(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg LRESULT OnLinkShowPage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The page at that position of the book, or null when there is none.
  BookPage* PageAt(int nSection, int nIndex) const;
  // ShowPage's work after the flush: destroy the old children, build and paint the new page.
  void RebuildPage(int nSection, int nIndex);
  void DestroyPageChildren();
  // The page as the canvas shows it: PaintBook's page with the characters of its boxes; only
  // inside `hShown` (client coordinates) when one is given.
  void PaintCanvas(CDC* pTarget, int nSection, HRGN hShown = nullptr);
  void PaintPage(CDC* pTarget, int nSection, bool bWithBoxText, HRGN hShown = nullptr);
  // One text box per text rectangle of the page, ids 3124 + n.
  void BuildTextBoxes(const BookPage& page, int nSection, int nIndex);
  // The boxes' characters back into the page, when the counts agree.
  void FlushTextBoxes(BookPage& page);
  // The first box of a new page: active, with the focus and the caret at its end.
  void ActivateFirstTextBox();
  void BuildPageChildren(const BookPage& page, int nSection, int nIndex);
  void BuildImageElements(const BookPage& page);
  void DestroyImageElements();
  void FlushImages(BookPage& page);
  void CreateFlashWindows(const BookPage& page);
  void DestroyFlashWindows();
  void CreateFooters(int nIndex);
  void DestroyFooters();
  int SaveWithFlag(int bSaveAs);
  // The message box naming a book file that did not open and why (nRead as LoadBook gave it).
  void ReportUnopenedBook(const CString& strPath, int nRead);
  // The main window's caption names the book's file.
  void ShowBookTitle();
  // A picture into image element j of the shown page and, when asked, into the page's image j;
  // nothing for an element the page lacks.
  void SetImageElementPicture(size_t j, const CRasterImage& picture, bool bCopyToPage);
  bool IsMusicBox() const;
  // Content page 0's song text from the music-box panel.
  void SaveSongList();
  // The canvas's window takes keys and clicks: no modal window of the program is up over it.
  bool WindowTakesInput() const;
  // Makes the main window the active window, unless a modal window of the program is up.
  void ActivateMainWindow();
  // The work on the active text box, if there is one, which then has the focus (unless a modal
  // window of the program is up).
  void ForwardToActiveBox(const std::function<void(CKwTextEditWnd&)>& work);
};
