// The load items of a room's detailed calculation: walls, windows, ground,
// roofs, people, equipment, lighting, fresh air, inner walls, food, water
// surfaces and air infiltration. Inputs are texts (empty or not numeric counts
// as 0); temperatures are °C, areas m², K W/(m²·K), loads W.
#pragma once

#include "ParameterBase.h"

class CIDPEx;
class CIDPRecordReader;
class CIDPRecordWriter;

// Type codes (nStyle) of the load items.
enum {
  LOADITEM_WALL = 1,
  LOADITEM_WINDOW = 2,
  LOADITEM_GROUND = 3,
  LOADITEM_ROOF = 4,
  LOADITEM_BODY = 5,
  LOADITEM_EQUIPMENT = 6,
  LOADITEM_LIGHT = 7,
  LOADITEM_NEWAIR = 8,
  LOADITEM_INWALL = 9,
  LOADITEM_FOOD = 10,
  LOADITEM_WATER = 11,
  LOADITEM_AIRINFLITRATED = 12,
};

// An outside wall: the harmonic wall load of the project's wall construction.
class AFX_EXT_CLASS CParameterWall : public CParameterBase {
 public:
  CParameterWall();
  void Calculate() override;
  // 200 W in every hour.
  void FillDefaultLoad() override;

  CString m_szArea;
  CString m_szK;
  CString m_szDirection;  // "EAST", "NORTHEAST", ... (GetDirectionIndex)
};

// A window: conduction, weighted by the inner shading coefficient, plus solar gain.
class AFX_EXT_CLASS CParameterWindow : public CParameterBase {
 public:
  CParameterWindow();
  void Calculate() override;

  CString m_szArea;
  CString m_szK;
  CString m_szDirection;
  CString m_szInShadeCo;
};

// Ground: fixed temperature differences to the ground in summer and winter.
class AFX_EXT_CLASS CParameterGround : public CParameterBase {
 public:
  CParameterGround();
  void Calculate() override;

  CString m_szArea;
  CString m_szK;
  CString m_szWinterDifferentTemp;  // K
  CString m_szSummerDifferentTemp;  // K

 protected:
  explicit CParameterGround(int nStyleCode);
};

// An inner wall to a space of fixed temperature difference; computed as ground.
class AFX_EXT_CLASS CParameterInWall : public CParameterGround {
 public:
  CParameterInWall();
};

// A roof of the project's wall construction.
class AFX_EXT_CLASS CParameterRoof : public CParameterBase {
 public:
  CParameterRoof();
  void Calculate() override;

  CString m_szArea;
  CString m_szK;  // used for the heating load only
};

// People: 108 W total and 70 W sensible per person present.
class AFX_EXT_CLASS CParameterBody : public CParameterBase {
 public:
  CParameterBody();
  void Calculate() override;

  CString m_szBodyCount;
  double m_dbTime[24];  // share present per hour, percent
};

// Equipment of a power used by a schedule.
class AFX_EXT_CLASS CParameterEquipment : public CParameterBase {
 public:
  CParameterEquipment();
  void Calculate() override;

  CString m_szPower;    // W
  double m_dbTime[24];  // use per hour, percent
};

// Lighting of a power used by a schedule.
class AFX_EXT_CLASS CParameterLight : public CParameterBase {
 public:
  CParameterLight();
  void Calculate() override;

  CString m_szPower;    // W
  double m_dbTime[24];  // use per hour, percent
};

// Fresh air brought in from outside.
class AFX_EXT_CLASS CParameterNewAir : public CParameterBase {
 public:
  CParameterNewAir();
  void Calculate() override;
  virtual void CalculateSensible();

  CString m_szFrequencyHourly;  // m³/h
};

// Food: sensible heat of the people eating.
class AFX_EXT_CLASS CParameterFood : public CParameterBase {
 public:
  CParameterFood();
  void Calculate() override;
  virtual void CalculateSensible();

  CString m_szPeopleNum;
  CString m_szPrecentCo;     // share, used as the factor itself
  CString m_szSensibleHeat;  // W per person
};

// An open water surface: 50 g/(m²·h) evaporated.
class AFX_EXT_CLASS CParameterWater : public CParameterBase {
 public:
  CParameterWater();
  void Calculate() override;

  CString m_szArea;
  CString m_szK;  // kept, not used
};

// Outside air that enters through doors (per person) and leaks (air changes).
class AFX_EXT_CLASS CParameterAirInflitrated : public CParameterBase {
 public:
  CParameterAirInflitrated();
  void Calculate() override;
  virtual void CalculateSensible();

  CString m_szFrequencyHourly;        // air changes per hour
  CString m_szHourPeople;             // people per hour
  CString m_szInflitratedAirVolumn;   // m³ per person
};

// A new load item of a type code, null for a code outside 1 to 12.
AFX_EXT_API CParameterBase* NewLoadItem(int nStyle);
// A new item of the source's type with the source's inputs (schedules
// included) and no results; null for a type outside 1 to 12.
AFX_EXT_API CParameterBase* CopyLoadItem(const CParameterBase* pSource);
// The item's record: "nStyle" and its input keys; into a tree node, or into
// a record written whole.
AFX_EXT_API void SaveLoadItem(const CParameterBase* pLoadItem, CIDPEx* pItem);
AFX_EXT_API void WriteLoadItem(const CParameterBase* pLoadItem, CIDPRecordWriter& record);
// A new item read from its record, for the room; null for a type outside 1 to
// 12 or a schedule ("Time") that does not hold exactly 24 values.
AFX_EXT_API CParameterBase* ReadLoadItem(CIDPEx* pItem, CRoom* pRoom);
// The same from a record read from the file's bytes.
AFX_EXT_API CParameterBase* ReadLoadItem(const CIDPRecordReader& item, CRoom* pRoom);
