// The pipe line of a node in the piping diagram: a polyline (CPipeLineSegment,
// also the base of the wiring lines) with hit bands along its axis-parallel
// segments, vertex and label markers and a centred title; and the pipe entity
// (CPipeLineEntity), bound to the node's pipe record, labelled with its number,
// length, bends, diameters and the branch-joint models at its two ends, owning
// the pipe's property dialog. A segment's vertices are in the coordinates its
// editor gives it; a pipe's are diagram coordinates, as every symbol's
// rectangle is, and are scaled to the zoom where they are drawn.
#pragma once

#include "DiagramEntity.h"

class CEquipmentMap;
class CEditPipeDlg;
class PIPE;

class AFX_EXT_CLASS CPipeLineSegment : public CDiagramLine {
 public:
  CPipeLineSegment();
  ~CPipeLineSegment() override;

  // A plain segment with the entity fields copied; the vertices are not.
  CEntity* Clone() override;
  int GetHitCode(const CPoint& point, const CRect& rect) const override;
  int GetHitCode(CPoint point) const override;
  void Draw(CDC* pDC, CRect rect) override;
  // The square around the vertex at the index, half the marker size to each
  // side (the rectangle is not used).
  virtual CRect GetVertexMarkerRect(int nIndex, CRect rect = CRect()) const;

  // The midpoint of the longest segment that is not vertical, or of the last
  // segment when nMinLength is non-zero, there are more than two vertices and
  // the last segment is not vertical and longer than nMinLength. FALSE without
  // such a segment.
  BOOL GetLabelPoint(CPoint& pt, int nMinLength) const;
  // The square around the label point, half the marker size to each side.
  CRect GetLabelMarkerRect() const;
  // Puts the entity rectangle (the label box) at the label point.
  void SetRectAtLabelPoint();
  // The hit band of an axis-parallel segment, the full marker width to each
  // side; FALSE for a slanted one.
  BOOL GetSegmentBand(int x1, int y1, int x2, int y2, CRect& rect) const;
  // True when the point lies in the band of any segment.
  BOOL IsOnSegment(int x, int y) const;
  // Searches of the shortest segment (its right or left end) and of the last
  // horizontal one (its right end), for labels placed along the line.
  BOOL GetShortestSegmentLeft(double& dbAngle, CPoint& pt) const;
  BOOL GetShortestSegmentRight(double& dbAngle, CPoint& pt) const;
  BOOL GetLastHorizontalSegment(double& dbAngle, CPoint& pt) const;

  // The label point, or the origin when the line has none.
  CPoint LabelPointOrOrigin(int nMinLength) const;

  CList<CPoint, CPoint> m_PointList;  // the polyline's vertices
  CPoint m_pt;                        // the label box's anchor
  CSize m_size;                       // the label box's size
  int m_nColorMode = 0;               // 0 black, 1 blue, 2 red
  int m_nPenStyle = 0;                // a pen style
  int m_bShowLabel = 1;

 protected:
  void DrawSelectionMarkers(CDC* pDC, CRect rect) const override;
  BOOL ShortestSegment(CPoint& ptA, CPoint& ptB) const;
  // The best segment of a vertex array (see GetLabelPoint).
  static BOOL LabelPointOf(const CArray<CPoint, CPoint>& points, CPoint& pt, int nMinLength);
  // The label point of a vertex array, or where a line without one has it.
  static CPoint LabelPointOrOriginOf(const CArray<CPoint, CPoint>& points, int nMinLength);
  void Vertices(CArray<CPoint, CPoint>& points) const;
};

class AFX_EXT_CLASS CPipeLineEntity : public CPipeLineSegment {
 public:
  // nPipeKind 0 binds the line to the node's own pipe, 1 to an AHU kit's
  // outgoing pipe; a pipe of kind 0 into a branch joint of an AHU system
  // becomes kind 2 (drawn wide, its gas size noted "To IU").
  CPipeLineEntity(CList<CPoint, CPoint>& points, CEquipmentMap* pMap, int nPipeKind);
  ~CPipeLineEntity() override;

  void Draw(CDC* pDC, CRect rect) override;

  // The texts of the branch-joint labels at the start and end of the pipe.
  void GetJointLabels(CStringArray& arStart, CStringArray& arEnd, int& nDown) const;
  // The length text and the diameter text of the labels, and the "To IU"
  // note of a kind-2 pipe.
  void GetLabelTexts(CString& szLength, CString& szDiameter, CString& szNote) const;

  // Where the labels go at a zoom: the texts, the label point on the drawn
  // path, the diameter, note and length boxes, the boxes of the start and
  // end joint labels (in list order) and their leader lines.
  struct LabelLayout {
    CStringArray arStart, arEnd;
    int nDown = 0;
    CString szLength, szDiameter, szNote;
    CPoint ptLabel;
    CRect rcDiameter, rcNote, rcLength;
    CArray<CRect, CRect> arStartBoxes, arEndBoxes;
    CArray<CPoint, CPoint> arStartLeader, arEndLeader;
    // The diameter text as drawn: one line in rcDiameter, or its sizes one a
    // line stacked upward from there (see FitLabelLayout).
    CStringArray arDiameterLines;
    CArray<CRect, CRect> arDiameterBoxes;
  };
  LabelLayout GetLabelLayout(double dbZoom) const;
  // The vertices as the pipe is drawn at the zoom, rounded to the nearest
  // pixel as the framework rounds the rectangles it draws.
  void GetDrawnPoints(double dbZoom, CArray<CPoint, CPoint>& points) const;
  // How far the diagram point lies from the pipe, in diagram units: from its
  // nearest segment, its label box or the boxes of its length, size and note
  // texts (0 inside them).
  double DistanceTo(CPoint ptDiagram) const;
  // A window point is looked at where the piping editor finds it in the
  // diagram: the pipe is hit when the editor picks it there.
  int GetHitCode(const CPoint& point, const CRect& rect) const override;
  // The layout as it is drawn in the font selected on the device: every
  // branch-joint label as wide as the widest of its list and one line of the
  // font high, so that none is cut or drawn over its neighbour; the end
  // labels up to the right of the last vertex when on its left they would
  // cover a symbol and on its right they would not; a diameter text wider
  // than the segment it stands on broken after each size, the sizes stacked
  // upward (the note above them).
  void FitLabelLayout(CDC* pDC, LabelLayout& layout) const;
  // The vertices at the zoom with a small marker square at each end that has
  // joint labels.
  void GetDrawnPath(double dbZoom, const CStringArray& arStart, const CStringArray& arEnd,
                    CArray<CPoint, CPoint>& path) const;

  int m_nKind = 4;
  PIPE* m_pPipe = nullptr;  // points into the node
  int m_nPipeKind;
  CEquipmentMap* m_pMap;  // not owned
  CEditPipeDlg* m_pDlg = nullptr;  // owned

 protected:
  // The vertex and label markers where the pipe is drawn.
  void DrawSelectionMarkers(CDC* pDC, CRect rect) const override;
};
