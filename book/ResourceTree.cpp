/*
 * Turns a program's resource section into a tree of types, names and languages, and the tree back
 * into section bytes. Read fills the tree, PutTrailing adds or replaces one resource whose data
 * the caller writes itself, and Layout writes everything else at the offsets Place assigns. Place
 * and Layout must walk the tree in the same order, because Layout finds its offsets with running
 * counters. Existing data is only pointed at, so the program's bytes have to stay in place until
 * Layout has run.
 */
#include "book/ResourceTree.h"

#include <cstring>
#include <map>

namespace {

// In an entry's name the bit marks the offset of a stored string instead of a number; in its
// offset it marks a subdirectory instead of a data entry.
constexpr DWORD kHighBit = 0x80000000u;
constexpr DWORD kDataAlignment = 8;

// One entry of a directory as stored: a name or number, and where its subdirectory or data
// entry lies in the section.
struct StoredEntry {
  DWORD dwName;
  DWORD dwOffset;
};

DWORD AlignUp(DWORD n, DWORD alignment) { return (n + alignment - 1) / alignment * alignment; }

// Reads the section with every access checked against its size. Offsets come from the file itself,
// so one that points outside gives false instead of a read past the end.
class SectionReader {
 public:
  SectionReader(const BYTE* pSection, size_t nSize) : m_pSection(pSection), m_nSize(nSize) {}

  bool Holds(size_t offset, size_t size) const {
    return offset <= m_nSize && size <= m_nSize - offset;
  }

  template <typename T>
  bool Get(size_t offset, T& value) const {
    if (!Holds(offset, sizeof(T))) return false;
    memcpy(&value, m_pSection + offset, sizeof(T));
    return true;
  }

  // A directory's header and its entries.
  bool Directory(DWORD dwOffset, IMAGE_RESOURCE_DIRECTORY& header,
                 std::vector<StoredEntry>& entries) const {
    if (!Get(dwOffset, header)) return false;
    // Two 16-bit counts add up to at most 131070 entries, so the byte size computed from them
    // cannot overflow.
    const size_t count = static_cast<size_t>(header.NumberOfNamedEntries) +
                         header.NumberOfIdEntries;
    const size_t first = dwOffset + sizeof(header);
    if (!Holds(first, count * sizeof(StoredEntry))) return false;
    entries.resize(count);
    memcpy(entries.data(), m_pSection + first, count * sizeof(StoredEntry));
    return true;
  }

  // A stored name: its length in characters, then the characters (not terminated).
  bool String(DWORD dwOffset, std::wstring& text) const {
    // The length counts characters, not bytes: a three-letter name takes 2 + 3 * 2 = 8 bytes.
    WORD wLength = 0;
    if (!Get(dwOffset, wLength) || !Holds(dwOffset + sizeof(WORD), wLength * sizeof(WCHAR)))
      return false;
    text.resize(wLength);
    memcpy(&text[0], m_pSection + dwOffset + sizeof(WORD), wLength * sizeof(WCHAR));
    return true;
  }

 private:
  const BYTE* m_pSection;
  size_t m_nSize;
};

}  // namespace

