// A program whose one thread spends its time in the system's drawing code, which allocates and
// frees as it goes, until it is ended: whoever stops the program finds it in the middle of that.
#include <windows.h>

int main() {
  for (;;) {
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 64, 64);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
}
