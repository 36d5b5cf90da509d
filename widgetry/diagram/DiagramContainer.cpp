// The entity container, its undo snapshots and the paste buffer.
#include "DiagramContainer.h"

#include <algorithm>
#include <new>
#include <vector>

// Owns the entities of a diagram by raw pointer in an array whose index is the drawing order, and
// works with clones wherever a second owner is needed. Copying fills the paste buffer with clones,
// pasting clones that buffer again, and a snapshot holds clones of the whole array, so deleting an
// entity in one place leaves the others intact. The editing methods here take no snapshot
// themselves: a caller that wants undo calls Snapshot before the change. Group numbers come from
// one counter, with 0 for an ungrouped entity.
DIAGRAM_NAMESPACE_BEGIN

// ---------------------------------------------------------------------------
// Group numbers: one counter per module, shared by all its containers.

namespace {
// Holds the number handed out last, so the first new group is 1 and 0 stays free for "no group".
int s_groupCounter = 0;
}  // namespace

int NextDiagramGroup() { return ++s_groupCounter; }

// The counter only moves up: with it at 4, raising to 7 makes the next group 8, while raising to 0
// or 3 changes nothing.
void RaiseDiagramGroupCounter(int group) {
  // Numbers read from a file or pasted are in use: new groups must not join them.
  if (group > s_groupCounter) s_groupCounter = group;
}

// ---------------------------------------------------------------------------
// CUndoItem

CUndoItem::~CUndoItem() {
  for (INT_PTR i = arr.GetSize() - 1; i >= 0; --i) delete arr.GetAt(i);
  arr.RemoveAll();
}

// ---------------------------------------------------------------------------
// CDiagramClipboardHandler

CDiagramClipboardHandler::~CDiagramClipboardHandler() { ClearPaste(); }

// Replaces the buffer's content. The offset is applied to the stored clone and not on pasting, so
// pasting twice puts both copies at the same place.
void CDiagramClipboardHandler::Copy(CEntity* obj) {
  ClearPaste();
  CEntity* clone = obj->Clone();
  clone->Select(TRUE);
  clone->MoveRect(10, 10);
  m_paste.Add(clone);
}

void CDiagramClipboardHandler::CopyAllSelected(CContainer* container) {
  ClearPaste();
  const int count = container->GetSize();
  for (int i = 0; i < count; ++i) {
    CEntity* obj = container->GetAt(i);
    if (obj == nullptr || !obj->IsSelected()) continue;
    CEntity* clone = obj->Clone();
    clone->Select(TRUE);
    clone->MoveRect(10, 10);
    // The old number goes into the buffer so that Paste can tell which clones belong together.
    clone->SetGroup(obj->GetGroup());
    m_paste.Add(clone);
  }
}

// Gives pasted groups numbers of their own, so that they don't merge with the groups they were
// copied from. With the counter at 4 and buffered groups 3, 3 and 5, the first loop raises it to
// 5; then 3 becomes 6 and 5 becomes 7.
void CDiagramClipboardHandler::Paste(CContainer* container) {
  // Every group of the buffer gets one fresh number, in order of first appearance.
  std::vector<std::pair<int, int>> groups;
  for (INT_PTR i = 0; i < m_paste.GetSize(); ++i) {
    const int group = static_cast<CEntity*>(m_paste.GetAt(i))->GetGroup();
    if (group == 0) continue;
    RaiseDiagramGroupCounter(group);
    const bool known =
        std::any_of(groups.begin(), groups.end(), [group](const std::pair<int, int>& g) { return g.first == group; });
    if (!known) groups.emplace_back(group, 0);
  }
  for (auto& g : groups) g.second = NextDiagramGroup();

  for (INT_PTR i = 0; i < m_paste.GetSize(); ++i) {
    CEntity* obj = static_cast<CEntity*>(m_paste.GetAt(i));
    // The container takes ownership of what it is given, so it gets a fresh clone and the buffer
    // can be pasted again.
    CEntity* clone = obj->Clone();
    int group = 0;
    for (const auto& g : groups)
      if (g.first == obj->GetGroup()) group = g.second;
    clone->SetGroup(group);
    container->Add(clone);
  }
}

