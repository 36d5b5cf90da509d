#include "ProjectSetDlg.h"

#include "FileTools.h"
#include "IDPEx.h"
#include "MainWinRes.h"
#include "MainWindowServices.h"
#include "Project.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_resources(port::ThisModule(),
                                       {
                                           DIALOG(IDD_PROJECT_SET, 0, 0, 420, 240, L"", WS_CHILD | DS_CONTROL, {}),
                                       });

}  // namespace

CFont* g_pProjectSetGroupFont = nullptr;

CProjectSetDlg::CProjectSetDlg(CWnd* pParent) : CMyDialog(IDD_PROJECT_SET, 0, pParent) {}

CProjectSetDlg::~CProjectSetDlg() = default;

void CProjectSetDlg::SaveUnitSetDefaultData() {
  if (g_pProject == nullptr) return;
  const CProject& p = *g_pProject;
  const CString szPath = FilePath() + L"\\default.ini";
  CIDPEx idp;
  idp.Open(szPath);  // a missing file starts an empty one
  idp.SetSubValue(L"m_nUnit_Load", p.m_nUnit_Load);
  idp.SetSubValue(L"m_nUnit_Length", p.m_nUnit_Length);
  idp.SetSubValue(L"m_nUnit_Temp", p.m_nUnit_Temp);
  idp.SetSubValue(L"m_nUnit_Dim", p.m_nUnit_Dim);
  idp.SetSubValue(L"m_nUnit_Weight", p.m_nUnit_Weight);
  idp.SetSubValue(L"m_nUnit_Pipe", p.m_nUnit_Pipe);
  idp.SetSubValue(L"m_nUnit_AirFlowRate", p.m_nUnit_AirFlowRate);
  idp.SetSubValue(L"m_nUnit_WaterFlowRate", p.m_nUnit_WaterFlowRate);
  idp.SetSubValue(L"m_nUnit_Pressure", p.m_nUnit_Pressure);
  idp.SetSubValue(L"m_szSystemNamePrefix", p.m_szSystemNamePrefix);
  idp.SetSubValue(L"m_szOutdoorUnitPrefix", p.m_szOutdoorUnitPrefix);
  idp.SetSubValue(L"m_szIndoorUnitPrefix", p.m_szIndoorUnitPrefix);
  idp.SetSubValue(L"m_szRoomPrefix", p.m_szRoomPrefix);
  idp.SetSubValue(L"m_nUnitMode", p.m_nUnitMode);
  idp.SetSubValue(L"m_bPrintPrice", p.m_bPrintPrice);
  idp.SetSubValue(L"m_nHumidity", p.m_nHumidity);
  idp.SetSubValue(L"m_dbPriceRatio", p.m_dbPriceRatio);
  idp.Save(szPath);
}
