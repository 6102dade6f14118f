// What the end-to-end road put into a book of one type through the authoring program's windows,
// and where it saved and published it: the expectations the e-book is checked against.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct MadeBook {
  int nType = 0;
  std::wstring name;     // "TextBook" ...: the files are name + ".efx" and name + ".exe"
  std::wstring book;     // the saved book file
  std::wstring program;  // the published e-book
  // Text typed into the first text box of the cover's and the preface's page and of content
  // page 1, the page with the media; a music box has no content text (its pages have no text
  // boxes).
  std::wstring coverText, prefaceText, contentText;
  std::vector<std::wstring> catalogTitles;  // entry i links content page i
  std::wstring author, department, email;
  // Background colours of cover, preface, catalog, content and back cover.
  COLORREF sectionColours[5] = {};
  int nContentPages = 1;
  std::wstring music;                // background music's name; none for a music box
  std::vector<std::wstring> songs;   // a music box's song names
  std::vector<std::wstring> lyrics;  // lines of the last song's lyrics
  std::vector<COLORREF> pictures;    // colours of the pictures on content page 1 (album, story)
  std::vector<COLORREF> firstPagePictures;  // colours of the pictures on content page 0 (album)
  std::vector<BYTE> movie;           // the movie on content page 1 (Flash collection)
};

// The name a book of the type is saved and published under.
inline std::wstring BookTypeName(int nType) {
  static const wchar_t* const names[] = {L"TextBook", L"Album", L"PictureStory", L"FlashCollection",
                                         L"MusicBox"};
  return nType >= 0 && nType < 5 ? names[nType] : L"Book";
}
