// The piping page of the main window (template 104): the piping editor over
// most of its surface and, above it, the palette strip of equipment pictures
// from which equipment is dragged onto the diagram, the indoor-unit catalogue
// choice, the picture-list button, two zoom buttons and the zoom slider. The
// page chooses the system edited when it is shown and runs the check before
// the main window leaves it.
#pragma once

#include <memory>
#include <unordered_set>

#include "BtnST.h"
#include "DiagramFwd.h"
#include "PipeEditorRes.h"
#include "SystemViews.h"
#include "XInfoTip.h"
#include "afxcmn.h"
#include "afxdialogex.h"
#include "afxtempl.h"

class CDrawEquipmentEditor;
class CDrawPictureStatic;
class CDrawShowDialog;
class CEquipmentMap;
class CInUnitMap;
class CMP2Map;
class CMP4Map;
class CMSMap;
class CSelectPicsListDlg;
class CUnit;
class CUnitSystem;

// The system manager that stands beside the piping page, as the page uses it.
// The main window's floor implements it and sets g_pMakeSystemManager, through
// which the page makes one on its first showing; without that (headless use)
// the page makes none.
class AFX_EXT_CLASS HSystemManagerPane {
 public:
  virtual ~HSystemManagerPane() = default;
  // Marks the system the page shows in the manager's list.
  virtual void RefreshCurruentSystemSign(CUnitSystem* pSystem) = 0;
};

// The system manager, or null while none exists.
AFX_EXT_DATA extern HSystemManagerPane* g_pSystemManagerPane;
// Makes and creates a system manager whose parent is the window.
using SystemManagerMaker = std::unique_ptr<CDialogEx> (*)(CWnd* pParent);
AFX_EXT_DATA extern SystemManagerMaker g_pMakeSystemManager;

// The connect-pipe style a system series gives a new system; nKeep when the
// series names no style.
AFX_EXT_API int ConnectPipeStyleOfSeries(const CString& szSeries, int nKeep);

class AFX_EXT_CLASS CDrawingDlg : public CDialogEx, public HSystemView {
 public:
  explicit CDrawingDlg(CWnd* pParent = nullptr);
  CDrawingDlg(const CDrawingDlg&) = delete;
  CDrawingDlg& operator=(const CDrawingDlg&) = delete;
  ~CDrawingDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The page shows no system once its system or the project goes.
  void ForgetSystem(CUnitSystem* pSystem) override {
    if (m_pUnitSystem == pSystem) m_pUnitSystem = nullptr;
  }
  void ForgetProject() override { m_pUnitSystem = nullptr; }

  // The check before the page may be left: every system is calculated and
  // its drawing tested; 1 when all pass. The systems of the set (those whose
  // calculation and pictures are already those of their state) are tested
  // without being calculated and drawn again.
  int JusticeUnitSystemRight(const std::unordered_set<const CUnitSystem*>* pUpToDate = nullptr);
  // Whether the last check that failed said what and why in a box of its own.
  bool m_bCheckToldWhy = false;

