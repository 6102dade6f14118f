/*
 * Walks drive C: into a map from each path to a stamp, and compares two such maps to tell what
 * came, went or changed between them. Take works out the lower-case prefixes to leave out before
 * it collects, since Excluded reads them for the entries found. The later listing is asked for its
 * changes and is given the earlier one.
 */
#include "tests/e2e/DriveListing.h"

#include <algorithm>
#include <cwctype>

#include "tests/e2e/ProgramFolders.h"

namespace {

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t ch) { return static_cast<wchar_t>(std::towlower(ch)); });
  return text;
}

// The stamp is only compared for equality, so a new size or a new write time is enough to show a
// change.
std::wstring FileStamp(const WIN32_FIND_DATAW& found) {
  wchar_t stamp[64];
  swprintf(stamp, 64, L"%lu:%lu %08lx%08lx", found.nFileSizeHigh, found.nFileSizeLow,
           found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime);
  return stamp;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool AllDigits(const std::wstring& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; });
}

}  // namespace

DriveListing DriveListing::Take() {
  DriveListing listing;
  wchar_t temp[MAX_PATH] = L"";
  ::GetTempPathW(MAX_PATH, temp);
  wchar_t long_[MAX_PATH] = L"";
  // The temporary path may come in its short 8.3 form, while the search reports long names, which
  // the prefix would then never match. If the call fails, the path stays as it was.
  if (::GetLongPathNameW(temp, long_, MAX_PATH)) lstrcpynW(temp, long_, MAX_PATH);
  listing.scratchPrefix_ = Lower(std::wstring(temp) + L"pagora-test-");
  listing.instanceParent_ = Lower(ProgramDataFolder());
  listing.Collect(L"C:\\");
  return listing;
}

bool DriveListing::Excluded(const std::wstring& path, bool isFolder) const {
  const std::wstring lower = Lower(path);
  if (StartsWith(lower, scratchPrefix_)) return true;
  // Only the parent folder's own entry is dropped here; what else lies in it is still listed.
  if (lower == instanceParent_) return isFolder;
  // "<parent>\temp<n>" and everything below it.
  if (!StartsWith(lower, instanceParent_ + L"\\temp")) return false;
  // The 5 skips "\temp": for "<parent>\temp12\a.txt" the rest is "12\a.txt" and the number "12". A
  // plain file named "temp12" is listed.
  const std::wstring rest = lower.substr(instanceParent_.size() + 5);
  const std::wstring number = rest.substr(0, rest.find(L'\\'));
  return AllDigits(number) && (isFolder || rest.find(L'\\') != std::wstring::npos);
}

void DriveListing::Collect(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + name;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Skipping a folder here also keeps the walk from going into it.
    if (Excluded(path, isFolder)) continue;
    // A folder's own write time changes with what is created and deleted in it, which its
    // entries show already.
    entries_[path] = isFolder ? std::wstring() : FileStamp(found);
    // Links (Wine's drive C: links the user's shell folders) are listed, not followed.
    if (isFolder && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) Collect(path + L"\\");
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
}

std::vector<std::wstring> DriveListing::ChangesSince(const DriveListing& before) const {
  std::vector<std::wstring> changes;
  for (const auto& entry : entries_) {
    const auto old = before.entries_.find(entry.first);
    if (old == before.entries_.end())
      changes.push_back(L"+ " + entry.first);
    else if (old->second != entry.second)
      changes.push_back(L"* " + entry.first);
  }
  // Removals follow the additions and changes, each group in the order of its paths.
  for (const auto& entry : before.entries_)
    if (!entries_.count(entry.first)) changes.push_back(L"- " + entry.first);
  return changes;
}
