#include "Project.h"

CProject* g_pProject = nullptr;

CFloor::~CFloor() {
  for (CRoom* pRoom : m_ArrayRoom) delete pRoom;
  m_ArrayRoom.RemoveAll();
}

CProject::CProject() { g_pProject = this; }

CProject::~CProject() {
  for (CFloor* pFloor : m_ArrayFloor) delete pFloor;
  m_ArrayFloor.RemoveAll();
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) delete pSystem;
  m_ArrayUnitSystem.RemoveAll();
  for (POSITION pos = m_listRowData.GetHeadPosition(); pos != nullptr;) delete m_listRowData.GetNext(pos);
  m_listRowData.RemoveAll();
  if (g_pProject == this) g_pProject = nullptr;
}

ModelCountList::ModelCountList(const CStringArray& arr) { m_arrText.Append(arr); }

CString ModelCountList::GetText() const {
  CStringArray arrDistinct;
  CArray<int, int> arrCount;
  for (const CString& szText : m_arrText) {
    INT_PTR i = 0;
    while (i < arrDistinct.GetSize() && arrDistinct[i] != szText) i++;
    if (i == arrDistinct.GetSize()) {
      arrDistinct.Add(szText);
      arrCount.Add(1);
    } else {
      arrCount[i]++;
    }
  }
  CString szResult;
  for (INT_PTR i = 0; i < arrDistinct.GetSize(); i++) {
    CString szGroup;
    szGroup.Format(L"(%s)*%d", arrDistinct[i].GetString(), arrCount[i]);
    if (i > 0) szResult += L"\n";
    szResult += szGroup;
  }
  return szResult;
}
