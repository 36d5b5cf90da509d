// The in-memory collector of a drawing: every drawing call creates one entity
// record and appends it; the drawing export walks the list by index. The
// plotter owns its entities and deletes them when it is destroyed.
#pragma once

#include <vector>

#include "AHUGeEntity.h"

class AFX_EXT_CLASS CAHUGeoPlotter {
 public:
  CAHUGeoPlotter();
  virtual ~CAHUGeoPlotter();

  int GetSize() const;
  // The entity at i, or nullptr when i is out of range; it stays the plotter's.
  CAHUGeEntity* GetEntity(int i);

  void DrawLine(AcGePoint3d ptStart, AcGePoint3d ptEnd);
  void DrawCircle(AcGePoint3d ptCenter, double dbRadius);
  void DrawArc(AcGePoint3d ptCenter, double dbRadius, double dbStartAngle, double dbEndAngle);
  // A null name or file gives an empty text.
  void DrawBlock(AcGePoint3d ptInsert, AcGeScale3d scale, const wchar_t* szBlkName, const wchar_t* szRefFile);
  void DrawTextW(AcGePoint3d ptInsert, double dbHeight, double dbRotateAngle, const wchar_t* szText);
  void DrawSolid(AcGePoint3d pt0, AcGePoint3d pt1, AcGePoint3d pt2, AcGePoint3d pt3);
  void DrawPolyline(const AcArray<AcGePoint3d>& points, int bClosed);
  void DrawPolyline2(const AcArray<AcGePoint3d>& points, const AcArray<double>& bulges, int bClosed);
  // Extra bulges and widths are ignored, missing ones stay 0.
  void DrawPolyline3(const AcArray<AcGePoint3d>& points, const AcArray<double>& bulges,
                     const AcArray<double>& widths, int bClosed);

  // The point at a distance from base in the direction of angle (radians); z is 0.
  static AcGePoint3d Arx_Polar(AcGePoint3d ptBase, double dbAngle, double dbDistance);
  // Appends four points of a rectangle of the given length and width turned by
  // angle: mode 0 with the base at the centre (the two ends of the length axis,
  // then of the width axis), mode 1 with the base at a corner (the corners in
  // outline order), any other mode four origins. Returns 1.
  static int CalculateRectPoint(AcGePoint3d ptBase, int nMode, double dbLength, double dbWidth, double dbAngle,
                                AcArray<AcGePoint3d>& points);
  // a / b per axis; a ratio not above 0, or a zero divisor, gives 1.
  static AcGeScale3d CalculateScale(AcGeScale3d a, AcGeScale3d b);

 protected:
  // Plotters are not copyable: a copy starts empty and assignment does nothing.
  CAHUGeoPlotter(const CAHUGeoPlotter& other);
  CAHUGeoPlotter& operator=(const CAHUGeoPlotter& other);

 private:
  void Append(CAHUGeEntity* pEntity);

  std::vector<CAHUGeEntity*> m_entities;
};

// The midpoint of two points.
AFX_EXT_API AcGePoint3d CentPoint(const AcGePoint3d& pt1, const AcGePoint3d& pt2);
// The midpoint with one coordinate moved to a side of the box of the two
// points: 0 the top (larger y), 1 the bottom, 2 the left (smaller x), 3 the
// right; any other side the plain midpoint.
AFX_EXT_API AcGePoint3d BoundPoint(const AcGePoint3d& pt1, const AcGePoint3d& pt2, int nSide);
