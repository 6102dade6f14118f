// The main window of the program being built, with its tabs, scroll panel, canvas and page-turn
// window, for the sources both programs share.
#pragma once
#include "author/ProgramTypes.h"
#ifdef PAGORA_READER_BUILD
#include "reader/CPagoraReaderApp.h"
#include "reader/CPagoraReaderDlg.h"
#else
#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"
#endif
