// Prints what the drafting program's reader makes of a project file, for the
// design library's tests to compare with what they saved: each system with its
// outdoor model, every node with its kind, pipe and the nodes in its outlets,
// every indoor unit with its name, room, model and zone, and the messages the
// read shows (answered OK). Texts are written as UTF-8.
//
//   drawmill_read_dump project-file
#include <cstdio>
#include <string>

#include "DrawmillApp.h"
#include "EquipmentMap.h"
#include "Project.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace {

std::string Utf8(const CString& str) { return port::WideToMultiByte(str.str(), CP_UTF8); }

class CPrintingResponder : public port::CModalResponder {
 public:
  port::CModalReply Answer(port::CModalRequest& r) override {
    std::printf("message %s\n", Utf8(r.strText).c_str());
    return port::CModalReply(r.buttons.empty() ? IDOK : r.buttons.front().first);
  }
};

// The place of a node in the system's list; "-" for none or an empty outlet.
std::string Place(const CUnitSystem& system, const CEquipmentMap* pNode) {
  for (int i = 0; pNode != nullptr && i < system.GetEquipmentMapCount(); ++i)
    if (system.GetEquipmentMap(i) == pNode) return std::to_string(i);
  return "-";
}

void PrintSystem(const CUnitSystem& system) {
  std::printf("system %s nodes %d\n", Utf8(system.m_szSystemName).c_str(), system.GetEquipmentMapCount());
  for (int i = 0; i < system.GetEquipmentMapCount(); ++i) {
    CEquipmentMap* pNode = system.GetEquipmentMap(i);
    std::string links;
    for (int k = 0; k < pNode->GetOutletSlotCount(); ++k) {
      CEquipmentMap** pSlot = pNode->GetOutletSlot(k);
      links += (k > 0 ? "," : "") + Place(system, pSlot != nullptr ? *pSlot : nullptr);
    }
    std::printf("node %d type %d length %.3f bends %d links %s\n", i, pNode->m_nStyle, pNode->pipe.m_dbLength,
                pNode->pipe.m_nBowCount, links.c_str());
    if (auto* pOut = dynamic_cast<COutUnitMap*>(pNode))
      std::printf("outdoor %d model %s\n", i, Utf8(pOut->m_szModel).c_str());
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode))
      std::printf("unit %d name %s room %s model %s zone %d\n", i, Utf8(pIn->m_szNo).c_str(),
                  Utf8(pIn->RoomName).c_str(), Utf8(pIn->m_szModel).c_str(), pIn->m_nControlZoneNo);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: drawmill_read_dump project-file\n");
    return 2;
  }
  CDrawmillApp app;
  if (!AfxWinInit(AfxGetInstanceHandle(), nullptr, nullptr, SW_HIDE)) return 1;
  CPrintingResponder responder;
  port::SetModalResponder(&responder);
  auto* pProject = new CProject;
  const BOOL bRead = pProject->OpenProjectData(CString(port::WindowsPath(argv[1]).c_str()));
  if (bRead)
    for (int i = 0; i < pProject->GetUnitSystemCount(); ++i) PrintSystem(*pProject->GetUnitSystemAt(i));
  delete pProject;
  port::SetModalResponder(nullptr);
  return bRead ? 0 : 1;
}
