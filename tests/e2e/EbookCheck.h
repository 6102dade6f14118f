// The checks of a published e-book against the record of what its book holds: the program is
// started under Wine and read through its windows, as a reader uses it, and after it has closed
// its traces on disk are looked for. The book may have been made in any way; only the record
// counts.
#pragma once
#include <map>
#include <string>

#include "tests/e2e/MadeBook.h"
#include "tests/e2e/ReaderDriver.h"

class EbookCheck {
 public:
  explicit EbookCheck(const MadeBook& book);

  // Every check below in one run of the program. Screenshots (with PAGORA_SAMPLES_DIR set) are
  // named "<name>-cover", "-author", "-playlist", "-catalog", "-content".
  void Run();

 private:
  void ExpectStarted();
  void ExpectSection(int section, const wchar_t* shot);
  void ExpectAuthorDialog();
  void ExpectPlaylist();
  // From the cover with the right-arrow hot key to the back cover, looking at every section on
  // the way; then one page back and on with the buttons.
  void WalkThroughBook();
  void ExpectContentPage(int nPage);
  void ExpectPictures();
  void ExpectMovie();
  void ExpectMusicBox();
  void ExpectTenPageButtons();
  // Presses the control and expects page `number` to stay.
  void ExpectUnmoved(int control, int number);
  void ExpectCatalogLinkTurns();
  void ExpectNothingLeft();

  // Turns with the control (a button or a tab; the right-arrow hot key when 0) and expects page
  // number `number`.
  void Turn(int control, int number);
  int LastPage() const { return book_.nContentPages + 3; }
  std::wstring ShotName(const wchar_t* what) const { return book_.name + L"-" + what; }

  const MadeBook& book_;
  ReaderDriver reader_;
  // Files of the temporary folders with their last write times, before the start.
  std::map<std::wstring, ULONGLONG> before_;
  std::wstring workFolder_;  // the reader's temporary folder, once found
};

// Runs every check of EbookCheck on the published e-book of the record.
void ExpectEbookShowsBook(const MadeBook& book);
