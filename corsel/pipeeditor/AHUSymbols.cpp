#include "AHUSymbols.h"

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AhuDialogs.h"
#include "DrawEquipmentEditor.h"
#include "Geometry.h"
#include "HTempResource.h"
#include "Numbers.h"
#include "ResourceDll.h"
#include "Units.h"

namespace {

// Text-drawing flags: no prefix, single line, vertically centred, and centred
// or left-aligned.
constexpr UINT kCentredLine = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
constexpr UINT kLeftLine = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_LEFT;

// Kind, picture, size and type of a symbol, placed at its current anchor.
void InitAhuSymbol(CEquipmentEntity& symbol, int nKind, const wchar_t* szPicture, CSize size) {
  symbol.m_nKind = nKind;
  symbol.m_bShowTitle = 1;
  symbol.m_szBmpFile = BMPFilePath() + szPicture;
  symbol.m_size = size;
  symbol.SetConstraints(size, size);
  symbol.SetType(L"EQUIPMENT");
  symbol.MoveTo(symbol.m_pt.x, symbol.m_pt.y);
}

// A node's property dialog with its window, no parent.
template <class TDialog, class TNode>
TDialog* NewPropertyDialog(TNode* pNode, UINT nTemplate) {
  auto* pDialog = new TDialog(pNode, nullptr);
  pDialog->Create(nTemplate, nullptr);
  return pDialog;
}

void DeletePropertyDialog(CPropertyDlg* pDialog) {
  if (pDialog == nullptr) return;
  if (pDialog->m_hWnd != nullptr) pDialog->DestroyWindow();
  delete pDialog;
}

// The symbol text font: "Arial" 12 units high at zoom 1, selected with a
// transparent background while the guard lives.
class SymbolFont {
 public:
  SymbolFont(CDC* pDC, double dbZoom, int nWeight = FW_NORMAL, BOOL bItalic = FALSE, double dbHeight = 12)
      : m_pDC(pDC) {
    m_font.CreateFont(-static_cast<int>(dbZoom * dbHeight + 0.5), 0, 0, 0, nWeight, bItalic, FALSE, FALSE,
                      ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                      L"Arial");
    pDC->SelectObject(&m_font);
    m_nOldMode = pDC->SetBkMode(TRANSPARENT);
  }
  ~SymbolFont() {
    m_pDC->SelectStockObject(DEFAULT_GUI_FONT);
    m_pDC->SetBkMode(m_nOldMode);
    m_font.DeleteObject();
  }
  SymbolFont(const SymbolFont&) = delete;
  SymbolFont& operator=(const SymbolFont&) = delete;

 private:
  CDC* m_pDC;
  CFont m_font;
  int m_nOldMode = OPAQUE;
};

// The first steps of every AHU symbol: the node moved to the rectangle's left
// centre, stock pen and brush, the picture.
void DrawBody(CEquipmentEntity& symbol, CDC* pDC, const CRect& rect, CEquipmentMap* pNode) {
  pNode->MoveWindow(CPoint(rect.left, (rect.top + rect.bottom) / 2));
  symbol.DrawPicture(pDC, rect);
}

// One line of text through the device context's own text drawing.
void DrawTextLine(CDC* pDC, const CString& szText, CRect rect, UINT nFormat) {
  pDC->DrawText(szText, szText.GetLength(), &rect, nFormat);
}

// A kit's or joint's texts: its number above the rectangle, its model below.
void DrawNumberAndModel(CEquipmentEntity& symbol, CDC* pDC, const CRect& rect, int nNo, const CString& szModel) {
  CString szNo;
  szNo.Format(L"(%d)", nNo);
  symbol.SetTitle(szModel);
  if (symbol.m_bShowTitle) {
    const double dbZoom = symbol.GetZoom();
    const int nLine = static_cast<int>(dbZoom * 12);
    SymbolFont font(pDC, dbZoom);
    CRect rcNo(rect.left - 20, rect.top - (nLine + 1), rect.right + 20, rect.top - 1);
    DrawTextLine(pDC, szNo, rcNo, kCentredLine);
    CRect rcModel(rect.left - 50, rect.bottom + 1, rect.right + 50, rect.bottom + 1 + nLine);
    DrawTextLine(pDC, szModel, rcModel, kCentredLine);
  }
  symbol.ShowError(pDC, rect);
}

}  // namespace

