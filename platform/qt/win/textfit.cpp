// Texts a window shows cut: each control's text measured with the font its peer
// draws it in, against the room its style leaves for it in the control's
// rectangle on screen; a caption against its title bar.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTreeWidget>

#include "win/controls/control.h"

using namespace port::qt;

namespace {

// What the title bar of a window manager takes beside the caption: the window
// menu's icon and the close button, with their margins.
constexpr int kTitleBarButtons = 72;

struct Finder {
  std::vector<port::CutText>& found;

  void Note(WndRecord* rec, const QString& text, QSize need, QSize room) {
    if (need.width() <= room.width() && need.height() <= room.height()) return;
    found.push_back({rec->pWnd, C(text), CSize(need.width(), need.height()), CSize(room.width(), room.height())});
  }

  // A static's text: word-wrapped statics may take several lines (but no word
  // is broken), others one line per line feed.
  void Label(WndRecord* rec, QLabel* l) {
    const QString text = l->text();
    if (text.isEmpty() || !l->pixmap().isNull()) return;
    const QRect room = l->contentsRect();
    const QFontMetrics fm(l->font());
    int widest = 0, height = 0;
    if (l->wordWrap()) {
      for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
      height = fm.boundingRect(QRect(0, 0, std::max(room.width(), widest), 1 << 20),
                               int(Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop), text)
                   .height();
    } else {
      const QStringList lines = text.split(QLatin1Char('\n'));
      for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
      height = fm.lineSpacing() * int(lines.size() - 1) + fm.height();
    }
    // The lowest line may lose the pixel below its descent.
    Note(rec, text, QSize(widest, height - 1), room.size());
  }

  void Button(WndRecord* rec, QAbstractButton* b) {
    const QString text = b->text();
    if (text.isEmpty()) return;
    const QFontMetrics fm(b->font());
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = text;
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b)) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(b)) element = QStyle::SE_RadioButtonContents;
    const QRect room = b->style()->subElementRect(element, &opt, b);
    int need = fm.horizontalAdvance(QString(text).remove(QLatin1Char('&')));
    if (!b->icon().isNull() && element == QStyle::SE_PushButtonContents) need += b->iconSize().width() + 4;
    // An owner-drawn button's own drawing centres the text in the whole button.
    const bool bOwnerDrawn = (rec->dwStyle & BS_TYPEMASK) == BS_OWNERDRAW;
    const QSize roomSize = bOwnerDrawn ? b->size() - QSize(4, 0) : room.size();
    if (bOwnerDrawn && (rec->dwStyle & BS_MULTILINE) && need > roomSize.width()) {
      // It breaks its text at blanks: each word must fit, and the lines its height.
      int widest = 0;
      const QString plain = QString(text).remove(QLatin1Char('&'));
      for (const QString& word : plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
      const int height = fm.boundingRect(QRect(0, 0, std::max(roomSize.width(), widest), 1 << 20),
                                         int(Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop), plain)
                             .height();
      Note(rec, text, QSize(widest, height - 1), roomSize);
      return;
    }
    Note(rec, text, QSize(need, fm.height()), QSize(roomSize.width(), std::max(roomSize.height(), fm.height())));
  }

  void GroupBox(WndRecord* rec, QGroupBox* g) {
    if (g->title().isEmpty()) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    // The title stops short of the frame's right edge.
    Note(rec, g->title(), QSize(label.right() + 1 + 2, 0), QSize(g->width(), 0));
  }

  void Combo(WndRecord* rec, QComboBox* c) {
    const QString text = c->currentText();
    if (text.isEmpty() || c->isEditable()) return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.currentText = text;
    const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    Note(rec, text, QSize(QFontMetrics(c->font()).horizontalAdvance(text), 0), QSize(room.width(), 0));
  }

  // The column headers of a list: each shown column's header against its width.
  void Headers(WndRecord* rec, QTreeWidget* t) {
    QHeaderView* h = t->header();
    if (h == nullptr || h->isHidden() || t->headerItem() == nullptr) return;
    const QFontMetrics fm(h->font());
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); i++) {
      if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
      const QString text = t->headerItem()->text(i);
      if (text.isEmpty()) continue;
      Note(rec, text, QSize(fm.horizontalAdvance(text) + margin, 0), QSize(h->sectionSize(i), 0));
    }
  }

  void Caption(WndRecord* rec) {
    if (!(rec->dwStyle & WS_CAPTION) || (rec->dwStyle & WS_CHILD) || rec->strText.IsEmpty() || !rec->frame) return;
    Note(rec, Q(rec->strText), QSize(CaptionWidthNeeded(rec->frame->font(), rec->strText, rec->dwStyle), 0),
         QSize(rec->frame->width(), 0));
  }

  void Walk(WndRecord* rec) {
    if (rec == nullptr || !IsWindowVisible(rec->hWnd)) return;
    QWidget* w = rec->widget;
    if (w != nullptr) {
      if (auto* l = qobject_cast<QLabel*>(w)) Label(rec, l);
      else if (auto* g = qobject_cast<QGroupBox*>(w)) GroupBox(rec, g);
      else if (auto* b = qobject_cast<QAbstractButton*>(w)) Button(rec, b);
      else if (auto* c = qobject_cast<QComboBox*>(w)) Combo(rec, c);
      else if (auto* t = qobject_cast<QTreeWidget*>(w); t && IsControlClass(rec, L"SysListView32")) Headers(rec, t);
    }
    for (HWND hChild : std::vector<HWND>(rec->children)) Walk(Rec(hChild));
  }
};

}  // namespace

int port::qt::CaptionWidthNeeded(const QFont& frameFont, const CString& strCaption, DWORD dwStyle) {
  QFont font = frameFont;
  font.setBold(true);
  int buttons = kTitleBarButtons;
  if (dwStyle & WS_MINIMIZEBOX) buttons += 30;
  if (dwStyle & WS_MAXIMIZEBOX) buttons += 30;
  return QFontMetrics(font).horizontalAdvance(Q(strCaption)) + buttons;
}

std::vector<port::CutText> port::FindCutTexts(CWnd* pWnd) {
  std::vector<CutText> found;
  WndRecord* rec = Rec(pWnd);
  if (rec == nullptr) return found;
  Finder finder{found};
  finder.Caption(rec);
  finder.Walk(rec);
  return found;
}
