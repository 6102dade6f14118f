// The resource ids of the program being built: the windows both programs share are compiled once
// into each, and each program numbers their templates and controls its own way.
#pragma once
#ifdef PAGORA_READER_BUILD
#include "resources/reader/resource.h"
#else
#include "resources/author/resource.h"
#endif