int CDiagramClipboardHandler::ObjectsInPaste() { return static_cast<int>(m_paste.GetSize()); }

void CDiagramClipboardHandler::ClearPaste() {
  for (INT_PTR i = m_paste.GetSize() - 1; i >= 0; --i) delete m_paste.GetAt(i);
  m_paste.RemoveAll();
}

CObArray* CDiagramClipboardHandler::GetData() { return &m_paste; }

// ---------------------------------------------------------------------------
// CContainer: lists

CContainer::CContainer(CDiagramClipboardHandler* clip) : m_clip(clip) {
  Clear();
  m_virtualSize = CSize(0, 0);
}

CContainer::~CContainer() { Clear(); }

void CContainer::Clear() {
  // RemoveAll sets the modified flag when it deletes something, so the flag has to be reset last.
  RemoveAll();
  ClearUndo();
  SetModified(FALSE);
}

int CContainer::GetSize() const { return static_cast<int>(m_objs.GetSize()); }

CEntity* CContainer::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return static_cast<CEntity*>(m_objs.GetAt(index));
}

void CContainer::Add(CEntity* obj) {
  obj->SetParent(this);
  RaiseDiagramGroupCounter(obj->GetGroup());
  m_objs.Add(obj);
  SetModified(TRUE);
}

// Deletes the entity as well, so a pointer to it is invalid afterwards. Code that just reorders
// the list works on m_objs directly.
void CContainer::RemoveAt(int index) {
  CEntity* obj = GetAt(index);
  if (obj == nullptr) return;
  delete obj;
  m_objs.RemoveAt(index);
  SetModified(TRUE);
}

void CContainer::RemoveAll() {
  if (m_objs.GetSize() == 0) return;
  for (INT_PTR i = 0; i < m_objs.GetSize(); ++i) delete m_objs.GetAt(i);
  m_objs.RemoveAll();
  SetModified(TRUE);
}

void CContainer::RemoveAllSelected() {
  // Walking from the end keeps the indexes still to be visited valid while entries drop out.
  for (int i = GetSize() - 1; i >= 0; --i) {
    CEntity* obj = GetAt(i);
    if (obj && obj->IsSelected()) RemoveAt(i);
  }
}

int CContainer::Find(CEntity* obj) const {
  for (int i = GetSize() - 1; i >= 0; --i)
    if (GetAt(i) == obj) return i;
  return -1;
}

void CContainer::Remove(CEntity* obj) {
  const int index = Find(obj);
  if (index != -1) RemoveAt(index);
}

// Overwrites the slot without deleting the old entity; Swap depends on that, since it puts both
// pointers back.
void CContainer::SetAt(int index, CEntity* obj) {
  m_objs.SetAt(index, obj);
  SetModified(TRUE);
}

void CContainer::Swap(int index1, int index2) {
  CEntity* obj1 = GetAt(index1);
  CEntity* obj2 = GetAt(index2);
  if (obj1 == nullptr || obj2 == nullptr) return;
  SetAt(index1, obj2);
  SetAt(index2, obj1);
}

void CContainer::SelectAll() {
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Select(TRUE);
}

void CContainer::UnselectAll() {
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Select(FALSE);
}

int CContainer::GetSelectCount() const {
  int count = 0;
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i)->IsSelected()) ++count;
  return count;
}

// ---------------------------------------------------------------------------
// Object commands

void CContainer::Up(CEntity* obj) {
  const int index = Find(obj);
  // For the topmost entity index + 1 is out of range, GetAt gives null and Swap does nothing.
  if (index != -1) Swap(index, index + 1);
}

void CContainer::Down(CEntity* obj) {
  const int index = Find(obj);
  if (index != -1) Swap(index, index - 1);
}

