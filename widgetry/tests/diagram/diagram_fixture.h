// A diagram editor in an offscreen top-level window, driven through the window
// layer's messages as a user would drive it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DiagramEditor.h"
#include "DrawEditor.h"
#include "testsupport/Modals.h"

namespace diagramtest {

// Opens the protected members that the tests look at.
template <class Base>
class CTestEditorT : public Base {
 public:
  using Base::GetInteractMode;
  using Base::GetDrawingObject;
  int m_nRebuilds = 0;
  // Replaces the editor's own rebuild with a count, so a test can tell how often the editor asked
  // for one.
  void DrawAllEquipmentMap() override { ++m_nRebuilds; }
};
using CTestEditor = CTestEditorT<CDiagramEditor>;
using CTestDrawEditor = CTestEditorT<CDrawEditor>;

inline CEntity* Box(double l, double t, double r, double b, int group = 0) {
  CEntity* e = new CEntity;
  e->SetRect(l, t, r, b);
  e->SetGroup(group);
  return e;
}

template <class Editor>
class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame has to exist first, as it is the editor's parent. A failed assertion here ends
    // SetUp, and the test body is then not run.
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, L"Diagram", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(m_editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_frame, &m_data));
    m_data.SetVirtualSize(CSize(400, 300));
    m_editor.SetZoom(1.0);  // sets up the scroll bars for the paper
  }
  void TearDown() override {
    // The child goes before its parent, since destroying the frame would destroy the child window
    // with it.
    m_editor.DestroyWindow();
    m_frame.DestroyWindow();
    m_modals.Check();
  }

  void Press(int x, int y, UINT flags = 0) { port::user::Mouse(&m_editor, WM_LBUTTONDOWN, POINT{x, y}, MK_LBUTTON | flags); }
  void MoveTo(int x, int y, UINT flags = 0) { port::user::Mouse(&m_editor, WM_MOUSEMOVE, POINT{x, y}, MK_LBUTTON | flags); }
  // The button is already up in this message, so MK_LBUTTON is left out and only the caller's
  // flags are passed.
  void Release(int x, int y, UINT flags = 0) { port::user::Mouse(&m_editor, WM_LBUTTONUP, POINT{x, y}, flags); }
  void Click(int x, int y, UINT flags = 0) {
    Press(x, y, flags);
    Release(x, y, flags);
  }
  // Moves in two steps, through the midpoint, as a real drag sends more than one move: from (10,
  // 10) to (50, 30) it passes (30, 20).
  void Drag(CPoint from, CPoint to, UINT flags = 0) {
    Press(from.x, from.y, flags);
    MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2, flags);
    MoveTo(to.x, to.y, flags);
    Release(to.x, to.y, flags);
  }
  void Key(UINT key, UINT modifiers = 0) { port::user::Key(&m_editor, key, modifiers); }
  // Hands back the pointer it was given, so a test can go on with it, as in
  // Add(Box(...))->Select(TRUE).
  CEntity* Add(CEntity* e) {
    m_editor.AddObject(e);
    return e;
  }

  testsupport::UnexpectedModals m_modals;
  CWnd m_frame;
  // Declared before the editor that points to it, so it is destroyed after the editor.
  CContainer m_data;
  Editor m_editor;
};

}  // namespace diagramtest
