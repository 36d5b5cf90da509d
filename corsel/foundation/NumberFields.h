// Number fields: what a person types into a number edit (or into the edit of
// a combo box) is checked where it is typed.
//
// A field is an edit (or combo) of a dialog or page that holds a number: a
// name, the unit it is typed in and the range it takes. A text that is no
// number, or lies outside the range, is refused when the person leaves the
// field and again on every way off (OK, Next, a page switch, Calculate,
// Save): one box names the text, the field and its range in the display unit
// and the language's decimal mark; then the field gets back the value last
// taken, the text the program showed or one the person typed and left
// without a refusal, whichever came last (with its change notice, so a
// dialog that took a value at every key takes that one again) and the focus. Cancel and Escape
// never check; a dialog that is hidden, closing or waiting under another
// modal shows no box; one box at a time.
//
// The model keeps its value: a change handler that takes a field's value at
// every key takes it only while the field Accepts its text.
#pragma once

#include <functional>
#include <vector>

#include "afxwin.h"

// The range of a field in the model's unit.
struct SNumberLimits {
  double dbLow = 0;
  double dbHigh = 0;
};

class AFX_EXT_CLASS CNumberField {
 public:
  // NotWhole: a number with a fraction where a whole number is asked for;
  // AboveOther, BelowOther: inside the range, but beyond the other value the
  // field keeps to (NotAbove, NotBelow).
  enum Verdict { Taken, Empty, NotANumber, NotWhole, OutOfRange, AboveOther, BelowOther };

  // The field's name is an English key, translated when a box names it.
  // Limits in the model's units: plain numbers as they are, lengths in
  // metres, temperatures in °C, loads in kW, water flows in L/min; each is
  // shown and compared in the project's display unit, rounded to the
  // decimals the field shows.
  static CNumberField Plain(int nID, const wchar_t* pszName, double dbLow, double dbHigh, int nDecimals,
                            const wchar_t* pszUnit = L"");
  static CNumberField Whole(int nID, const wchar_t* pszName, int nLow, int nHigh, const wchar_t* pszUnit = L"");
  static CNumberField Length(int nID, const wchar_t* pszName, double dbLowMetre, double dbHighMetre, int nDecimals);
  static CNumberField Temperature(int nID, const wchar_t* pszName, double dbLowCelsius, double dbHighCelsius);
  static CNumberField Load(int nID, const wchar_t* pszName, double dbLowKW, double dbHighKW);
  static CNumberField WaterFlow(int nID, const wchar_t* pszName, double dbLowLpm, double dbHighLpm);

  // The low limit itself is refused (a length above 0).
  CNumberField& AboveLow();
  // Limits asked for at every check, in the model's unit (a range that
  // follows the chosen model).
  CNumberField& LimitsFrom(std::function<SNumberLimits()> fnLimits);
  // An empty text is taken (the field's "not given").
  CNumberField& EmptyTaken();
  // The value may not lie above (NotAbove) or below (NotBelow) another value
  // the owner holds, as a wet bulb never lies above its dry bulb: fnOther
  // gives that value in the model's unit, or false when there is none to keep
  // to now; pszOther names it (an English key). The value equal to it is
  // taken; the box of a value beyond it names it and the range it leaves.
  CNumberField& NotAbove(const wchar_t* pszOther, std::function<bool(double&)> fnOther);
  CNumberField& NotBelow(const wchar_t* pszOther, std::function<bool(double&)> fnOther);
  // The field must hold a value of its range also when the person did not
  // type into it: the value the program showed (a default, or a damaged
  // value of a file) is checked at every way off as a typed one is.
  CNumberField& Required();
  bool IsRequired() const { return m_bRequired; }
  // The name as the box shows it, already translated (a row of a grid).
  CNumberField& ShownAs(const CString& szName);

  int GetID() const { return m_nID; }
  // The verdict on a text as typed (in the display unit); the number read
  // when it is taken.
  Verdict Check(const CString& szText, double* pdbValue = nullptr) const;
  // The translated box text of a refused text: what is wrong with it, then
  // the field's name and range.
  CString RefusalText(const CString& szText, Verdict verdict) const;
  // The range as the box shows it: the two limits in the display unit (the
  // high one with the unit label).
  CString LowText() const;
  CString HighText() const;

