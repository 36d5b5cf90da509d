// The file and folder dialogs: the responder answers when installed, otherwise
// Qt's dialogs ask the user. Paths come back in the Windows form the suite uses.
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <cstring>

#include "afxdialogex.h"
#include "afxdlgs.h"
#include "win/wndrecord.h"

using namespace port::qt;

namespace {

// "Desc (*.a)|*.a;*.b|All(*.*)|*.*||" -> Qt's "Desc (*.a *.b);;All (*)". Qt reads
// the patterns from the description's last bracket group, so a description
// that already names its patterns (as Windows filters do) loses that group
// first: the patterns are shown once.
QString QtFilter(const CString& filter, int nIndex, QString* pSelected) {
  // A filter ending in "||" splits into two empty parts at the end, and that empty pair stops the
  // loop. After a single closing bar there is one part left over, which the i + 1 test skips.
  QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // On Windows "*.*" means every file, but read as a plain wildcard it would demand a dot in the
    // name, so it becomes "*".
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    QString description = parts[i].trimmed();
    if (description.endsWith(QLatin1Char(')'))) {
      const qsizetype open = description.lastIndexOf(QLatin1Char('('));
      // A description that is nothing but a bracket group has open == 0 and is kept whole, since
      // cutting it would leave no text to show.
      if (open > 0) description = description.left(open).trimmed();
    }
    out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  // nIndex counts from 1, as nFilterIndex does. Outside the list, *pSelected is left as it was, so
  // a null string leaves the choice of filter to Qt.
  if (pSelected && nIndex >= 1 && nIndex <= out.size()) *pSelected = out[nIndex - 1];
  return out.join(QStringLiteral(";;"));
}

// Adds the default extension only when the name itself has no dot. The search starts after the
// last slash of either kind: for "C:\a.b\file" and "txt", slash is 6, the dot at 4 is not seen,
// and the result is "C:\a.b\file.txt". With no slash, ReverseFind gives -1 and the whole string is
// searched.
CString WithDefaultExt(const CString& path, const CString& defExt) {
  if (defExt.IsEmpty() || path.IsEmpty()) return path;
  int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
  if (path.Find(L'.', slash + 1) >= 0) return path;
  return path + L"." + defExt;
}

// The folder of the last file chosen in a file dialog of this run.
CString& LastFolder() {
  static CString s_folder;
  return s_folder;
}

// The folder a file dialog starts in, as Windows chooses it: the one the
// program gives; else the folder of the last file chosen in this run; else
// the person's documents folder (the home folder without one). In Windows form.
CString StartFolder(LPCWSTR lpszGiven) {
  if (lpszGiven != nullptr && *lpszGiven != 0) return lpszGiven;
  if (!LastFolder().IsEmpty()) return LastFolder();
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return CString(port::WindowsPath(folder.toStdString()).c_str());
}

// What a PIDLIST_ABSOLUTE really points to here: a plain path, not a shell item list.
// SHBrowseForFolderW allocates it, SHGetPathFromIDListW reads it, and ILFree or CoTaskMemFree
// deletes it.
struct PidlData {
  wchar_t path[MAX_PATH];
};

}  // namespace

IMPLEMENT_DYNAMIC(CFileDialog, CCmdTarget)
IMPLEMENT_DYNAMIC(CFolderPickerDialog, CFileDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags, LPCTSTR lpszFilter,
                         CWnd* pParentWnd, DWORD, BOOL)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt ? lpszDefExt : L""),
      m_strFileName(lpszFileName ? lpszFileName : L""),
      m_strFilter(lpszFilter ? lpszFilter : L""),
      m_pParentWnd(pParentWnd) {
  // The buffer is filled with zeros and the copy stops one short of its end, so even an overlong
  // name stays terminated. m_ofn.lpstrFile points into this storage, so the buffer must not be
  // resized later.
  m_fileBuffer.assign(MAX_PATH, L'\0');
  wcsncpy(m_fileBuffer.data(), m_strFileName.GetString(), MAX_PATH - 1);
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.hwndOwner = CWnd::GetSafeHwnd(pParentWnd);
  m_ofn.lpstrFile = m_fileBuffer.data();
  m_ofn.nMaxFile = MAX_PATH;
  m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
  // This pointer and lpstrFilter borrow the text of the member strings, so they hold only while
  // those strings are unchanged.
  m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString();
  m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : m_strFilter.GetString();
  m_ofn.nFilterIndex = 1;
}

CFileDialog::~CFileDialog() = default;

