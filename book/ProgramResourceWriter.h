// Puts one resource into a Windows program by writing the program anew, as the PE/COFF format
// documents its layout: the resource section is rebuilt with the resource in it, the sections
// behind it move up, and the resource's data goes straight from a file into the program. The
// resource table is the one BeginUpdateResourceW, UpdateResourceW and EndUpdateResourceW leave;
// but those hold the data in memory, and under Wine they take many times as long as moving the
// bytes. A program whose layout does not allow this is left to them.
#pragma once
#include "platform/framework/Framework.h"
#include "book/ResourceTree.h"

#include <functional>
#include <vector>

class ProgramResourceWriter {
 public:
  // Reads the program whole (a reader program is a megabyte or two). FALSE when it does not open
  // or its resources cannot be rebuilt this way: no resource section, a section behind it that
  // the program uses while it runs (only base relocations and debugging information may follow),
  // a signature, or a malformed resource tree.
  BOOL Load(LPCWSTR pszProgram);

  // Writes the program loaded to the path (the same one is fine) with the resource (numbered
  // type, numbered name, language) holding the first `cbData` bytes of `data`, replacing one with
  // the same type, name and language. FALSE when the data runs short or the file cannot be
  // written; the file at the path is then incomplete. Throws nothing.
  BOOL Save(LPCWSTR pszPath, WORD wType, WORD wName, WORD wLanguage, CFile& data,
            DWORD cbData) const;
  // The same with the resource's `cbData` bytes written by `writeData` into the program at its
  // position, each once and in order (it may throw the file's exceptions). FALSE as above, and
  // when `writeData` returns FALSE or writes another number of bytes.
  BOOL Save(LPCWSTR pszPath, WORD wType, WORD wName, WORD wLanguage, DWORD cbData,
            const std::function<BOOL(CFile&)>& writeData) const;

 private:
  bool ReadHeaders();
  bool ReadLayout();
  // The `dwSize` bytes at an RVA, or nullptr when the file does not hold them.
  const BYTE* ProgramBytes(DWORD dwRva, DWORD dwSize) const;
  IMAGE_SECTION_HEADER Section(size_t i) const;
  size_t SectionOffset(size_t i) const;
  IMAGE_DATA_DIRECTORY Directory(DWORD dwIndex) const;
  size_t DirectoryOffset(DWORD dwIndex) const;
  bool NewHeaders(ULONGLONG nSectionSize, std::vector<BYTE>& headers) const;

  std::vector<BYTE> m_file;
  size_t m_nOptionalHeader = 0;      // file offsets of the optional header,
  size_t m_nSymbolTablePointer = 0;  // of the COFF header's PointerToSymbolTable,
  size_t m_nDataDirectories = 0;     // of the data directories
  size_t m_nSectionTable = 0;        // and of the section table
  DWORD m_dwDirectoryCount = 0;
  size_t m_nSectionCount = 0;
  size_t m_nResourceSection = 0;     // index of the resource section
  DWORD m_dwSectionAlignment = 0;
  DWORD m_dwFileAlignment = 0;
  ResourceTree m_tree;
};