// Accepts exactly three levels; a data entry higher up or a directory below the languages is
// refused, so offsets that point back in a circle cannot cause endless reading. After false the
// tree may be partly filled and must not be used.
bool ResourceTree::Read(const BYTE* pSection, size_t nSize, const ProgramBytes& programBytes) {
  // Entries are copied as raw bytes into StoredEntry, which therefore has to match the platform's
  // record in size.
  static_assert(sizeof(StoredEntry) == sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY), "entry size");
  static_assert(sizeof(IMAGE_RESOURCE_DIRECTORY) == 16, "directory header size");
  static_assert(sizeof(IMAGE_RESOURCE_DATA_ENTRY) == 16, "data entry size");
  const SectionReader section(pSection, nSize);
  m_types.clear();
  // Level by level: each key names, and each offset points at, what the next level holds.
  const auto readKey = [&](const StoredEntry& entry, Key& key) {
    if (!(entry.dwName & kHighBit)) {
      // Numbers are kept in a WORD, so a larger one is refused rather than cut.
      if (entry.dwName > 0xFFFF) return false;
      key.wId = static_cast<WORD>(entry.dwName);
      return true;
    }
    // An empty name is refused because an empty strName is how a Key says that it is numbered.
    return section.String(entry.dwName & ~kHighBit, key.strName) && !key.strName.empty();
  };
  const auto isDirectory = [](const StoredEntry& entry) { return (entry.dwOffset & kHighBit) != 0; };

  std::vector<StoredEntry> types, names, languages;
  if (!section.Directory(0, m_root, types)) return false;
  for (const StoredEntry& typeEntry : types) {
    Type type;
    if (!isDirectory(typeEntry) || !readKey(typeEntry, type.key) ||
        !section.Directory(typeEntry.dwOffset & ~kHighBit, type.header, names))
      return false;
    for (const StoredEntry& nameEntry : names) {
      Name name;
      if (!isDirectory(nameEntry) || !readKey(nameEntry, name.key) ||
          !section.Directory(nameEntry.dwOffset & ~kHighBit, name.header, languages))
        return false;
      for (const StoredEntry& languageEntry : languages) {
        Language language;
        IMAGE_RESOURCE_DATA_ENTRY data;
        if (isDirectory(languageEntry) || !readKey(languageEntry, language.key) ||
            !section.Get(languageEntry.dwOffset, data))
          return false;
        language.dwCodePage = data.CodePage;
        language.cbData = data.Size;
        // Unlike the other offsets, this one is an RVA and may point into another section, so the
        // caller resolves it. A null answer fails the whole read instead of dropping the resource.
        language.pData = programBytes(data.OffsetToData, data.Size);
        if (!language.pData) return false;
        name.languages.push_back(language);
      }
      type.names.push_back(std::move(name));
    }
    m_types.push_back(std::move(type));
  }
  return true;
}

// Relies on the stored order, named entries first and then numbers ascending, and keeps it: 5 put
// among a name, 3 and 10 lands before 10. The reference holds only until the vector is next
// changed.
template <typename Node>
Node& ResourceTree::FindOrInsert(std::vector<Node>& nodes, WORD wId) {
  auto at = nodes.begin();
  while (at != nodes.end() && (!at->key.strName.empty() || at->key.wId < wId)) ++at;
  if (at == nodes.end() || !at->key.strName.empty() || at->key.wId != wId) {
    Node node;
    node.key.wId = wId;
    at = nodes.insert(at, node);
  }
  return *at;
}

// Resets each field because the language may already exist with data of its own. Place gives
// trailing entries one common offset, so the layout has room for a single one.
void ResourceTree::PutTrailing(WORD wType, WORD wName, WORD wLanguage, DWORD cbData) {
  Name& name = FindOrInsert(FindOrInsert(m_types, wType).names, wName);
  Language& language = FindOrInsert(name.languages, wLanguage);
  language.dwCodePage = 0;
  language.pData = nullptr;
  language.cbData = cbData;
  language.bTrailing = true;
}

// Offsets from the start of the section. The vectors are flat, so an entry is found by its running
// number across the whole tree.
struct ResourceTree::Placement {
  std::vector<DWORD> types;       // directory of each type's names
  std::vector<DWORD> names;       // directory of each name's languages, all types in order
  std::vector<DWORD> dataEntries; // each language's data entry, all names in order
  std::vector<DWORD> data;        // each language's data
  // Keyed by the address of the key in the tree, so a placement is valid only for that very tree,
  // unchanged. Equal names are stored separately.
  std::map<const Key*, DWORD> strings;
  DWORD dwEnd = 0;                // the section's bytes; the trailing data follows
};

// The directories level by level, the data entries, the names, then the data, each piece of
// data aligned; the trailing data after everything.
ResourceTree::Placement ResourceTree::Place() const {
  Placement at;
  const auto directorySize = [](size_t count) {
    return static_cast<DWORD>(sizeof(IMAGE_RESOURCE_DIRECTORY) + count * sizeof(StoredEntry));
  };
  // The root directory lies at offset 0. With three types it takes 16 + 3 * 8 = 40 bytes, and the
  // first type's directory starts at 40.
  at.dwEnd = directorySize(m_types.size());
  for (const Type& type : m_types) {
    at.types.push_back(at.dwEnd);
    at.dwEnd += directorySize(type.names.size());
  }
  for (const Type& type : m_types)
    for (const Name& name : type.names) {
      at.names.push_back(at.dwEnd);
      at.dwEnd += directorySize(name.languages.size());
    }
  for (const Type& type : m_types)
    for (const Name& name : type.names)
      for (size_t i = 0; i < name.languages.size(); ++i) {
        at.dataEntries.push_back(at.dwEnd);
        at.dwEnd += sizeof(IMAGE_RESOURCE_DATA_ENTRY);
      }
  const auto placeString = [&](const Key& key) {
    if (key.strName.empty()) return;
    at.strings[&key] = at.dwEnd;
    at.dwEnd += static_cast<DWORD>(sizeof(WORD) + key.strName.size() * sizeof(WCHAR));
  };
  for (const Type& type : m_types) {
    placeString(type.key);
    for (const Name& name : type.names) placeString(name.key);
  }
  for (const Type& type : m_types)
    for (const Name& name : type.names)
      for (const Language& language : name.languages) {
        at.dwEnd = AlignUp(at.dwEnd, kDataAlignment);
        at.data.push_back(at.dwEnd);
        // Trailing data takes no space here; the offset just recorded for it is replaced below.
        if (!language.bTrailing) at.dwEnd += language.cbData;
      }
  // An end of 0x1234 becomes 0x1238. Layout returns that many bytes, and the trailing data follows
  // directly, already aligned.
  at.dwEnd = AlignUp(at.dwEnd, kDataAlignment);
  size_t i = 0;
  for (const Type& type : m_types)
    for (const Name& name : type.names)
      for (const Language& language : name.languages) {
        if (language.bTrailing) at.data[i] = at.dwEnd;
        ++i;
      }
  return at;
}

