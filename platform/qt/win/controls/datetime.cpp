// The date-time picker ("SysDateTimePick32") over QDateTimeEdit: a calendar
// drop-down or up-down arrows, the short, long and time formats and custom
// Windows formats, ranges, DTN_DATETIMECHANGE, and the window text, which a new
// text sets when it fits the display format.
#include <QDateTimeEdit>

#include "win/controls/control.h"

namespace port::qt {
namespace {

// Backs the Windows date picker with a Qt widget and converts values between SYSTEMTIME and
// QDateTime on the way in and out. The window text and the class methods both act on the one
// QDateTimeEdit, which holds the value, the format and the range, so no second copy needs keeping
// in step. A value changed in the widget travels from Qt's signal to a parent notification.
// SetTime blocks that signal, so a value set through it is not announced.
QDateTimeEdit* DateTime(const CWnd* pWnd) { return PeerOf<QDateTimeEdit>(pWnd); }

QDateTime FromSystemTime(const SYSTEMTIME& st) {
  return QDateTime(QDate(st.wYear, st.wMonth, st.wDay), QTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

void ToSystemTime(const QDateTime& v, SYSTEMTIME* st) {
  st->wYear = static_cast<WORD>(v.date().year());
  st->wMonth = static_cast<WORD>(v.date().month());
  st->wDay = static_cast<WORD>(v.date().day());
  // Qt numbers Monday to Sunday 1 to 7 and Windows numbers Sunday to Saturday 0 to 6; the
  // remainder maps Sunday 7 to 0 and leaves the others alone.
  st->wDayOfWeek = static_cast<WORD>(v.date().dayOfWeek() % 7);
  st->wHour = static_cast<WORD>(v.time().hour());
  st->wMinute = static_cast<WORD>(v.time().minute());
  st->wSecond = static_cast<WORD>(v.time().second());
  st->wMilliseconds = static_cast<WORD>(v.time().msec());
}

// A Windows date format ("dd'.'MM'.'yyyy", "tt") in Qt's notation.
QString QtDateFormat(const QString& win) {
  QString out;
  for (int i = 0; i < win.size(); ++i) {
    QChar c = win[i];
    if (c == QLatin1Char('\'')) {
      int j = win.indexOf(QLatin1Char('\''), i + 1);
      // An unclosed quote runs to the end of the format, so the rest is copied as it stands and
      // the loop ends.
      if (j < 0) j = win.size();
      // Quoted text is copied with its quotes, which Qt reads the same way, so a t inside it is
      // not taken for an AM/PM mark.
      out += win.mid(i, j - i + 1);
      i = j;
    } else if (c == QLatin1Char('t')) {
      // A whole run of t becomes one mark: "hh:mm tt" gives "hh:mm AP".
      int n = 1;
      while (i + n < win.size() && win[i + n] == QLatin1Char('t')) ++n;
      out += n > 1 ? QStringLiteral("AP") : QStringLiteral("A");
      i += n - 1;
    } else {
      out += c;
    }
  }
  return out;
}

QWidget* CreateDateTime(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* dt = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
  // DTS_TIMEFORMAT contains the DTS_UPDOWN bit, so a time picker gets arrows here without asking
  // for them separately.
  dt->setCalendarPopup(!(rec->dwStyle & DTS_UPDOWN));
  UINT fmt = rec->dwStyle & 0x000D;
  if (fmt == DTS_TIMEFORMAT) dt->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  else if (fmt == DTS_LONGDATEFORMAT) dt->setDisplayFormat(QStringLiteral("dddd, MMMM d, yyyy"));
  else dt->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  // The lambda keeps the handle and looks the record up at each change, because a stored record
  // pointer could outlive the window.
  QObject::connect(dt, &QDateTimeEdit::dateTimeChanged, [hWnd](const QDateTime& v) {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    NMDATETIMECHANGE nm{};
    nm.dwFlags = GDT_VALID;
    ToSystemTime(v, &nm.st);
    nm.st.wMilliseconds = 0;
    NotifyParent(r, &nm.nmhdr, DTN_DATETIMECHANGE);
  });
  return dt;
}

// A new text is read in the display format; one that does not fit keeps the value.
void SetDateTimeText(WndRecord* rec, const CString& text) {
  auto* dt = qobject_cast<QDateTimeEdit*>(rec->widget.data());
  if (!dt) return;
  // Parsing follows the current display format, so a SetFormat call also changes which texts are
  // accepted here.
  QDateTime v = QDateTime::fromString(Q(text), dt->displayFormat());
  if (v.isValid()) {
    Quiet q(dt);
    dt->setDateTime(v);
  }
}

CString GetDateTimeText(WndRecord* rec) {
  auto* dt = qobject_cast<QDateTimeEdit*>(rec->widget.data());
  return dt ? C(dt->text()) : rec->strText;
}

}  // namespace

extern const ControlClass kDateTimeControl{
    .className = DATETIMEPICK_CLASS,
    .newObject = NewObject<CDateTimeCtrl>,
    .createPeer = CreateDateTime,
    .setText = SetDateTimeText,
    .getText = GetDateTimeText,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CDateTimeCtrl

using namespace port::qt;

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

CDateTimeCtrl::~CDateTimeCtrl() = default;
BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat) {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt) return FALSE;
  // The pointer is tested before its first character, so null and empty both select the plain date
  // format.
  dt->setDisplayFormat(pstrFormat && *pstrFormat ? QtDateFormat(Q(pstrFormat)) : QStringLiteral("yyyy-MM-dd"));
  return TRUE;
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt || !pTimeDest) return static_cast<DWORD>(GDT_ERROR);
  ToSystemTime(dt->dateTime(), pTimeDest);
  return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTimeNew) {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt) return FALSE;
  QSignalBlocker block(dt);
  // Null leaves the shown value alone and still reports success.
  if (pTimeNew == nullptr) return TRUE;
  QDateTime v = FromSystemTime(*pTimeNew);
  // An impossible date such as 30 February is refused before the widget is touched.
  if (!v.isValid()) return FALSE;
  dt->setDateTime(v);
  return TRUE;
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
  SYSTEMTIME st{};
  DWORD r = GetTime(&st);
  if (r == GDT_VALID) timeDest = CTime(st);
  return r;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
  // The cast picks the SYSTEMTIME overload; a bare nullptr would fit both pointer overloads.
  if (pTimeNew == nullptr) return SetTime(static_cast<const SYSTEMTIME*>(nullptr));
  SYSTEMTIME st{};
  if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange) {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt) return FALSE;
  // A null bound leaves that end of the range as it was.
  if (pMinRange) dt->setMinimumDateTime(FromSystemTime(*pMinRange));
  if (pMaxRange) dt->setMaximumDateTime(FromSystemTime(*pMaxRange));
  return TRUE;
}

DWORD CDateTimeCtrl::GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt) return 0;
  if (pMinRange) ToSystemTime(dt->minimumDateTime(), pMinRange);
  if (pMaxRange) ToSystemTime(dt->maximumDateTime(), pMaxRange);
  // Both flags are returned each time because a QDateTimeEdit has a minimum and a maximum even
  // when none was set.
  return 3;  // GDTR_MIN | GDTR_MAX
}

