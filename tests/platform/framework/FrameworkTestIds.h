// String ids of the framework tests' own string table.
#pragma once

#define IDS_TEST_GREETING 101
#define IDS_TEST_CHINESE 102
#define IDS_TEST_OTHER_BLOCK 130
// In the block of the ids above but without a string.
#define IDS_TEST_EMPTY_SLOT 104
// In no block of the table.
#define IDS_TEST_NO_BLOCK 5000
