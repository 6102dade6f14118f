// The resource tree of a Windows program, as the PE/COFF format lays it out in the resource
// section: a directory of types, a directory of names per type, a directory of languages per
// name, then one data entry per language pointing at its bytes. Read from a program's section
// and laid out anew with one resource put in, whose data (a book of any size) follows the section
// bytes so that it can be written straight from a file.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class ResourceTree {
 public:
  // The bytes of `size` bytes at an RVA of the program, or nullptr when it does not hold them.
  typedef std::function<const BYTE*(DWORD dwRva, DWORD dwSize)> ProgramBytes;

  // Reads the tree from the start of the section (`nSize` bytes); the resources' data stay in
  // the program's bytes, which must outlive the tree. false when the tree is malformed: an
  // offset outside the section, data outside the program, or other than three levels.
  bool Read(const BYTE* pSection, size_t nSize, const ProgramBytes& programBytes);

  // Puts the resource (numbered type, numbered name, language) whose `cbData` bytes follow the
  // laid-out section; one with the same type, name and language is replaced.
  void PutTrailing(WORD wType, WORD wName, WORD wLanguage, DWORD cbData);

  // The section at RVA dwSectionRva: directories, data entries, names and the data held in
  // memory, padded so that the trailing resource's data starts right after these bytes.
  std::vector<BYTE> Layout(DWORD dwSectionRva) const;

 private:
  // A type or name: a number, or a name when strName is not empty. Named keys come first in a
  // directory, numbered ones after them in ascending order.
  struct Key {
    WORD wId = 0;
    std::wstring strName;
  };
  struct Language {
    Key key;  // the language
    DWORD dwCodePage = 0;
    const BYTE* pData = nullptr;
    DWORD cbData = 0;
    bool bTrailing = false;  // the data follows the section's bytes
  };
  struct Name {
    Key key;
    IMAGE_RESOURCE_DIRECTORY header = {};
    std::vector<Language> languages;
  };
  struct Type {
    Key key;
    IMAGE_RESOURCE_DIRECTORY header = {};
    std::vector<Name> names;
  };

  // Where each piece goes in the laid-out section.
  struct Placement;

  template <typename Node>
  static Node& FindOrInsert(std::vector<Node>& nodes, WORD wId);
  Placement Place() const;

  IMAGE_RESOURCE_DIRECTORY m_root = {};
  std::vector<Type> m_types;
};
