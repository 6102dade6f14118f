// What both programs share about running side by side: the number of this instance, which names
// its temporary folder "Temp<n>\" under the common "\Pagora\" folder, and emptying that folder.
#pragma once
#include "platform/framework/Framework.h"

// The window property the authoring main window carries while it exists; instances count it.
constexpr wchar_t kInstanceWindowProperty[] = L"Pagora";

// 0 for the first running instance (the named semaphore "Pagora" did not exist yet: this process
// then keeps it); otherwise the number of top-level windows that carry the property "Pagora".
// The number is also claimed with a named mutex held for the life of the process: a number that
// a live process holds already is passed over for the next free one, so two instances never share
// a temporary folder, also when they start together before either main window exists.
int CountRunningInstances();

// Deletes every file that lies directly in the folder (spaces around the path are ignored);
// sub-folders and their contents stay. Failures of single deletions are ignored.
void DeleteFolderFiles(CString strFolder);
