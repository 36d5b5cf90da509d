// The CAD entity records: plain values with getters and setters that a drawing
// composition collects in a plotter and the drawing export reads back, telling
// the kinds apart by their run-time class. They draw nothing and know no file
// format. Lengths are drawing units; angles and heights are kept as given.
// Exported whole from the shared library Geomkit.
#pragma once

#include "acgeometry.h"
#include "afx.h"

// The base of every entity: a layer and a line-type name (the plotter leaves
// both empty).
class AFX_EXT_CLASS CAHUGeEntity : public CObject {
  DECLARE_DYNAMIC(CAHUGeEntity)

 public:
  ~CAHUGeEntity() override;

  const CString& GetLayer() const { return m_strLayer; }
  CString& GetLayer() { return m_strLayer; }
  void SetLayer(const CString& strLayer) { m_strLayer = strLayer; }
  const CString& GetLineType() const { return m_strLineType; }
  CString& GetLineType() { return m_strLineType; }
  void SetLineType(const CString& strLineType) { m_strLineType = strLineType; }

 protected:
  CAHUGeEntity();
  CAHUGeEntity(const CAHUGeEntity& other);
  CAHUGeEntity& operator=(const CAHUGeEntity& other);

 private:
  CString m_strLayer;
  CString m_strLineType;
};

class AFX_EXT_CLASS CAHUGeLine : public CAHUGeEntity {
  DECLARE_DYNAMIC(CAHUGeLine)

 public:
  CAHUGeLine();
  CAHUGeLine(AcGePoint3d ptStart, AcGePoint3d ptEnd);
  CAHUGeLine(const CAHUGeLine& other);
  CAHUGeLine& operator=(const CAHUGeLine& other);
  ~CAHUGeLine() override;

  const AcGePoint3d& GetStartPoint() const { return m_ptStart; }
  AcGePoint3d& GetStartPoint() { return m_ptStart; }
  void SetStartPoint(const AcGePoint3d& pt) { m_ptStart = pt; }
  const AcGePoint3d& GetEndPoint() const { return m_ptEnd; }
  AcGePoint3d& GetEndPoint() { return m_ptEnd; }
  void SetEndPoint(const AcGePoint3d& pt) { m_ptEnd = pt; }

 private:
  AcGePoint3d m_ptStart;
  AcGePoint3d m_ptEnd;
};

class AFX_EXT_CLASS CAHUGeCircle : public CAHUGeEntity {
  DECLARE_DYNAMIC(CAHUGeCircle)

 public:
  CAHUGeCircle();
  CAHUGeCircle(AcGePoint3d ptCenter, AcGeVector3d vNormal, double dbRadius);
  CAHUGeCircle(const CAHUGeCircle& other);
  CAHUGeCircle& operator=(const CAHUGeCircle& other);
  ~CAHUGeCircle() override;

  const AcGePoint3d& GetCenterPoint() const { return m_ptCenter; }
  AcGePoint3d& GetCenterPoint() { return m_ptCenter; }
  void SetCenterPoint(const AcGePoint3d& pt) { m_ptCenter = pt; }
  const AcGeVector3d& GetNormal() const { return m_vNormal; }
  AcGeVector3d& GetNormal() { return m_vNormal; }
  void SetNormal(const AcGeVector3d& v) { m_vNormal = v; }
  const double& GetRadius() const { return m_dbRadius; }
  double& GetRadius() { return m_dbRadius; }
  void SetRadius(const double& dbRadius) { m_dbRadius = dbRadius; }

 private:
  AcGePoint3d m_ptCenter;
  AcGeVector3d m_vNormal;
  double m_dbRadius;
};

// An arc is a circle with a start and an end angle, so it also passes the
// circle's IsKindOf test.
class AFX_EXT_CLASS CAHUGeArc : public CAHUGeCircle {
  DECLARE_DYNAMIC(CAHUGeArc)

 public:
  CAHUGeArc();
  CAHUGeArc(AcGePoint3d ptCenter, AcGeVector3d vNormal, double dbRadius, double dbStartAngle, double dbEndAngle);
  CAHUGeArc(const CAHUGeArc& other);
  CAHUGeArc& operator=(const CAHUGeArc& other);
  ~CAHUGeArc() override;

  const double& GetStartAngle() const { return m_dbStartAngle; }
  double& GetStartAngle() { return m_dbStartAngle; }
  void SetStartAngle(const double& db) { m_dbStartAngle = db; }
  const double& GetEndAngle() const { return m_dbEndAngle; }
  double& GetEndAngle() { return m_dbEndAngle; }
  void SetEndAngle(const double& db) { m_dbEndAngle = db; }

 private:
  double m_dbStartAngle;
  double m_dbEndAngle;
};

// An insert of a named block of a reference drawing file.
class AFX_EXT_CLASS CAHUGeBlock : public CAHUGeEntity {
  DECLARE_DYNAMIC(CAHUGeBlock)

 public:
  CAHUGeBlock();
  CAHUGeBlock(const CAHUGeBlock& other);
  CAHUGeBlock& operator=(const CAHUGeBlock& other);
  ~CAHUGeBlock() override;

  const CString& GetBlkName() const { return m_strBlkName; }
  CString& GetBlkName() { return m_strBlkName; }
  void SetBlkName(const CString& str) { m_strBlkName = str; }
  const CString& GetRefFile() const { return m_strRefFile; }
  CString& GetRefFile() { return m_strRefFile; }
  void SetRefFile(const CString& str) { m_strRefFile = str; }
  const AcGeScale3d& GetScaleFactors() const { return m_scale; }
  AcGeScale3d& GetScaleFactors() { return m_scale; }
  void SetScaleFactors(const AcGeScale3d& scale) { m_scale = scale; }
  const AcGePoint3d& GetInsertPoint() const { return m_ptInsert; }
  AcGePoint3d& GetInsertPoint() { return m_ptInsert; }
  void SetInsertPoint(const AcGePoint3d& pt) { m_ptInsert = pt; }

