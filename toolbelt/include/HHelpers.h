// Bitmap, drawing, clipboard, file-type registration and text-table helpers.
#pragma once

#include <string>
#include <vector>

#include "ToolbeltApi.h"
#include "afxwin.h"

class TOOLBELT_API HImageFunc {
 public:
  // Loads a .bmp file at its own size as a DIB section into bitmap; TRUE when loaded.
  static int LoadBitmapFile(CString strPath, CBitmap& bitmap);
  // A new bitmap from the file, owned by the caller; nullptr when it cannot be loaded.
  static CBitmap* GetBitmapFromFile(CString strPath);
  // Makes target a width x height copy of source, stretched with halftoning.
  static void ScaleBitmap(CBitmap* pSource, CBitmap& target, int nWidth, int nHeight);
  // Converts a .bmp file to a JPEG file through the Quickconv library; false
  // when the library or its entry cannot be reached, else the converter's answer.
  static bool BmpFileToJpeg(CString strBmpPath, CString strJpgPath);
};

// Selects a new pen and solid brush into a device context for its lifetime.
class TOOLBELT_API HDcSetting {
 public:
  HDcSetting(CDC* pDC, int nPenStyle, int nPenWidth, COLORREF crPen, COLORREF crBrush);
  ~HDcSetting();
  HDcSetting(const HDcSetting&) = delete;
  HDcSetting& operator=(const HDcSetting&) = delete;

  // A second call first restores what the previous one selected.
  void set(CDC* pDC, int nPenStyle, int nPenWidth, COLORREF crPen, COLORREF crBrush);

 private:
  void Restore();

  int m_nPenStyle = 0;
  int m_nPenWidth = 0;
  COLORREF m_crPen = 0;
  CDC* m_pDC = nullptr;
  CBrush* m_pOldBrush = nullptr;
  CPen* m_pOldPen = nullptr;
  CPen* m_pPen = nullptr;
  CBrush* m_pBrush = nullptr;
};

class TOOLBELT_API HCommonFunc {
 public:
  // A copy of the clipboard's Unicode text; empty when the clipboard cannot be
  // opened or holds no text.
  static CString getClipBoard(CWnd* pOwner);
  static void EmptyClipboard(CWnd* pOwner);
};

// Registers a document file type: the class-root registry keys (extension,
// document type, icon, open command, ShellNew) and, for the Linux desktop, a
// MIME type for the extension and a desktop entry that opens it with the
// running program, under the user's data folder ($XDG_DATA_HOME or
// ~/.local/share), refreshed with the desktop tools when they are installed.
class TOOLBELT_API HRegisterExt {
 public:
  HRegisterExt(CString strExtension, CString strDocumentType, CString strIcon, bool bOpenCommand);
  static void regiserFileExt(CString strExtension, CString strDocumentType, CString strIcon, bool bOpenCommand);

 private:
  void registe();
  int RegSetExtension();
  int RegSetDocumentType();
  int RegSetDesktopType();
  CString GetShellOpenCommand();

  CString m_strExtension;
  CString m_strDocumentType;
  CString m_strIcon;
  bool m_bOpenCommand;
};

// One row of a text table: its cells in order.
class TOOLBELT_API HStrRow {
 public:
  HStrRow() = default;
  HStrRow(const HStrRow& other) = default;
  HStrRow& operator=(const HStrRow& other) = default;
  ~HStrRow() = default;

  void Add(const CString& strCell) { m_arCells.push_back(strCell); }
  int GetCount() const { return static_cast<int>(m_arCells.size()); }
  const std::vector<CString>& GetCells() const { return m_arCells; }

 private:
  std::vector<CString> m_arCells;
};

// A text table: rows at line feeds (empty lines skipped), cells at blanks
// (runs of blanks count as one), carriage returns removed from the cells.
class TOOLBELT_API HStrMatrix {
 public:
  explicit HStrMatrix(CString strText);
  HStrMatrix(const HStrMatrix& other) = default;
  HStrMatrix& operator=(const HStrMatrix& other) = default;
  ~HStrMatrix() = default;

  // The cells of a row; empty for an index outside the table.
  std::vector<CString> getRow(int nIndex);
  // The cell at that position of every row that has one.
  std::vector<CString> getColumn(int nIndex);
  int GetRowCount();
  // The cells of the first row; 0 without rows.
  int GetColumnCount();

 private:
  std::vector<HStrRow> m_arRows;
};
