/*
 * Sets up a new book and a popup parent for the panel, so OpenParent must run before OpenPanel.
 */
#include "tests/author/CanvasFixture.h"

#include "book/NewBook.h"

void CanvasFixture::OpenParent() {
  SetBookHost(&theApp);
  NewBook(theApp.doc, BookType::Normal);
  parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr, nullptr);
}

void CanvasFixture::OpenPanel() {
  panel.Create(CRect(0, 0, 0, 0), &parent, &canvas, &pageTurn, 960, 640);
}

void CanvasFixture::TearDown() {
  parent.DestroyWindow();
  // Undoes the SetBookHost call in OpenParent.
  SetBookHost(nullptr);
}
