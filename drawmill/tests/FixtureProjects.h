// The fixture projects of the drafting program's tests, as plain data: the
// fixture tool writes each project through the design library's project
// writer, and the reader tests read the files back and compare them with this
// table. Node positions are positions in the system's node list (node 0 is the
// outdoor unit); a node sits in an outlet of its holder:
//   outdoor unit, AHU kit, AHU branch joint: outlet 0 (the next node)
//   two-way branch joint: 0 right, 1 left
//   distributor box: 1 to 4; mode-selection box: 1 to 6
// A node fed by AHU kits (an AHU or an AHU branch joint) has no holder; each
// kit names it as its next node.
#pragma once

#include <string>
#include <vector>

namespace fixture {

enum Type { kEmpty = -1, kOutdoor = 0, kIndoor = 1, kJoint = 2, kDistributor = 3, kModeBox = 4, kKit = 5, kAhu = 6,
            kAhuJoint = 7 };

struct Controller {
  const wchar_t* szModel;
  int nNum;
  int nType;
  bool bCheck;
};

struct Node {
  int nType;
  int nHolder = -1;
  int nSlot = 0;
  const wchar_t* szModel = L"";   // unit, joint, box, kit or AHU model
  const wchar_t* szGas = L"";     // the pipe from the holder, with the diameter sign
  const wchar_t* szLiquid = L"";
  const wchar_t* szGas1 = L"";    // second gas size (three-pipe systems)
  double dbLength = 3.0;
  int nCount = 0;                 // boxes: outlets in use
  int nNext = -1;                 // kits: the AHU or AHU branch joint fed
  int nAssist = 0;                // kits and AHU joints: the next link is an assist link
  const wchar_t* szName = L"";    // indoor unit number, AHU name
  std::vector<int> last = {};     // AHU: its kits or joint; AHU joint: left, right
  std::vector<Controller> group = {};
  std::vector<Controller> standard = {};
  int nZone = -1;                 // indoor units: controller zone (0 or less: none)
  const wchar_t* szControlModel = L"";
};

struct System {
  const wchar_t* szName;
  int nConnectStyle;              // -1 two-pipe, 1 three-pipe, 2 mini
  const wchar_t* szOutdoorModel;
  std::vector<const wchar_t*> modules;  // the combination's module models
  const wchar_t* szBranchModel;   // the joint of the modules
  std::vector<Node> nodes;
};

struct Room {
  const wchar_t* szName;
  const wchar_t* szArea;
  const wchar_t* szLoad;
  const wchar_t* szHeatLoad;
};

struct Floor {
  int nNo;
  const wchar_t* szName;
  std::vector<Room> rooms;
};

struct Project {
  const char* szFile;             // file name in the fixture folder
  const wchar_t* szName;
  int nUnitLength;                // 1 metres, 0 feet
  std::vector<Floor> floors;
  std::vector<System> systems;
};

inline const std::vector<Project>& Projects() {
  static const std::vector<Project> projects = {
      {"two-pipe.vrf",
       L"Fixture two-pipe",
       1,
       {{1, L"Floor1", {{L"Office north", L"24", L"2300", L"2500"}, {L"Office south", L"32", L"3300", L"3400"}}},
        {2, L"Floor2", {{L"Meeting room", L"40", L"4200", L"4300"}}}},
       {{L"Two",
         -1,
         L"HPX-280",
         {L"HPX-140", L"HPX-140"},
         L"OJ-2",
         {
             {kOutdoor},
             {kJoint, 0, 0, L"BJ-1", L"\u00D819.05", L"\u00D89.52", L"", 12.5},
             {kIndoor, 1, 1, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 4.5, 0, -1, 0, L"IDU1", {},
              {{L"GRC-1", 1, 4, true}},
              {{L"WRC-1", 1, 1, true}, {L"RRC-2", 2, 0, false}}},
             {kDistributor, 1, 0, L"MP4-1", L"\u00D815.88", L"\u00D89.52", L"", 6.0, 3},
             {kIndoor, 3, 1, L"WAL-36", L"\u00D812.7", L"\u00D86.35", L"", 5.0, 0, -1, 0, L"IDU2"},
             {kIndoor, 3, 2, L"WAL-45", L"\u00D812.7", L"\u00D86.35", L"", 7.5, 0, -1, 0, L"IDU3"},
             {kIndoor, 3, 3, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 2.0, 0, -1, 0, L"IDU4"},
         }},
        {L"AHU kits",
         -1,
         L"HPX-224",
         {L"HPX-224"},
         L"",
         {
             {kOutdoor},
             {kJoint, 0, 0, L"BJ-2", L"\u00D822.22", L"\u00D89.52", L"", 10.0},
             {kKit, 1, 1, L"AHK-56", L"\u00D815.88", L"\u00D89.52", L"", 3.0, 0, 4},
             {kKit, 1, 0, L"AHK-56", L"\u00D815.88", L"\u00D89.52", L"", 3.5, 0, 4, 1},
             {kAhu, -1, 0, L"AHU-11", L"", L"", L"", 3.0, 0, -1, 0, L"AHU north", {2, 3}},
         }},
        {L"AHU joint",
         -1,
         L"HPX-224",
         {},
         L"",
         {
             {kOutdoor},
             {kJoint, 0, 0, L"BJ-2", L"\u00D822.22", L"\u00D89.52", L"", 8.0},
             {kKit, 1, 1, L"AHK-90", L"\u00D819.05", L"\u00D89.52", L"", 3.0, 0, 4},
             {kKit, 1, 0, L"AHK-90", L"\u00D819.05", L"\u00D89.52", L"", 3.0, 0, 4, 1},
             {kAhuJoint, -1, 0, L"", L"", L"", L"", 3.0, 0, -1, 0, L"", {2, 3}},
             {kAhu, 4, 0, L"AHU-22", L"", L"", L"", 3.0, 0, -1, 0, L"AHU south", {4}},
         }}}},
      {"three-pipe.vrf",
       L"Fixture three-pipe",
       0,
       {{3, L"Floor3", {{L"Lab", L"50", L"5200", L"5100"}}}},
       {{L"Three",
         1,
         L"HRX-280",
         {L"HRX-280"},
         L"",
         {
             {kOutdoor},
             {kModeBox, 0, 0, L"MS-2", L"\u00D815.88", L"\u00D89.52", L"\u00D812.7", 9.0, 2},
             {kIndoor, 1, 1, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 4.0, 0, -1, 0, L"IDU1"},
             {kIndoor, 1, 2, L"WAL-36", L"\u00D812.7", L"\u00D86.35", L"", 4.0, 0, -1, 0, L"IDU2"},
         }},
        {L"Mini",
         2,
         L"MNX-120",
         {L"MNX-120"},
         L"",
         {
             {kOutdoor},
             {kDistributor, 0, 0, L"MP4-2", L"\u00D815.88", L"\u00D89.52", L"\u00D812.7", 5.0, 2},
             {kIndoor, 1, 1, L"WAL-22", L"\u00D89.52", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU1"},
             {kIndoor, 1, 2, L"WAL-22", L"\u00D89.52", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU2"},
         }},
        {L"Beta", -1, L"HPX-140", {L"HPX-140"}, L"", {{kOutdoor}, {kIndoor, 0, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 6.0, 0, -1, 0, L"IDU1"}}},
        {L"Beta", -1, L"HPX-224", {L"HPX-224"}, L"", {{kOutdoor}, {kIndoor, 0, 0, L"WAL-45", L"\u00D812.7", L"\u00D86.35", L"", 6.0, 0, -1, 0, L"IDU1"}}}}},
      {"more.vrf",
       L"Fixture more",
       1,
       {{1, L"Floor1", {{L"Open office", L"120", L"12000", L"11000"}}}},
       {{L"Three modules",
         -1,
         L"HPX-420",
         {L"HPX-140", L"HPX-140", L"HPX-140"},
         L"OJ-3",
         {
             {kOutdoor},
             {kJoint, 0, 0, L"BJ-2", L"\u00D822.22", L"\u00D89.52", L"", 15.0},
             {kIndoor, 1, 0, L"WAL-45", L"\u00D812.7", L"\u00D86.35", L"", 5.0, 0, -1, 0, L"IDU1"},
             {kIndoor, 1, 1, L"WAL-56", L"\u00D815.88", L"\u00D89.52", L"", 6.0, 0, -1, 0, L"IDU2"},
         }},
        {L"AHU pair",
         -1,
         L"HPX-280",
         {L"HPX-280"},
         L"",
         {
             {kOutdoor},
             {kJoint, 0, 0, L"BJ-2", L"\u00D822.22", L"\u00D89.52", L"", 8.0},
             {kKit, 1, 0, L"AHK-56", L"\u00D815.88", L"\u00D89.52", L"", 3.0, 0, 4},
             {kKit, 1, 1, L"AHK-90", L"\u00D819.05", L"\u00D89.52", L"", 4.0, 0, 4, 1},
             {kAhuJoint, -1, 0, L"", L"", L"", L"", 3.0, 0, -1, 0, L"", {3, 2}},
             {kAhu, 4, 0, L"AHU-22", L"", L"", L"", 3.0, 0, -1, 0, L"AHU east", {4}},
         }},
        {L"Zones",
         -1,
         L"HPX-280",
         {L"HPX-280"},
         L"",
         {
             {kOutdoor},
             {kJoint, 0, 0, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 1, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU1", {}, {}, {}, 1, L"WRC-10"},
             {kJoint, 1, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 3, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU2", {}, {}, {}, 2},
             {kJoint, 3, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 5, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU3", {}, {}, {}, 2},
             {kJoint, 5, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 7, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU4", {}, {}, {}, 1},
             {kJoint, 7, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 9, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU5", {}, {}, {}, 3, L"WRC-10"},
             {kJoint, 9, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 11, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU6", {}, {}, {}, 4},
             {kJoint, 11, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 13, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU7", {}, {}, {}, 3},
             {kJoint, 13, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 15, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU8", {}, {}, {}, 4},
             {kJoint, 15, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 17, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU9", {}, {}, {}, 5},
             {kJoint, 17, 1, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 4.0},
             {kIndoor, 19, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU10", {}, {}, {}, 0},
             {kIndoor, 19, 1, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"IDU11", {}, {}, {}, 5},
         }}}},
      // Names in scripts beyond the ANSI code page: two systems whose names
      // are as long as each other.
      {"scripts.vrf",
       L"Новый проект",
       1,
       {{1, L"Όροφος 1", {{L"会议室", L"30", L"3000", L"3100"}, {L"Büro \U0001F600", L"12", L"1200", L"1300"}}}},
       {{L"Первая",
         -1,
         L"HPX-224",
         {L"HPX-224"},
         L"",
         {
             {kOutdoor},
             {kJoint, 0, 0, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 6.0},
             {kIndoor, 1, 0, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 3.0, 0, -1, 0, L"Блок 1"},
             {kIndoor, 1, 1, L"WAL-36", L"\u00D812.7", L"\u00D86.35", L"", 4.0, 0, -1, 0, L"空调 2"},
         }},
        {L"Вторая",
         -1,
         L"HPX-140",
         {L"HPX-140"},
         L"",
         {{kOutdoor}, {kIndoor, 0, 0, L"WAL-45", L"\u00D812.7", L"\u00D86.35", L"", 5.0, 0, -1, 0, L"Μονάδα 1"}}}}},
  };
  return projects;
}

// The project of the reading benchmark: systems of a chain of branch joints,
// each with an indoor unit on its left outlet.
inline constexpr int kLargeSystems = 50;
inline constexpr int kLargeIndoorPerSystem = 60;
inline constexpr const char* kLargeFile = "large.vrf";

}  // namespace fixture
