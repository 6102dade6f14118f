// Steps the end-to-end tests take through the authoring program's windows: a new book of a type,
// pictures loaded by double-click, answering file dialogs whatever their title, reading a
// published program's book resource and closing the program.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/PagoraDriver.h"

// A picture of one colour written with the system's encoder (mime "image/jpeg" or "image/png").
bool WritePicture(const std::wstring& path, const wchar_t* mime, int w, int h, COLORREF cr);

// A window below `parent` whose text starts with `prefix`, or null.
HWND ChildWithText(HWND parent, const std::wstring& prefix);

// The page canvas: the largest visible dialog inside the main window below the bars.
HWND FindCanvas(HWND main);

// A file dialog of the program whatever its title (some keep the system's title); "" when none
// came.
std::wstring FileDialogTitle(PagoraDriver& pagora);

// The new-book command and "新建文档" with the type's button (1000 + type) and OK.
void NewBookOfType(PagoraDriver& pagora, int typeButton);

// Double-clicks the canvas at a point given in fractions of its size and loads the picture.
void LoadPictureAt(PagoraDriver& pagora, double fx, double fy, const std::wstring& picture);

// Posts the caption message, answers its file dialog with the path and waits until the file is
// there and the status line is empty again.
void WriteThroughDialog(const PagoraDriver& pagora, UINT message, const wchar_t* title,
                        const std::wstring& path);

// The book resource (RT_RCDATA 129) of a published program; empty when it has none.
std::vector<BYTE> BookResource(const std::wstring& program);

// Closes the program, answering No when it asks to save, and expects a clean end.
void CloseProgram(PagoraDriver& pagora);
