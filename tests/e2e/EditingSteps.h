// Steps the end-to-end tests take through the authoring program's windows: a new book of a type,
// sections and pages shown, dialogs filled by typing, section colours chosen, pictures loaded by
// double-click, answering file dialogs whatever their title, reading a published program's book
// resource and closing the program.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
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
std::wstring FileDialogTitle(ProgramDriver& program);

// Answers the next file dialog, whatever its title, with the path.
void ChooseFile(ProgramDriver& program, const std::wstring& path);

// In the next file dialog, whatever its title: moves to the folder, where it must list one file,
// selects that file in its list, as a click on it does, and presses Open; `dialog` is the file
// dialog.
void PickListedFile(ProgramDriver& program, const std::wstring& folder, HWND& dialog);

// The new-book command and "新建文档" with the type's button (1000 + type) and OK.
void NewBookOfType(PagoraDriver& pagora, int typeButton);

// Shows a section through its tab (1011 cover, 1012 preface, 1016 catalog, 1014 content, 1013
// back cover) and waits until the page shown before is gone.
void ShowSection(PagoraDriver& pagora, int tab);

// Adds a content page through the toolbar (182) and waits until the new page shows its first
// text box.
void AddContentPage(PagoraDriver& pagora);

// Types each text into its field of the dialog with this title (replacing what the field held),
// presses OK and waits until the dialog is gone.
bool FillAndConfirm(PagoraDriver& pagora, const wchar_t* title,
                    std::initializer_list<std::pair<int, std::wstring>> fields);

// The toolbar's background command (199) for the section shown, whose dialog has this title
// ("封面背景" ...): the colour chosen where the dialog offers a choice, the palette's cell
// (0-79) clicked, OK.
void ChooseSectionColour(PagoraDriver& pagora, const wchar_t* title, int cell);

// Double-clicks the canvas at a point given in fractions of its size and loads the picture.
void LoadPictureAt(PagoraDriver& pagora, double fx, double fy, const std::wstring& picture);

// Posts the caption message, answers its file dialog with the path and waits until the file is
// there and the status line is empty again.
void WriteThroughDialog(const PagoraDriver& pagora, UINT message, const wchar_t* title,
                        const std::wstring& path);

// The book resource of a published program (RT_RCDATA 129 in language 1033, English US); empty
// when it has none.
std::vector<BYTE> BookResource(const std::wstring& program);

// Closes the program, answering No when it asks to save, and expects a clean end.
void CloseProgram(PagoraDriver& pagora);