 private:
  enum class Kind { Plain, Whole, Length, Temperature, Load, WaterFlow };
  CNumberField(Kind kind, int nID, const wchar_t* pszName, double dbLow, double dbHigh, int nDecimals,
               const wchar_t* pszUnit);
  SNumberLimits Limits() const;
  // The other value in the display unit, rounded as shown; false without one.
  bool ShownOther(double& dbShown) const;
  // The range a text is taken in, in the display unit: the limits as shown,
  // the end on the other value's side moved to the other value when that lies
  // inside them.
  SNumberLimits ShownRange() const;
  double ToDisplay(double dbModel) const;
  int Decimals() const;
  CString UnitText() const;
  // A limit in the display unit, rounded as shown.
  double ShownLimit(double dbModel) const;
  // A number in the display unit as the box shows it.
  CString ShownNumber(double dbShown) const;

  Kind m_kind;
  int m_nID;
  const wchar_t* m_pszName;
  SNumberLimits m_limits;
  int m_nDecimals;
  const wchar_t* m_pszUnit;
  bool m_bAboveLow = false;
  bool m_bEmptyTaken = false;
  bool m_bRequired = false;
  CString m_szShownName;
  std::function<SNumberLimits()> m_fnLimits;
  int m_nOtherSide = 0;  // 1: not above the other value, -1: not below it
  const wchar_t* m_pszOther = L"";
  std::function<bool(double&)> m_fnOther;
};

// The number fields of one dialog or page (its owner): the owner hands them
// its commands and asks them at its ways off.
class AFX_EXT_CLASS CNumberFields {
 public:
  explicit CNumberFields(CWnd* pOwner);
  ~CNumberFields();
  CNumberFields(const CNumberFields&) = delete;
  CNumberFields& operator=(const CNumberFields&) = delete;

  // A field of the owner (one of the same id is replaced).
  void Add(const CNumberField& field);
  const CNumberField* Find(int nID) const;
  // Whether the field's text is taken now: a change handler takes the value
  // only then. True for an id that is no number field.
  bool Accepts(int nID) const;
  // The owner's WM_COMMAND, before its own handlers: what the program shows
  // and what the person types, and the check when the person leaves a field.
  // True when the owner's handlers must not hear it (a field given back its
  // text whose value the owner never left).
  bool OnCommand(WPARAM wParam, LPARAM lParam);
  // The owner shows (the texts it shows now are its values) or hides (a
  // check under way is dropped).
  void OnShow(BOOL bShow);
  // The check of a way off: every shown, enabled field the person typed into
  // or that is Required; the first refused one is told and gets the focus
  // back. False then.
  bool CheckAll();
  // A refusal of something typed elsewhere (a grid cell), told once the
  // person's action is over, as a leave check is.
  void TellLater(const CString& szText);

  // Whether any check or refusal waits to run (tests wait on it).
  static bool AnyPending();
  // A way off from a page (a page switch, RESULT) runs the checks and
  // refusals that wait on its shown owners first, as their timer would: true
  // when one was told, and the way off stops there (a page left with one
  // waiting would never tell it: its owner is hidden by then).
  static bool TellWaiting();
  // Told at each tick of a waiting check's timer, with whether work held the
  // person's input then (the check waits for a tick after the work): tests
  // wait on it. One at a time; an empty one ends it.
  using TickHook = std::function<void(bool bHeld)>;
  static void SetTickHook(TickHook hook);
  // The box of a refusal, owned by the owner's window.
  static void Tell(CWnd* pOwner, const CString& szText);

 private:
  struct Entry {
    CNumberField field;
    CString szRestore;    // the text last taken: shown by the program, or typed and left without a refusal
    CString szShown;      // the text the program last showed
    CString szLast;       // the text at the field's last command
    bool bTyped = false;  // the person typed since the program last showed a text
    bool bTookTyped = false;  // a typed text other than szRestore was taken at a key (handlers take every key)
    bool bPending = false;
  };
  Entry* EntryOf(int nID);
  const Entry* EntryOf(int nID) const;
  CString TextOf(const Entry& entry) const;
  CWnd* Control(const Entry& entry) const;
  bool IsShownAndEnabled(const Entry& entry) const;
  // The program shows a text: it is the field's value from now on.
  static void Shown(Entry& entry, const CString& szText);
  // A typed text the person left (or took with a way off) without a refusal:
  // a later refusal gives it back.
  static void Took(Entry& entry, const CString& szText);
  // Tells the refusal and gives the field back its last taken text and the focus.
  void Refuse(Entry& entry, CNumberField::Verdict verdict);
  void Schedule();
  void Unschedule();
  static void CALLBACK OnTimer(HWND hWnd, UINT, UINT_PTR, DWORD);
  // True when it told a refusal.
  bool RunPending();

  CWnd* m_pOwner;
  std::vector<Entry> m_entries;
  CString m_szLaterText;
  bool m_bScheduled = false;
  int m_nQuietID = 0;  // the field given back its text without a change notice
};