  // Refills the indoor-catalogue choice for the system shown and rebuilds the palette.
  void InitCmbIduCatalog();
  // The system drawn in the editor (none: an empty editor), the one before let go.
  void ShowSystem(CUnitSystem* pSystem);
  // Places the catalogue choice below the zoom, as wide as its longest name needs.
  void PlaceCatalogCombo();
  // Rebuilds the palette for the chosen indoor-unit catalogue.
  void OnCbnSelchangeComboIduCatalog();
  // Rebuilds the palette for the catalogue name.
  void UpdatePicAr(CString szCatalog);
  // Lays the existing palette pictures out again, as many as fit left of
  // PaletteRight; no current picture after.
  void RefreshPicAr();
  // Where the palette's pictures must end, in the page's client coordinates.
  int PaletteRight();
  // Clears the placed mark of the palette pictures of units taken off the diagram.
  void SetpUnitNoLayered(CUnit* pUnit);
  void SetpUnitNoLayered();
  void SetpUnitNoLayered(CMP4Map* pBox);
  void SetpUnitNoLayered(CMSMap* pBox);
  void SetpUnitNoLayered(CMP2Map* pJoint);
  // Erases the selection frame of every palette picture.
  void DeleteAllEquipmentRect();
  // Does nothing (the notice of a placed unit is not shown).
  void NoticeAlreadyLayered(CPoint ptA, CPoint ptB);
  // Destroys the notice window when one exists.
  void DeleteNoticeAlreadyLayered();
  // A null node clears the current picture; any other does nothing.
  void SetPictureStatic(CEquipmentMap* pNode);
  // The number of palette slots a strip of the size holds.
  static int SlotCount(int nWidth, int nHeight);
  // Puts the system manager this page made where it stands on the page: the
  // lower right quarter, 260 pixels wide; the drawing scrolls clear of it.
  // At the manager's creation and at every size change of the page.
  void PlaceSystemManager();
  // Shows the line that tells how to make a system while the page and its
  // editor show none (drawing directly), and hides it otherwise.
  void RefreshNoSystemHint();
  // The text of that line.
  static CString NoSystemHintText();

  // The page's editor; null before the dialog is initialised.
  CDrawEquipmentEditor* GetEditor() const { return m_pDrawEditor.get(); }

  // Fields the palette pictures, the picture list and the editor use.
  CArray<CDrawPictureStatic*, CDrawPictureStatic*> m_PicAr;  // owned
  CDrawPictureStatic* m_pCurPicture = nullptr;               // source of a drag
  int m_bDragging = 0;                                       // 1 from a palette press to the release
  CXInfoTip m_InfoTip;
  int m_bHideMP4 = 0;  // product switches of "_MS_MP4"
  int m_bHideMS = 0;
  int m_bHideAHU = 0;
  CUnitSystem* m_pUnitSystem = nullptr;         // the system shown, not owned
  CSelectPicsListDlg* m_pPicListDlg = nullptr;  // owned
  int m_nPicCount = 0;                          // slots of the strip
  int m_nFirstUnit = 0;                         // first unit shown in the strip
  CWnd* m_pNoticeWnd = nullptr;                 // owned; nothing creates it
  CString m_szIduCatalog;                       // the catalogue last chosen
  CStringArray m_arIduCatalogs;                 // the catalogues of the combo's items, in their order

  CStatic m_staticPic;
  CButtonST m_btnUp;
  CButtonST m_btnDown;
  CButtonST m_btnZoomIn;
  CButtonST m_btnZoomOut;
  CSliderCtrl m_sliderZoom;
  CComboBox m_cbIduCatalog;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnButtonUp();
  afx_msg void OnButtonDown();
  afx_msg void OnButtonZoomIn();
  afx_msg void OnButtonZoomOut();
  afx_msg void OnReleasedcaptureSlider(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  // Reads the product switches of "_MS_MP4".
  void ReadProductSwitches();
  // The strip's arrow pictures, read when the page first shows: a page that
  // stays hidden never needs them.
  void LoadArrowBitmaps();
  bool m_bArrowBitmaps = false;
  // The first showing's choice of system, in selection mode 1.
  void ChooseSystemToEdit();
  // Deletes every palette picture.
  void DeletePictures();
  // The editor's picture rebuilt after a zoom change.
  void Zoom(double dbZoom);
  // Places the line without a system left of the catalogue choice and the zoom.
  void PlaceNoSystemHint();

  std::unique_ptr<CContainer> m_pContainer;
  std::unique_ptr<CDrawEquipmentEditor> m_pDrawEditor;
  std::unique_ptr<CDialogEx> m_pSystemManager;  // created by this page
  CDrawShowDialog* m_pDrawShowDialog = nullptr;  // owned
  CBrush m_brWhite;
};

// The one piping page; null until its dialog is initialised.
AFX_EXT_DATA extern CDrawingDlg* g_pDrawingDlg;
