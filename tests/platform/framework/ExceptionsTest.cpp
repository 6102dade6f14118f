/*
 * Checks who frees a framework exception and which class a throw helper throws. Exceptions travel
 * as pointers, so handlers catch a pointer and call Delete; a counter raised in a destructor shows
 * when an object really went.
 */
#include <gtest/gtest.h>

#include "platform/framework/Framework.h"

namespace {

int g_destroyed = 0;

class CountedException : public CException {
public:
  ~CountedException() override { ++g_destroyed; }
};

TEST(CExceptionTest, DeleteFreesThrownExceptionsAndSparesStackOnes) {
  g_destroyed = 0;
  try {
    throw new CountedException;
  } catch (CException* e) {
    e->Delete();
  }
  EXPECT_EQ(1, g_destroyed);
  {
    CountedException onStack;
    // Must leave the object alone: its destructor runs at the closing brace and takes the count
    // from 1 to 2.
    onStack.Delete();
    EXPECT_EQ(1, g_destroyed);
  }
  EXPECT_EQ(2, g_destroyed);
}

TEST(CExceptionTest, ThrowHelpersThrowTheirClassAsPointer) {
  EXPECT_THROW(AfxThrowInvalidArgException(), CInvalidArgException*);
  EXPECT_THROW(AfxThrowResourceException(), CResourceException*);
  EXPECT_THROW(AfxThrowMemoryException(), CMemoryException*);
  try {
    CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, L"C:\\a.efx");
  } catch (CFileException* e) {
    EXPECT_EQ(CFileException::sharingViolation, e->m_cause);
    EXPECT_EQ(ERROR_SHARING_VIOLATION, e->m_lOsError);
    EXPECT_STREQ(L"C:\\a.efx", e->m_strFileName);
    e->Delete();
  }
}

}  // namespace
