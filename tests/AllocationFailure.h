// Memory running short, on demand: linking AllocationFailure.cpp replaces the program's global
// operator new and delete. Once armed, the n-th allocation from then on, on any thread, fails as
// a full heap would (std::bad_alloc; the nothrow forms give nullptr); every other is served.
#pragma once

// Arms the failure of the n-th allocation from now (n >= 1); 0 disarms.
void FailNthAllocation(long nNth);

// Disarms; whether the armed allocation was reached and failed.
bool StopFailingAllocations();
