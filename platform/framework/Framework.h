// The framework core for code that has no windows of its own (the book model, media, text
// files): strings, collections, exceptions and files. Nothing here includes a window class.
#pragma once
#include <windows.h>

#include "platform/framework/AfxModule.h"
#include "platform/framework/CFile.h"
#include "platform/framework/CStdioFile.h"
#include "platform/framework/CString.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Exceptions.h"
