// A published e-book started and driven from outside, as a reader uses it: how long it takes to
// show its book's cover, how long a turn of ten pages takes, how much memory it holds.
#pragma once
#include "tests/e2e/ProgramDriver.h"

#include <string>

class EbookSession : public ProgramDriver {
 public:
  explicit EbookSession(const std::wstring& program);
  // Closes the e-book as a user does; ends it when it does not close within seconds.
  ~EbookSession();

  // Starts the e-book and waits until its loader's status text has emptied: the book is read and
  // its cover shown. Seconds from the start; negative when that did not come within the bound.
  double StartToCover();
  // Presses the button of the next ten pages and waits until the e-book's thread has handled it
  // (the page is turned to, its pictures decoded, the turn played). Seconds; negative when the
  // button is not there or the e-book did not answer.
  double TurnTenPages() const;
  // The e-book's peak working set so far in MB; negative when it cannot be read.
  double PeakWorkingSetMb();
};
