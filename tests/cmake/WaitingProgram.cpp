// A program that stays until its input ends: a Wine process a test looks at from outside.
#include <windows.h>

#include <cstdio>

int main() {
  printf("waiting for the end of the input\n");
  fflush(stdout);
  char buffer[256];
  DWORD nRead = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &nRead, nullptr) && nRead > 0) {
  }
  return 0;
}
