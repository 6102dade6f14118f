// A UI string dictionary for the length of a test: written as a UTF-16 file with a byte-order
// mark and loaded; afterwards the program is back to having no dictionary.
#pragma once
#include <string>

class TestDictionary {
 public:
  // Lines of "key=text", separated by "\r\n".
  explicit TestDictionary(const std::wstring& lines);
  ~TestDictionary();
  TestDictionary(const TestDictionary&) = delete;
  TestDictionary& operator=(const TestDictionary&) = delete;

 private:
  std::wstring path_;
};
