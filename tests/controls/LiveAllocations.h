// The number of blocks the program got from operator new and has not given back, so a test can
// see that what a window made was deleted again with it. Linking LiveAllocations.cpp replaces the
// program's global operator new and delete.
#pragma once

long LiveAllocations();