// Fills m_paths from the responder or from Qt, and the Get... methods then read their answers from
// it. Callers may change m_ofn between construction and this call: title, flags, filter index and
// starting folder are read here.
INT_PTR CFileDialog::DoModal() {
  // Paths of an earlier run go first, so that after a cancel GetPathName returns an empty string.
  m_paths.clear();
  port::CModalRequest req;
  req.kind = m_bOpenFileDialog ? port::ModalKind::FileOpen : port::ModalKind::FileSave;
  // Without a title of its own the dialog has the system's, in the language
  // the toolkit speaks (SetUserInterfaceLanguage).
  req.strCaption = m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle)
                                    : CString(QFileDialog::tr(m_bOpenFileDialog ? "Open" : "Save As").toStdWString().c_str());
  req.nType = m_ofn.Flags;
  req.strFilter = m_strFilter;
  req.strDefExt = m_strDefExt;
  req.strFileName = m_ofn.lpstrFile ? m_ofn.lpstrFile : L"";
  req.strInitialDir = StartFolder(m_ofn.lpstrInitialDir);
  req.pWnd = m_pParentWnd;
  port::CModalReply reply;
  if (port::AskResponder(req, reply)) {
    // OK without a path counts as a cancel. This and the same test on chosen below ensure that
    // m_paths.front() exists further down.
    if (reply.nResult != IDOK || reply.paths.empty()) return IDCANCEL;
    for (const CString& p : reply.paths) m_paths.push_back(WithDefaultExt(p, m_strDefExt));
  } else {
    QString selected;
    QString filter = QtFilter(m_strFilter, static_cast<int>(m_ofn.nFilterIndex), &selected);
    QString dir = QString::fromStdString(port::NativePath(req.strInitialDir.GetString()));
    QString name = Q(req.strFileName);
    // A name with '*' is a pattern and not a file to preselect, so only the folder is passed.
    // Otherwise "/home/u" and "a.txt" become "/home/u/a.txt", while an empty name leaves
    // "/home/u/".
    if (!name.contains(QLatin1Char('*'))) dir = dir.isEmpty() ? name : dir + QLatin1Char('/') + name;
    QFileDialog::Options opts;
    // The two flags have opposite senses: Qt asks before overwriting unless told not to, Windows
    // asks only when told to.
    if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT)) opts |= QFileDialog::DontConfirmOverwrite;
    QStringList chosen;
    // Over the window a person sees for the owner, never the hidden host window.
    QWidget* parent = SeenOwnerWindow(m_ofn.hwndOwner);
    if (m_bOpenFileDialog && (m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
      chosen = QFileDialog::getOpenFileNames(parent, Q(req.strCaption), dir, filter, &selected, opts);
    } else {
      QString one = m_bOpenFileDialog ? QFileDialog::getOpenFileName(parent, Q(req.strCaption), dir, filter, &selected, opts)
                                      : QFileDialog::getSaveFileName(parent, Q(req.strCaption), dir, filter, &selected, opts);
      if (!one.isEmpty()) chosen << one;
    }
    if (chosen.isEmpty()) return IDCANCEL;
    for (const QString& p : chosen) m_paths.push_back(WithDefaultExt(CString(port::WindowsPath(p.toStdString())), m_strDefExt));
  }
  // Only the first path goes into the buffer, even after a multiple selection; the rest are
  // reached through GetStartPosition and GetNextPathName.
  wcsncpy(m_fileBuffer.data(), m_paths.front().GetString(), MAX_PATH - 1);
  m_fileBuffer[MAX_PATH - 1] = 0;
  // GetFolderPath reads m_paths, so this must follow the filling above. A path without a folder
  // leaves the remembered one in place.
  if (!GetFolderPath().IsEmpty()) LastFolder() = GetFolderPath();
  return IDOK;
}

CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : m_paths.front(); }

CString CFileDialog::GetFileName() const {
  CString p = GetPathName();
  int slash = std::max(p.ReverseFind(L'\\'), p.ReverseFind(L'/'));
  return p.Mid(slash + 1);
}

// The extension starts after the last dot and GetFileTitle ends before it: "a.tar.gz" gives "gz"
// and "a.tar". Working from GetFileName keeps dots in folder names out of it.
CString CFileDialog::GetFileExt() const {
  CString n = GetFileName();
  int dot = n.ReverseFind(L'.');
  return dot < 0 ? CString() : n.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString n = GetFileName();
  int dot = n.ReverseFind(L'.');
  return dot < 0 ? n : n.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  CString p = GetPathName();
  int slash = std::max(p.ReverseFind(L'\\'), p.ReverseFind(L'/'));
  return slash < 0 ? CString() : p.Left(slash);
}

// A POSITION here is the index plus one, so that null can mean the end while index 0 is still
// valid.
POSITION CFileDialog::GetStartPosition() const {
  return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  // With two paths, pos 1 gives index 0 and moves to 2; pos 2 gives index 1 and becomes null. A
  // null pos wraps round to the largest size_t, fails the range test and yields an empty string.
  size_t i = static_cast<size_t>(reinterpret_cast<intptr_t>(pos)) - 1;
  if (i >= m_paths.size()) {
    pos = nullptr;
    return CString();
  }
  pos = i + 1 < m_paths.size() ? reinterpret_cast<POSITION>(static_cast<intptr_t>(i + 2)) : nullptr;
  return m_paths[i];
}

CFolderPickerDialog::CFolderPickerDialog(LPCTSTR lpszFolder, DWORD dwFlags, CWnd* pParentWnd, DWORD)
    : CFileDialog(TRUE, nullptr, nullptr, dwFlags, nullptr, pParentWnd), m_strFolder(lpszFolder ? lpszFolder : L"") {}

