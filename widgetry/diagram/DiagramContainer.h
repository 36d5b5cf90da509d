// The entities of one diagram in drawing order, with the paper size, undo
// snapshots and a paste buffer that several containers may share.
#pragma once

#include "DiagramEntity.h"

DIAGRAM_NAMESPACE_BEGIN

// One undo snapshot: clones of the entities and the paper size at that time.
class CUndoItem : public CObject {
 public:
  CUndoItem() = default;
  ~CUndoItem() override;

  CObArray arr;
  CSize pt;
};

// The paste buffer: clones of copied entities, pasted as further clones.
class CDiagramClipboardHandler {
 public:
  CDiagramClipboardHandler() = default;
  virtual ~CDiagramClipboardHandler();
  CDiagramClipboardHandler(const CDiagramClipboardHandler&) = delete;
  CDiagramClipboardHandler& operator=(const CDiagramClipboardHandler&) = delete;

  virtual void Copy(CEntity* obj);
  virtual void Paste(CContainer* container);
  virtual void CopyAllSelected(CContainer* container);
  virtual int ObjectsInPaste();
  virtual void ClearPaste();
  virtual CObArray* GetData();

 private:
  CObArray m_paste;
};

class CContainer {
 public:
  explicit CContainer(CDiagramClipboardHandler* clip = nullptr);
  virtual ~CContainer();
  CContainer(const CContainer&) = delete;
  CContainer& operator=(const CContainer&) = delete;

  virtual CString GetString() const;
  virtual BOOL FromString(const CString& str);
  virtual void Export(CStringArray& stra, UINT format = 0) const;
  virtual void SetClipboardHandler(CDiagramClipboardHandler* clip);
  virtual CDiagramClipboardHandler* GetClipboardHandler();

  virtual CEntity* GetAt(int index) const;
  virtual void Add(CEntity* obj);
  virtual void RemoveAt(int index);
  virtual void RemoveAll();
  virtual void RemoveAllSelected();
  virtual void Remove(CEntity* obj);
  virtual void SelectAll();
  virtual void UnselectAll();

  virtual void Undo();
  virtual void Snapshot();
  virtual void ClearUndo();

  virtual void Group();
  virtual void Ungroup();

  virtual void Duplicate(CEntity* obj);
  virtual void Cut(CEntity* obj);
  virtual void Copy(CEntity* obj);
  virtual void Up(CEntity* obj);
  virtual void Down(CEntity* obj);
  virtual void Front(CEntity* obj);
  virtual void Bottom(CEntity* obj);
  virtual void Paste();
  virtual void CopyAllSelected();
  virtual int ObjectsInPaste();
  virtual void ClearPaste();

  virtual void SendMessageToObjects(int command, BOOL selected, CEntity* sender = nullptr, CWnd* from = nullptr);

  void Clear();
  int GetSize() const;
  CObArray* GetData() { return &m_objs; }
  void SetVirtualSize(CSize size) { m_virtualSize = size; }
  CSize GetVirtualSize() const { return m_virtualSize; }
  void SetModified(BOOL dirty) { m_dirty = dirty; }
  BOOL IsModified() const { return m_dirty; }
  int IsUndoPossible() const { return static_cast<int>(m_undo.GetSize()); }
  void SetUndoStackSize(int maxstacksize) { m_maxstacksize = maxstacksize; }
  int GetUndoStackSize() const { return m_maxstacksize; }
  void PopUndo();
  CSize GetTotalSize() const;
  CPoint GetStartPoint() const;
  int GetSelectCount() const;

 protected:
  int Find(CEntity* obj) const;
  CObArray* GetPaste();
  CObArray* GetUndo() { return &m_undo; }

 private:
  void SetAt(int index, CEntity* obj);
  void Swap(int index1, int index2);
  CDiagramClipboardHandler* Handler();

  CObArray m_objs;
  CObArray m_undo;
  int m_maxstacksize = 0;
  CSize m_virtualSize;
  CDiagramClipboardHandler* m_clip = nullptr;
  CDiagramClipboardHandler m_internalClip;
  BOOL m_dirty = FALSE;
};

// The module's group counter: the next group number (the first is 1).
int NextDiagramGroup();
// Makes sure later group numbers are above a number already in use.
void RaiseDiagramGroupCounter(int group);

DIAGRAM_NAMESPACE_END
