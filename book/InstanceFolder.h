// The per-instance temporary folder that both programs keep their media working copies in:
// which number a starting instance takes, and emptying the folder when it ends.
#pragma once
#include "platform/framework/Framework.h"

// The name of the semaphore that marks a running instance of either program, and of the window
// property the authoring main window carries.
constexpr wchar_t kInstanceMarkName[] = L"Pagora";

// The number of the instance's temporary folder "Temp<n>\": 0 for the first running instance of
// either program; otherwise the number of top-level windows carrying the property "Pagora" (the
// authoring main windows), advanced past every number a live instance already holds
// (ClaimInstanceNumber), so two running instances never share a folder. The first instance keeps
// the semaphore open for the life of the process.
int CountRunningInstances();

// Top-level windows that carry the property "Pagora".
int CountMarkedWindows();

// The first number from nFirst on that no live process holds, claimed for the rest of this
// process's life (a named mutex per number, left open; the system frees it when the process ends).
int ClaimInstanceNumber(int nFirst);

// Deletes every file directly inside the folder (spaces around the path are ignored, a trailing
// backslash is optional); sub-folders and what they hold stay, and so does the folder. Single
// failures are passed over. An empty path deletes nothing.
void DeleteFolderFiles(CString strFolder);

// Empties the folders "Temp<n>\" in the root (trailing backslash optional) whose number no live
// process holds, and the folder of this process's own number, which it holds but has put nothing
// in yet: what instances that ended without emptying their folders (ended from outside, or
// crashed) left there, their private book copies above all. A start calls it once it holds its
// number.
void DeleteLeftoversOfEndedInstances(const CString& strRoot, int nOwnNumber);
