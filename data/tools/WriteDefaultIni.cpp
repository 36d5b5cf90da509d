// Writes the program folder's "default.ini", the tree data file in which the
// main window and the project settings page keep their defaults, for the demo
// city of the product database (Porto Alvo, Solmira):
//   WriteDefaultIni <native path of default.ini>
// Temperatures are stored in degrees F, water flows in L/min, the altitude in
// metres; the unit choices and prefixes are those of a new project.
#include <cstdio>

#include "IDPEx.h"
#include "win/paths.h"

namespace {

double Fahrenheit(double dbCelsius) { return dbCelsius * 1.8 + 32; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: WriteDefaultIni <default.ini>\n");
    return 2;
  }
  CIDPEx ini;

  // The main window's keys.
  ini.SetSubValue(L"Language", L"English");
  ini.SetSubValue(L"m_nSaveStyle", 1);
  ini.SetSubValue(L"m_nMintues", 10.0);
  ini.SetSubValue(L"m_bSaveAuto", 0);
  ini.SetSubValue(L"DrawMode", 0);

  // The project settings page's keys, in the order the page writes them.
  ini.SetSubValue(L"m_szProjectSite", L"");
  ini.SetSubValue(L"m_szSurName", L"");
  ini.SetSubValue(L"m_szCountry", L"Solmira");
  ini.SetSubValue(L"m_szJobTitle", L"");
  ini.SetSubValue(L"m_szCity", L"Porto Alvo");
  ini.SetSubValue(L"m_szState", L"Solmira");
  ini.SetSubValue(L"m_szSummeryDry", Fahrenheit(35));
  ini.SetSubValue(L"m_szWinterDry", Fahrenheit(7));
  ini.SetSubValue(L"m_szSummeryWet", Fahrenheit(24));
  ini.SetSubValue(L"m_dbSummeryRH", 40.0);
  ini.SetSubValue(L"m_szWinterWet", Fahrenheit(6));
  ini.SetSubValue(L"m_szCoolWet", Fahrenheit(19));
  ini.SetSubValue(L"m_dbCoolRH", 46.0);
  ini.SetSubValue(L"m_dbWinterRH", 86.0);
  ini.SetSubValue(L"m_szPress", L"101200");
  ini.SetSubValue(L"m_szVelocity", L"3.5");
  ini.SetSubValue(L"m_szLongitude", L"-8.6");
  ini.SetSubValue(L"m_szLatitude", L"38.7");
  ini.SetSubValue(L"m_szAltitude", L"10");
  ini.SetSubValue(L"m_dbCoolTemp", Fahrenheit(27));
  ini.SetSubValue(L"m_dbHeatTemp", Fahrenheit(20));
  ini.SetSubValue(L"m_dbCoolInletWaterTempature", Fahrenheit(30));
  ini.SetSubValue(L"m_dbHeatInletWaterTempature", Fahrenheit(20));
  ini.SetSubValue(L"m_dbCoolWaterFlowRate", 45.0);
  ini.SetSubValue(L"m_dbHeatWaterFlowRate", 45.0);
  ini.SetSubValue(L"m_bLoad", 0);
  ini.SetSubValue(L"m_bDraw", 1);
  ini.SetSubValue(L"m_bCheckLoad", 0);
  ini.SetSubValue(L"m_bCheckGusuan", 1);
  ini.SetSubValue(L"m_nSelectByCoolOrHeat", 0);
  ini.SetSubValue(L"m_szReference", L"");
  ini.SetSubValue(L"m_szRevision", L"");

  // The unit choices: metric, as a new project has them.
  ini.SetSubValue(L"m_nUnit_Load", 1);
  ini.SetSubValue(L"m_nUnit_Length", 1);
  ini.SetSubValue(L"m_nUnit_Temp", 1);
  ini.SetSubValue(L"m_nUnit_Dim", 1);
  ini.SetSubValue(L"m_nUnit_Weight", 1);
  ini.SetSubValue(L"m_nUnit_Pipe", 1);
  ini.SetSubValue(L"m_nUnit_AirFlowRate", 2);
  ini.SetSubValue(L"m_nUnit_WaterFlowRate", 3);
  ini.SetSubValue(L"m_nUnit_Pressure", 1);
  ini.SetSubValue(L"m_szSystemNamePrefix", L"System");
  ini.SetSubValue(L"m_szOutdoorUnitPrefix", L"ODU");
  ini.SetSubValue(L"m_szIndoorUnitPrefix", L"IDU");
  ini.SetSubValue(L"m_szRoomPrefix", L"ROOM");
  ini.SetSubValue(L"m_nUnitMode", 1);
  ini.SetSubValue(L"m_bPrintPrice", 1);
  ini.SetSubValue(L"m_nHumidity", 0);
  ini.SetSubValue(L"m_dbPriceRatio", 1.0);

  if (!ini.Save(CString(port::WindowsPath(argv[1]).c_str()))) {
    std::fprintf(stderr, "WriteDefaultIni: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