CFolderPickerDialog::~CFolderPickerDialog() = default;

// Replaces the file dialog's DoModal entirely, so LastFolder is neither read nor updated. The
// chosen folder becomes the single entry of m_paths: GetPathName returns it, and GetFolderPath
// returns its parent.
INT_PTR CFolderPickerDialog::DoModal() {
  BROWSEINFOW bi{};
  bi.hwndOwner = m_ofn.hwndOwner;
  bi.lpszTitle = m_ofn.lpstrTitle;
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
  if (pidl == nullptr) return IDCANCEL;
  wchar_t path[MAX_PATH];
  BOOL bOk = SHGetPathFromIDListW(pidl, path);
  // Freed before bOk is tested, so both outcomes release the list.
  CoTaskMemFree(pidl);
  if (!bOk) return IDCANCEL;
  m_paths.assign(1, CString(path));
  wcsncpy(m_ofn.lpstrFile, path, MAX_PATH - 1);
  return IDOK;
}

// Returns null on cancel, on an empty answer or without lpbi. Otherwise the caller owns the result
// and must free it.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
  if (lpbi == nullptr) return nullptr;
  port::CModalRequest req;
  req.kind = port::ModalKind::Folder;
  req.strText = lpbi->lpszTitle ? lpbi->lpszTitle : L"";
  req.strCaption = L"Browse For Folder";
  req.nType = lpbi->ulFlags;
  req.pWnd = CWnd::FromHandle(lpbi->hwndOwner);
  CString chosen;
  port::CModalReply reply;
  if (port::AskResponder(req, reply)) {
    if (reply.nResult != IDOK || reply.paths.empty()) return nullptr;
    chosen = reply.paths.front();
  } else {
    QString dir = QFileDialog::getExistingDirectory(SeenOwnerWindow(lpbi->hwndOwner), Q(req.strText));
    if (dir.isEmpty()) return nullptr;
    chosen = CString(port::WindowsPath(dir.toStdString()));
  }
  // The braces zero the array, so the copy of at most MAX_PATH - 1 characters is terminated and a
  // longer path is cut.
  auto* data = new PidlData{};
  wcsncpy(data->path, chosen.GetString(), MAX_PATH - 1);
  // The display name is the last part of the path, or the whole path if it has no backslash. The
  // caller's buffer must hold MAX_PATH characters.
  if (lpbi->pszDisplayName) {
    int slash = chosen.ReverseFind(L'\\');
    wcsncpy(lpbi->pszDisplayName, chosen.Mid(slash + 1).GetString(), MAX_PATH - 1);
    lpbi->pszDisplayName[MAX_PATH - 1] = 0;
  }
  return reinterpret_cast<PIDLIST_ABSOLUTE>(data);
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
  if (pidl == nullptr || pszPath == nullptr) return FALSE;
  const auto* data = reinterpret_cast<const PidlData*>(pidl);
  wcsncpy(pszPath, data->path, MAX_PATH - 1);
  pszPath[MAX_PATH - 1] = 0;
  // An empty path counts as failure, though pszPath has by then been overwritten.
  return pszPath[0] != 0;
}

void ILFree(PIDLIST_ABSOLUTE pidl) { delete reinterpret_cast<PidlData*>(pidl); }
// Takes the pointer to be a PidlData, as ILFree does, so it must come from SHBrowseForFolderW and
// go to just one of the two, once. Null does nothing.
void CoTaskMemFree(LPVOID pv) { delete static_cast<PidlData*>(pv); }

// ---------------------------------------------------------------------------
// CDialogEx

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogEx::CDialogEx() = default;
CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}
CDialogEx::CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog(lpszTemplateName, pParentWnd) {}
CDialogEx::~CDialogEx() = default;

// CLR_NONE turns the colour off: the brush is dropped, none is made, and both handlers below fall
// back to CDialog. Before the window exists the colour is only stored, and the first painting
// picks it up.
void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint) {
  m_clrBackground = color;
  // The old brush must go first, because a CBrush that still holds a handle cannot take a new one.
  m_brBkgr.DeleteObject();
  if (color != CLR_NONE) m_brBkgr.CreateSolidBrush(color);
  if (bRepaint && m_hWnd) Invalidate();
}

BOOL CDialogEx::OnEraseBkgnd(CDC* pDC) {
  if (m_clrBackground == CLR_NONE || pDC == nullptr) return CDialog::OnEraseBkgnd(pDC);
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, m_clrBackground);
  // TRUE tells Windows that the background is done, so it is not erased again.
  return TRUE;
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (m_clrBackground != CLR_NONE && (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_DLG)) {
    // The brush fills the area behind the control, while this colour fills the cells behind its
    // text; both must match or labels would show boxes. The brush stays owned by m_brBkgr, so the
    // receiver must not delete it.
    pDC->SetBkColor(m_clrBackground);
    return static_cast<HBRUSH>(m_brBkgr.GetSafeHandle());
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