void CContainer::Front(CEntity* obj) {
  const int index = Find(obj);
  if (index == -1) return;
  // Drops the pointer alone, whereas the container's own RemoveAt would delete the entity that is
  // about to be added again.
  m_objs.RemoveAt(index);
  m_objs.Add(obj);
  SetModified(TRUE);
}

void CContainer::Bottom(CEntity* obj) {
  const int index = Find(obj);
  if (index == -1) return;
  m_objs.RemoveAt(index);
  m_objs.InsertAt(0, obj);
  SetModified(TRUE);
}

void CContainer::Duplicate(CEntity* obj) {
  if (Find(obj) == -1) return;
  CEntity* clone = obj->Clone();
  clone->SetRect(clone->GetLeft() + 10, clone->GetTop() + 10, clone->GetRight() + 10, clone->GetBottom() + 10);
  Add(clone);
}

void CContainer::Cut(CEntity* obj) {
  // The copy has to come first, because Remove deletes the entity.
  Copy(obj);
  Remove(obj);
}

void CContainer::Copy(CEntity* obj) {
  if (obj) Handler()->Copy(obj);
}

// Picks the private buffer on first use when no shared one was given. A shared buffer is not owned
// here, so it must live as long as the container uses it.
CDiagramClipboardHandler* CContainer::Handler() {
  if (m_clip == nullptr) m_clip = &m_internalClip;
  return m_clip;
}

void CContainer::CopyAllSelected() { Handler()->CopyAllSelected(this); }
void CContainer::Paste() { Handler()->Paste(this); }
int CContainer::ObjectsInPaste() { return Handler()->ObjectsInPaste(); }
void CContainer::ClearPaste() { Handler()->ClearPaste(); }

CObArray* CContainer::GetPaste() { return m_clip ? m_clip->GetData() : nullptr; }

void CContainer::SetClipboardHandler(CDiagramClipboardHandler* clip) { m_clip = clip; }
CDiagramClipboardHandler* CContainer::GetClipboardHandler() { return m_clip; }

void CContainer::Group() {
  const int group = NextDiagramGroup();
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i)->IsSelected()) GetAt(i)->SetGroup(group);
}

void CContainer::Ungroup() {
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i)->IsSelected()) GetAt(i)->SetGroup(0);
}

void CContainer::SendMessageToObjects(int command, BOOL selected, CEntity* sender, CWnd* from) {
  // The count is taken first: an entity that removes itself ends the walk.
  const int count = GetSize();
  BOOL stop = FALSE;
  for (int i = 0; i < count && !stop; ++i) {
    CEntity* obj = GetAt(i);
    if (obj == nullptr) break;
    if (selected && !obj->IsSelected()) continue;
    stop = obj->DoMessage(static_cast<UINT>(command), sender, from);
    SetModified(TRUE);
  }
}

// ---------------------------------------------------------------------------
// Paper and extent

