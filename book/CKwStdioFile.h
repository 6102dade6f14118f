// The book model's file class: the book-file writer and reader, and the canvas's text import,
// open their files through it. It adds nothing to CFile; it exists so those callers share one
// named type.
#pragma once
#include "platform/framework/Framework.h"

class CKwStdioFile : public CFile {
 public:
  using CFile::CFile;
};
