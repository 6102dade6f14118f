// A program whose one thread spends its time in the system's drawing code, which allocates and
// frees as it goes, until it is ended: whoever stops the program finds it in the middle of that.
// With the argument "wait" the thread instead waits, for good, on an event nobody sets.
#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "wait") == 0)
    return static_cast<int>(::WaitForSingleObject(::CreateEventW(nullptr, TRUE, FALSE, nullptr), INFINITE));
  for (;;) {
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 64, 64);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
}