CPoint CContainer::GetStartPoint() const {
  // Both edges of an axis are compared, so an entity with left and right swapped still counts in
  // full. An empty container gives (2000, 2000).
  double x = 2000.0;
  double y = 2000.0;
  for (int i = 0; i < GetSize(); ++i) {
    const CEntity* obj = GetAt(i);
    x = std::min({x, obj->GetLeft(), obj->GetRight()});
    y = std::min({y, obj->GetTop(), obj->GetBottom()});
  }
  return CPoint(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
}

// Measures from the start point, not from the origin: a single entity from (40, 30) to (140, 80)
// gives 100 x 50. An empty container gives a negative size, -1999 x -1999, so callers test for
// entities first.
CSize CContainer::GetTotalSize() const {
  const CPoint start = GetStartPoint();
  double x = 0.0;
  double y = 0.0;
  for (int i = 0; i < GetSize(); ++i) {
    const CEntity* obj = GetAt(i);
    x = std::max({x, obj->GetLeft(), obj->GetRight()});
    y = std::max({y, obj->GetTop(), obj->GetBottom()});
  }
  return CSize(static_cast<int>(x - start.x + 0.5), static_cast<int>(y - start.y + 0.5));
}

// ---------------------------------------------------------------------------
// Text and export

CString CContainer::GetString() const {
  CString str;
  str.Format(_T("paper:%i,%i;"), m_virtualSize.cx, m_virtualSize.cy);
  return str;
}

// Reads back what GetString writes: "paper:800,600;" splits at the colon, loses its semicolon and
// splits at the comma into 800 and 600. A line of another form returns FALSE and leaves the paper
// size alone. Text that is not a number reads as 0.
BOOL CContainer::FromString(const CString& str) {
  CStringArray header;
  SplitDiagramText(str, _T(":"), header);
  if (header.GetSize() != 2) return FALSE;
  CString name = header.GetAt(0);
  CString size = header.GetAt(1);
  name.Trim();
  size.Trim();
  if (name != _T("paper")) return FALSE;
  // The writer closes the header with ";"; a header without it loses nothing.
  if (!size.IsEmpty() && size.GetAt(size.GetLength() - 1) == _T(';')) size = size.Left(size.GetLength() - 1);
  CStringArray numbers;
  SplitDiagramText(size, _T(","), numbers);
  if (numbers.GetSize() != 2) return FALSE;
  SetVirtualSize(CSize(_wtoi(numbers.GetAt(0)), _wtoi(numbers.GetAt(1))));
  return TRUE;
}

void CContainer::Export(CStringArray& stra, UINT format) const {
  for (int i = 0; i < GetSize(); ++i) stra.Add(GetAt(i)->Export(format));
}

// ---------------------------------------------------------------------------
// Undo

namespace {
// A clone that keeps the group, so that undo restores groups as they were.
CEntity* SnapshotClone(CEntity* obj) {
  CEntity* clone = obj->Clone();
  clone->SetGroup(obj->GetGroup());
  return clone;
}
}  // namespace

void CContainer::Snapshot() {
  // A limit of 0 means no limit. With a limit of 3, the oldest of three snapshots goes before the
  // fourth is stored.
  if (m_maxstacksize > 0 && m_undo.GetSize() == m_maxstacksize) {
    delete m_undo.GetAt(0);
    m_undo.RemoveAt(0);
  }
  CUndoItem* undo = new (std::nothrow) CUndoItem;
  // When memory is short, older snapshots are given up one at a time until the new item can be
  // allocated; with none left, the command goes on without a snapshot.
  while (undo == nullptr && m_undo.GetSize() > 0) {
    delete m_undo.GetAt(0);
    m_undo.RemoveAt(0);
    undo = new (std::nothrow) CUndoItem;
  }
  if (undo == nullptr) return;
  undo->pt = m_virtualSize;
  for (int i = 0; i < GetSize(); ++i) undo->arr.Add(SnapshotClone(GetAt(i)));
  m_undo.Add(undo);
}

void CContainer::Undo() {
  if (m_undo.GetSize() == 0) return;
  // Deletes the current entities, so pointers to them held elsewhere are dead after an undo.
  RemoveAll();
  CUndoItem* undo = static_cast<CUndoItem*>(m_undo.GetAt(m_undo.GetSize() - 1));
  // Cloned once more, because deleting the snapshot below deletes its own entities.
  for (INT_PTR i = 0; i < undo->arr.GetSize(); ++i) Add(SnapshotClone(static_cast<CEntity*>(undo->arr.GetAt(i))));
  m_virtualSize = undo->pt;
  delete undo;
  m_undo.RemoveAt(m_undo.GetSize() - 1);
}

void CContainer::ClearUndo() {
  for (INT_PTR i = m_undo.GetSize() - 1; i >= 0; --i) delete m_undo.GetAt(i);
  m_undo.RemoveAll();
}

void CContainer::PopUndo() {
  if (m_undo.GetSize() == 0) return;
  delete m_undo.GetAt(m_undo.GetSize() - 1);
  m_undo.RemoveAt(m_undo.GetSize() - 1);
}

DIAGRAM_NAMESPACE_END
