// What a text box asks of the canvas from its key handler. Each of these may destroy the box that
// asked (another book, a new book, another page), so the box posts them and the canvas carries
// them out after the box's handler has returned.
#pragma once
#include <windows.h>

// wParam: a TextBoxRequest value.
constexpr UINT WM_TEXTBOX_REQUEST = WM_APP + 0x128;

enum TextBoxRequest : WPARAM {
  kBoxNewDocument = 1,   // Ctrl+N
  kBoxOpenDocument = 2,  // Ctrl+O
  kBoxSaveDocument = 3,  // Ctrl+S
  kBoxPreviousPage = 4,  // Page Up
  kBoxNextPage = 5,      // Page Down
};
