// The framework core for code that has no windows of its own (the book model, media, text
// files): strings, collections, exceptions, files, the application and thread objects, worker
// threads, message boxes and the file dialogs. Nothing here includes a window class.
#pragma once
#include <windows.h>

#include "platform/framework/AfxMessageBox.h"
#include "platform/framework/AfxModule.h"
#include "platform/framework/AfxThread.h"
#include "platform/framework/CFile.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CStdioFile.h"
#include "platform/framework/CString.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWinThread.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Exceptions.h"
