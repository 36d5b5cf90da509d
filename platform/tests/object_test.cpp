/*
 * Builds a small class tree, CShape with CCircle and CLine below it and CArc below CCircle, each
 * class declared with the macro form whose behaviour it probes, and checks type tests, casts,
 * creation and lookup by name against it. A second part drives the life of an exception: its text,
 * the replaceable reporter that ReportError goes through, and whether Delete frees the object. The
 * reporter is process-wide state, so the test that installs it also removes it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "afx.h"

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
};
class CArc : public CCircle {
  DECLARE_SERIAL(CArc)
 public:
  int m_nSweep = 90;
};
class CLine : public CShape {
  DECLARE_SERIAL(CLine)
};

IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_SERIAL(CArc, CCircle, 1)
IMPLEMENT_SERIAL(CLine, CShape, 2)

TEST(RuntimeClass, KindOfFollowsTheClassTree) {
  CArc arc;
  CCircle circle;
  CLine line;
  EXPECT_TRUE(arc.IsKindOf(RUNTIME_CLASS(CArc)));
  EXPECT_TRUE(arc.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_TRUE(arc.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(arc.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CArc)));
  EXPECT_FALSE(line.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_FALSE(line.IsKindOf(nullptr));

  CObject* p = &arc;
  EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CArc");
  EXPECT_EQ(p->GetRuntimeClass()->m_wSchema, 1u);
  // A class without serial support carries the schema 0xFFFF. IsSerializable tells the forms apart
  // by it, so CCircle fails there and CArc, with schema 1, passes.
  EXPECT_EQ(RUNTIME_CLASS(CShape)->m_wSchema, 0xFFFFu);
  EXPECT_FALSE(circle.IsSerializable());
  EXPECT_TRUE(arc.IsSerializable());
  EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, p), static_cast<CCircle*>(&arc));
  // CArc and CLine share only the base CShape, so the checked cast yields null rather than a wrong
  // pointer.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CLine, p), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CLine, static_cast<CObject*>(nullptr)), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(CArc, p)->m_nSweep, 90);

  // The static record of each declaration form, as the virtual one gives it.
  EXPECT_EQ(CShape::GetThisClass(), RUNTIME_CLASS(CShape));
  EXPECT_EQ(CCircle::GetThisClass(), RUNTIME_CLASS(CCircle));
  EXPECT_EQ(CArc::GetThisClass(), p->GetRuntimeClass());
  EXPECT_EQ(CObject::GetThisClass(), RUNTIME_CLASS(CObject));
  EXPECT_TRUE(arc.IsKindOf(CCircle::GetThisClass()));
}

TEST(RuntimeClass, CreationByClassAndByName) {
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);  // dynamic only: no creation
  // The caller owns what CreateObject returns, hence the unique_ptr.
  std::unique_ptr<CObject> circle(RUNTIME_CLASS(CCircle)->CreateObject());
  ASSERT_TRUE(circle);
  EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(CCircle)));

  EXPECT_EQ(CRuntimeClass::FromName("CArc"), RUNTIME_CLASS(CArc));
  EXPECT_EQ(CRuntimeClass::FromName(L"CLine"), RUNTIME_CLASS(CLine));
  // Only serialisable classes are registered by name.
  EXPECT_EQ(CRuntimeClass::FromName("CCircle"), nullptr);
  // Unlike the section names of a profile file, class names are matched with their case.
  EXPECT_EQ(CRuntimeClass::FromName("carc"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(static_cast<LPCSTR>(nullptr)), nullptr);
  std::unique_ptr<CObject> arc(CRuntimeClass::CreateObject(L"CArc"));
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->GetRuntimeClass(), RUNTIME_CLASS(CArc));
  EXPECT_EQ(CRuntimeClass::CreateObject("CNothing"), nullptr);
}

class CTestException : public CException {
 public:
  explicit CTestException(bool* pDeleted) : m_pDeleted(pDeleted) {}
  ~CTestException() override { *m_pDeleted = true; }
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const override {
    if (pnHelpContext) *pnHelpContext = 0;
    // wcsncpy writes no terminator when the text fills the buffer, so the last element is set by
    // hand. With nMaxError 8 the result is "disk fu" and a NUL at index 7.
    wcsncpy(lpszError, L"disk full", nMaxError);
    lpszError[nMaxError - 1] = 0;
    return TRUE;
  }
  bool* m_pDeleted;
};

CString g_reported;
int Reporter(LPCTSTR text, UINT) {
  g_reported = text;
  return 1;
}

TEST(Exception, DeleteAndReport) {
  bool deleted = false;
  CException* e = new CTestException(&deleted);
  EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_EQ(e->ReportError(), 0);  // no window layer installed
  port::SetExceptionReporter(&Reporter);
  EXPECT_EQ(e->ReportError(), 1);
  EXPECT_EQ(g_reported, L"disk full");
  e->Delete();
  EXPECT_TRUE(deleted);

  CException plain(FALSE);
  // Filled beforehand, so that the empty string below proves the failing call cleared the buffer.
  wchar_t buffer[8] = L"xx";
  EXPECT_FALSE(plain.GetErrorMessage(buffer, 8));
  EXPECT_EQ(buffer[0], L'\0');
  plain.ReportError();
  EXPECT_EQ(g_reported, L"No error message is available.");
  plain.Delete();  // not auto-delete: stays alive on the stack
  port::SetExceptionReporter(nullptr);
}

}  // namespace