CDrawAHUBoxMap::CDrawAHUBoxMap(CAHUBoxMap* pMap) : m_pMap(pMap) {
  InitAhuSymbol(*this, 6, L"AhuBox.bmp", CSize(80, 36));
  HTempResource resource(L"Corsel.dll");
  SetPropertyDialog(NewPropertyDialog<CEditAhuBoxDlg>(pMap, IDD_EDIT_AHU_BOX), IDD_EDIT_AHU_BOX);
}

CDrawAHUBoxMap::~CDrawAHUBoxMap() {
  DeletePropertyDialog(GetPropertyDialog());
  SetPropertyDialog(nullptr, 0);
  m_pMap = nullptr;
}

void CDrawAHUBoxMap::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr) return;
  DrawBody(*this, pDC, rect, m_pMap);
  DrawNumberAndModel(*this, pDC, rect, m_pMap->m_nNo, m_pMap->Model);
}

CDrawAHUMap::CDrawAHUMap(CAHUMap* pMap) : m_pMap(pMap) {
  InitAhuSymbol(*this, 7, L"AHU.bmp", CSize(80, 36));
  SetPropertyDialog(NewPropertyDialog<CEditAhuDlg>(pMap, IDD_EDIT_AHU), IDD_EDIT_AHU);
}

CDrawAHUMap::~CDrawAHUMap() {
  DeletePropertyDialog(GetPropertyDialog());
  SetPropertyDialog(nullptr, 0);
  m_pMap = nullptr;
}

CString CDrawAHUMap::GetCapacityText() const {
  if (m_pMap == nullptr) return CString();
  const CString szUnit = GetLoadUnitText(0);
  CString szText;
  szText.Format(L"%s %s(%s %s)", ConvertLoadFromKW(m_pMap->GetLoad(), FALSE).GetString(), szUnit.GetString(),
                ConvertLoadFromKW(m_pMap->GetActualCapcity(), FALSE).GetString(), szUnit.GetString());
  return szText;
}

void CDrawAHUMap::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr) return;
  DrawBody(*this, pDC, rect, m_pMap);
  CString szName = m_pMap->AhuName;
  if (szName.IsEmpty()) szName.Format(L"AHU-%d", m_pMap->m_nNo);
  SetTitle(szName);
  const CString szCapacity = GetCapacityText();
  if (m_bShowTitle) {
    const double dbZoom = GetZoom();
    const int nLine = static_cast<int>(dbZoom * 12);
    SymbolFont font(pDC, dbZoom);
    // The name to the right of the symbol, the model text just above it.
    CRect rcName;
    rcName.left = rect.right + 1;
    rcName.right = static_cast<int>(dbZoom * 130 + rcName.left);
    rcName.top = static_cast<int>(dbZoom * 20 + rect.top);
    rcName.bottom = rcName.top + nLine;
    DrawTextLine(pDC, GetTitle(), rcName, kLeftLine);
    CRect rcModel(rcName.left, rcName.top - 2 - nLine, rcName.right + 2 * rcName.Width(), rcName.top - 2);
    DrawTextLine(pDC, m_pMap->m_szModelString, rcModel, kLeftLine);
    // Capacities once the calculation has given a heating capacity, centred
    // above the symbol in a band wide enough for the text.
    if (m_pMap->m_pUnit != nullptr && __tstof(m_pMap->m_pUnit->m_szActualCapacityHC) != 0) {
      const int nWiden = szCapacity.GetLength() * static_cast<int>(dbZoom * 10);
      CRect rcCapacity(rect.left - nWiden, rect.top - nLine, rect.right + nWiden, rect.top);
      DrawTextLine(pDC, szCapacity, rcCapacity, kCentredLine);
    }
  }
  ShowError(pDC, rect);
}

CDrawAHUMP2Map::CDrawAHUMP2Map(CAHUMP2Map* pMap) : m_pMap(pMap) {
  InitAhuSymbol(*this, 8, L"Ahump2.bmp", CSize(50, 24));
  HTempResource resource(L"Corsel.dll");
  SetPropertyDialog(NewPropertyDialog<CEditAhuMp2Dlg>(pMap, IDD_EDIT_AHU_MP2), IDD_EDIT_AHU_MP2);
}

CDrawAHUMP2Map::~CDrawAHUMP2Map() {
  DeletePropertyDialog(GetPropertyDialog());
  SetPropertyDialog(nullptr, 0);
  m_pMap = nullptr;
}

void CDrawAHUMP2Map::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr) return;
  DrawBody(*this, pDC, rect, m_pMap);
  DrawNumberAndModel(*this, pDC, rect, m_pMap->m_nNo, m_pMap->Model);
}