 private:
  CString m_strRefFile;
  CString m_strBlkName;
  AcGeScale3d m_scale;
  AcGePoint3d m_ptInsert;
};

class AFX_EXT_CLASS CAHUGeText : public CAHUGeEntity {
  DECLARE_DYNAMIC(CAHUGeText)

 public:
  CAHUGeText();
  CAHUGeText(const CAHUGeText& other);
  CAHUGeText& operator=(const CAHUGeText& other);
  ~CAHUGeText() override;

  const CString& GetText() const { return m_strText; }
  CString& GetText() { return m_strText; }
  void SetText(const CString& str) { m_strText = str; }
  const CString& GetTextStyle() const { return m_strTextStyle; }
  CString& GetTextStyle() { return m_strTextStyle; }
  void SetTextStyle(const CString& str) { m_strTextStyle = str; }
  const AcGePoint3d& GetInsertPoint() const { return m_ptInsert; }
  AcGePoint3d& GetInsertPoint() { return m_ptInsert; }
  void SetInsertPoint(const AcGePoint3d& pt) { m_ptInsert = pt; }
  const double& GetHeight() const { return m_dbHeight; }
  double& GetHeight() { return m_dbHeight; }
  void SetHeight(const double& db) { m_dbHeight = db; }
  const double& GetRotateAngle() const { return m_dbRotateAngle; }
  double& GetRotateAngle() { return m_dbRotateAngle; }
  void SetRotateAngle(const double& db) { m_dbRotateAngle = db; }

 private:
  CString m_strText;
  AcGePoint3d m_ptInsert;
  CString m_strTextStyle;
  double m_dbHeight;
  double m_dbRotateAngle;
};

class AFX_EXT_CLASS CAHUGeDim : public CAHUGeEntity {
  DECLARE_DYNAMIC(CAHUGeDim)

 public:
  CAHUGeDim();
  CAHUGeDim(const CAHUGeDim& other);
  CAHUGeDim& operator=(const CAHUGeDim& other);
  ~CAHUGeDim() override;

  const AcGePoint3d& GetStartPoint() const { return m_ptStart; }
  AcGePoint3d& GetStartPoint() { return m_ptStart; }
  void SetStartPoint(const AcGePoint3d& pt) { m_ptStart = pt; }
  const AcGePoint3d& GetEndPoint() const { return m_ptEnd; }
  AcGePoint3d& GetEndPoint() { return m_ptEnd; }
  void SetEndPoint(const AcGePoint3d& pt) { m_ptEnd = pt; }
  const double& GetLeadLength() const { return m_dbLeadLength; }
  double& GetLeadLength() { return m_dbLeadLength; }
  void SetLeadLength(const double& db) { m_dbLeadLength = db; }
  const CString& GetDimStyle() const { return m_strDimStyle; }
  CString& GetDimStyle() { return m_strDimStyle; }
  void SetDimStyle(const CString& str) { m_strDimStyle = str; }

 private:
  AcGePoint3d m_ptStart;
  AcGePoint3d m_ptEnd;
  double m_dbLeadLength;
  CString m_strDimStyle;
};

// A polyline: per vertex a point, a bulge and a start and an end width (the
// widths of the segment that starts at the vertex). The three arrays always
// agree: n points, n bulges, 2n widths.
class AFX_EXT_CLASS CAHUGePolyline : public CAHUGeEntity {
  DECLARE_DYNAMIC(CAHUGePolyline)

 public:
  CAHUGePolyline();
  explicit CAHUGePolyline(int nVertexes);
  CAHUGePolyline(const CAHUGePolyline& other);
  CAHUGePolyline& operator=(const CAHUGePolyline& other);
  ~CAHUGePolyline() override;

  // Sets the vertex count for n >= 1 (new vertices at the origin with zero
  // bulge and widths, surplus ones dropped); does nothing for n < 1.
  void SetVertexes(int n);
  int GetVertexes() const;
  // Stores a whole vertex at i >= 0, first growing the count to i + 1 when needed.
  void AddVertex(int i, AcGePoint3d pt, double dbBulge, double dbStartWidth, double dbEndWidth);
  // Indexed access: setters ignore an index out of range, getters return the
  // origin or 0 for it.
  void SetPoint(int i, const AcGePoint3d& pt);
  AcGePoint3d GetPoint(int i) const;
  void SetBulge(int i, double dbBulge);
  double GetBulge(int i) const;
  void SetWidths(int i, double dbStartWidth, double dbEndWidth);
  double GetStartWidths(int i) const;
  double GetEndWidths(int i) const;
  void SetClosed(int bClosed);
  int IsClosed() const;

 private:
  bool InRange(int i) const { return i >= 0 && i < GetVertexes(); }

  AcArray<AcGePoint3d> m_points;
  AcArray<double> m_bulges;
  AcArray<double> m_widths;
  int m_bClosed;
};

// A filled quadrilateral of four vertices, indices 0 to 3.
class AFX_EXT_CLASS CAHUGeSolid : public CAHUGeEntity {
  DECLARE_DYNAMIC(CAHUGeSolid)

 public:
  CAHUGeSolid();
  CAHUGeSolid(const CAHUGeSolid& other);
  CAHUGeSolid& operator=(const CAHUGeSolid& other);
  ~CAHUGeSolid() override;

  // Vertex i for 0 <= i <= 3; other indexes are ignored, or read as the origin.
  void SetVertex(int i, const AcGePoint3d& pt);
  AcGePoint3d GetVertex(int i) const;

 private:
  AcGePoint3d m_vertices[4];
};
