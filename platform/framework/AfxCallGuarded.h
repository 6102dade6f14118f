// The one guard of every function the system calls outside the framework's window procedure:
// hook procedures, subclass and class procedures, import-hook replacements, compare functions
// handed to a sort, thread procedures and COM methods. A C++ exception must never unwind through
// a system frame (the system's code has no unwind information for it, and on the shipped build
// the program would end on the spot), so such a function runs its body here.
#pragma once
#include <utility>

#include "platform/framework/Exceptions.h"

// Returns body(). When it throws, the exception ends here (a framework exception is deleted) and
// onException() is returned instead; onException runs only then, so it may also undo or report.
template <class Body, class OnException>
auto AfxCallGuarded(Body&& body, OnException&& onException) noexcept -> decltype(body()) {
  try {
    return std::forward<Body>(body)();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return std::forward<OnException>(onException)();
}

// The same for a body that returns nothing.
template <class Body>
void AfxCallGuarded(Body&& body) noexcept {
  AfxCallGuarded(std::forward<Body>(body), [] {});
}