// The buffer starts zeroed, so alignment gaps need no writing. The section's RVA is needed because
// data entries hold RVAs while directory offsets count from the section's start.
std::vector<BYTE> ResourceTree::Layout(DWORD dwSectionRva) const {
  const Placement at = Place();
  std::vector<BYTE> bytes(at.dwEnd);
  const auto put = [&](size_t offset, const void* pData, size_t size) {
    // Skips empty pieces, whose pointer may be null or whose place may be the very end of the
    // buffer.
    if (size) memcpy(bytes.data() + offset, pData, size);
  };
  // A directory: its header with the counts, then its entries as (key, offset) pairs.
  const auto putDirectory = [&](DWORD dwOffset, IMAGE_RESOURCE_DIRECTORY header,
                                const std::vector<std::pair<const Key*, DWORD>>& entries) {
    // Recounted from the entries, since PutTrailing may have added one; the header's other fields
    // stay as read.
    header.NumberOfNamedEntries = 0;
    header.NumberOfIdEntries = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      const Key& key = *entries[i].first;
      ++(key.strName.empty() ? header.NumberOfIdEntries : header.NumberOfNamedEntries);
      const StoredEntry stored = {key.strName.empty() ? key.wId : at.strings.at(&key) | kHighBit,
                                  entries[i].second};
      put(dwOffset + sizeof(header) + i * sizeof(stored), &stored, sizeof(stored));
    }
    put(dwOffset, &header, sizeof(header));
  };

  std::vector<std::pair<const Key*, DWORD>> entries;
  for (size_t t = 0; t < m_types.size(); ++t)
    entries.emplace_back(&m_types[t].key, at.types[t] | kHighBit);
  putDirectory(0, m_root, entries);
  // Both counters run on across types, matching the flat vectors of Placement.
  size_t n = 0, l = 0;
  for (size_t t = 0; t < m_types.size(); ++t) {
    entries.clear();
    for (const Name& name : m_types[t].names) entries.emplace_back(&name.key, at.names[n++] | kHighBit);
    putDirectory(at.types[t], m_types[t].header, entries);
  }
  // Starts over, because the loop below walks the same names again, this time to write their own
  // directories.
  n = 0;
  for (const Type& type : m_types)
    for (const Name& name : type.names) {
      entries.clear();
      for (const Language& language : name.languages) {
        // No high bit here: a language leads to a data entry, not to another directory.
        entries.emplace_back(&language.key, at.dataEntries[l]);
        // With the section at 0x5000 and data at offset 0x238, the entry holds 0x5238. A trailing
        // resource gets its full size too, although its bytes are not in this buffer.
        const IMAGE_RESOURCE_DATA_ENTRY data = {dwSectionRva + at.data[l], language.cbData,
                                                language.dwCodePage, 0};
        put(at.dataEntries[l], &data, sizeof(data));
        if (!language.bTrailing) put(at.data[l], language.pData, language.cbData);
        ++l;
      }
      putDirectory(at.names[n++], name.header, entries);
    }
  for (const auto& string : at.strings) {
    // Characters follow the length without a terminator, the form SectionReader::String reads.
    const WORD wLength = static_cast<WORD>(string.first->strName.size());
    put(string.second, &wLength, sizeof(wLength));
    put(string.second + sizeof(WORD), string.first->strName.data(), wLength * sizeof(WCHAR));
  }
  return bytes;
}
