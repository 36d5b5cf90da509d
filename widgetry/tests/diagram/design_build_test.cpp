// The design library's build of the framework: the editing window is
// CDrawEntityWnd, the wheel zooms the other way, and its group counter and code
// are its own, also with Widgetry's build loaded in the same process.
#include <gtest/gtest.h>

#include <type_traits>

#include "DrawEditor.h"
#include "port/responder.h"

// Widgetry's build, reached through a file compiled without the design names.
int WidgetryNextGroup();
double WidgetryZoomAfterWheel(CWnd* parent, short delta);

namespace {

static_assert(std::is_base_of_v<CDrawEntityWnd, CDrawEditor>, "the draw editor derives from CDrawEntityWnd");

double DesignZoomAfterWheel(CWnd* parent, short delta) {
  CContainer data;
  CDrawEntityWnd editor;
  EXPECT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), parent, &data));
  editor.SetZoom(1.0);
  port::user::Wheel(&editor, POINT{50, 50}, delta);
  const double zoom = editor.GetZoom();
  editor.DestroyWindow();
  return zoom;
}

TEST(DesignBuild, TheWheelZoomsTheOtherWay) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Diagram", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
  EXPECT_NEAR(DesignZoomAfterWheel(&frame, 120), 1.01, 1e-9);   // away from the user: in
  EXPECT_NEAR(DesignZoomAfterWheel(&frame, -120), 0.99, 1e-9);  // towards the user: out
  EXPECT_NEAR(WidgetryZoomAfterWheel(&frame, 120), 0.99, 1e-9);
  EXPECT_NEAR(WidgetryZoomAfterWheel(&frame, -120), 1.01, 1e-9);
  frame.DestroyWindow();
}

class CSampleProperties : public CPropertyDlg {
 public:
  CSampleProperties() : CPropertyDlg(1, nullptr) {}
  void SetValues() override {}
};

TEST(DesignBuild, ThePropertyDialogCanBeDraggedByItsClientArea) {
  static_assert(std::is_base_of_v<CMyDialog, CPropertyDlg>, "the property dialog sits on CMyDialog");
  CSampleProperties dlg;
  EXPECT_EQ(dlg.GetDragFlag(), 1);
}

TEST(DesignBuild, EachBuildCountsItsOwnGroups) {
  const int widgetryFirst = WidgetryNextGroup();
  CContainer data;
  data.Add(CEntity::CreateFromString(L"basic:0,0,10,10,,,9000;"));  // raises this build's counter
  EXPECT_GT(NextDiagramGroup(), 9000);
  EXPECT_EQ(WidgetryNextGroup(), widgetryFirst + 1);
}

}  // namespace
