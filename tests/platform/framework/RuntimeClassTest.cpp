// Run-time class records, also of classes inside a namespace, as the control library's are.
#include <gtest/gtest.h>

#include <memory>

#include "platform/framework/CObject.h"

namespace NS_RuntimeTest {

class CShape : public CObject {
  DECLARE_DYNCREATE(CShape)
};
IMPLEMENT_DYNCREATE(CShape, CObject)

class CSquare : public CShape {
  DECLARE_DYNAMIC(CSquare)
};
IMPLEMENT_DYNAMIC(CSquare, CShape)

}  // namespace NS_RuntimeTest

namespace NS_OtherTest {

// Derived across namespaces, its record made outside any namespace block.
class CBox : public NS_RuntimeTest::CSquare {
  DECLARE_DYNCREATE(CBox)
};

}  // namespace NS_OtherTest

IMPLEMENT_DYNCREATE(NS_OtherTest::CBox, NS_RuntimeTest::CSquare)

namespace {

TEST(RuntimeClassTest, ClassesInNamespacesAreNamedCreatedAndRelated) {
  const CRuntimeClass* shape = RUNTIME_CLASS(NS_RuntimeTest::CShape);
  const CRuntimeClass* square = RUNTIME_CLASS(NS_RuntimeTest::CSquare);
  const CRuntimeClass* box = RUNTIME_CLASS(NS_OtherTest::CBox);
  EXPECT_STREQ("CShape", shape->m_lpszClassName);
  EXPECT_STREQ("CSquare", square->m_lpszClassName);
  EXPECT_EQ(shape, square->m_pBaseClass);
  EXPECT_EQ(square, box->m_pBaseClass);
  EXPECT_EQ(RUNTIME_CLASS(CObject), shape->m_pBaseClass);

  std::unique_ptr<CObject> made(box->CreateObject());
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(box, made->GetRuntimeClass());
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(NS_RuntimeTest::CShape)));
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_EQ(nullptr, square->CreateObject());  // not dynamically creatable

  NS_RuntimeTest::CShape plain;
  EXPECT_FALSE(plain.IsKindOf(square));
}

}  // namespace
