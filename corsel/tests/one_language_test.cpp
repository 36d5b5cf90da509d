// One language and one number format: the files the suite writes for a
// project are the same in every language (numbers keep the point there), and
// everything a person reads in German or Russian is in that language, its
// numbers with that language's decimal mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Adolink.h"
#include "EndDialog.h"
#include "ExcelAutomation.h"
#include "IDPEx.h"
#include "InterDpData.h"
#include "Language.h"
#include "LanguageWalk.h"
#include "MainWindowFixture.h"
#include "ResourceDll.h"
#include "PipingCalculation.h"
#include "ResultDlg.h"
#include "ResultFiles.h"
#include "ResultsRes.h"
#include "WindowTexts.h"
#include "TextFit.h"
#include "UnitSystem.h"
#include "WordAutomation.h"
#include "XmlReportWriter.h"
#include "testsupport/Environment.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"
#include "webbrowser2.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;

const char* const kLanguages[] = {"English", "German", "Russian"};

// Calculates every system of the project as the piping page's command does.
void CalculateEverySystem() {
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
    CPipingCalculation calc;
    calc.m_pUnitSystem = pSystem;
    ASSERT_EQ(calc.Calculate(1), 1) << "the demo's systems calculate";
  }
}

// The numbers of a text in order, each with the mark it is written with.
std::vector<std::string> NumbersOf(const std::string& text) {
  static const std::regex kNumber("[0-9]+([.,][0-9]+)?");
  std::vector<std::string> numbers;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber); it != std::sregex_iterator(); ++it)
    numbers.push_back(it->str());
  return numbers;
}

// A node's value as the text it holds (up to a NUL; a text beyond the code
// page is written as UTF-8 after its byte-order mark).
std::string UnitText(const std::string& bytes) {
  std::string text = bytes.substr(0, bytes.find('\0'));
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) return text.substr(3);
  return port::WideToMultiByte(port::MultiByteToWide(text, CP_ACP), CP_UTF8);
}

// The paths of a tree data file's nodes with their values, for a message
// that names where two files differ.
void ListNodes(CInterDpData* pNode, const std::string& path, std::map<std::string, std::string>& out) {
  if (pNode == nullptr) return;
  out[path] = std::string(reinterpret_cast<const char*>(pNode->GetValueData()), static_cast<size_t>(std::max<short>(pNode->GetValueLength(), 0)));
  for (int i = 0; i < pNode->GetChildCount(); i++)
    ListNodes(pNode->GetChildAt(i), path + "/" + textfit::Utf8(pNode->GetKeyAt(i)), out);
}

// The labels a save writes for the drafting program, ready to print beside
// the symbols: their words are translated ("IDU Total"), their numbers are
// those of every other language.
bool IsPrintedLabel(const std::string& path) {
  return path.size() >= 15 && path.compare(path.size() - 15, 15, "/m_szActiveLoad") == 0;
}

// The first nodes whose values differ between two tree data files; a printed
// label counts only where its numbers differ.
std::string TreeDifferences(const fs::path& a, const fs::path& b) {
  CIDPEx first, second;
  if (!first.Open(testsupport::WinPath(a)) || !second.Open(testsupport::WinPath(b))) return " (unreadable)";
  std::map<std::string, std::string> nodesA, nodesB;
  ListNodes(first.GetData(), "", nodesA);
  ListNodes(second.GetData(), "", nodesB);
  auto shown = [](const std::string& bytes) {
    return "\"" + UnitText(bytes) + "\" (" + std::to_string(bytes.size()) + " bytes)";
  };
  std::string found;
  int nShown = 0;
  for (const auto& [path, value] : nodesA) {
    auto it = nodesB.find(path);
    if (it != nodesB.end() && it->second == value) continue;
    if (it != nodesB.end() && IsPrintedLabel(path) && NumbersOf(UnitText(value)) == NumbersOf(UnitText(it->second)))
      continue;
    found += "\n  " + path + ": " + shown(value) + " / " + (it == nodesB.end() ? "missing" : shown(it->second));
    if (++nShown == 20) break;
  }
  return found;
}

// The text of an XML file (UTF-16 with its byte-order mark, or UTF-8) as UTF-8.
std::string XmlText(const std::string& bytes) {
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
    return bytes;
  std::wstring text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return port::WideToMultiByte(text, CP_UTF8);
}

// The element and attribute names of an XML text in order, its values left out.
std::string MarkupOf(const std::string& xml) {
  static const std::regex kValue("=\"[^\"]*\"|>[^<]*<");
  return std::regex_replace(xml, kValue, "=");
}

class OneLanguage : public MainWindowTest {};

// The demo opened and calculated in each language, then written: the project
// file, the defaults file and the XML quote are the same bytes in every
// language (the defaults file apart from the language it names); the XML
// report data carries the same numbers, written with the point, and differs
// only in its translated labels. A file written in one language opens in
// another and is written again as it was.
TEST_F(OneLanguage, FilesAreTheSameInEveryLanguage) {
  const fs::path output = testsupport::FreshOutputFolder("one_language_files");
  std::map<std::string, std::map<std::string, std::string>> files;  // language -> file -> bytes
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    for (const char* szLanguage : kLanguages) {
      SCOPED_TRACE(szLanguage);
      g_pLanguage->SetLanguage(CString(szLanguage));
      main.SetLanguage();
      ShowDemoProject(main);
      CalculateEverySystem();
      const std::string language = szLanguage;
      const fs::path project = output / (language + ".vrf");
      ASSERT_EQ(g_pProject->SaveProjectToFile(testsupport::WinPath(project)), 1);
      const fs::path report = output / (language + "-report.xml");
      CXmlReportWriter writer(g_pProject);
      ASSERT_EQ(writer.WriteReport(testsupport::WinPath(report)), 1);
      const fs::path quote = output / (language + "-quote.xml");
      script.OnFileDialog(testsupport::WinPath(quote));
      main.m_pResultPage->OnBnClickedButtonXml();
      main.SaveDefaultData();
      // The defaults name their language; with the English name they are the
      // English file.
      CIDPEx defaults;
      ASSERT_TRUE(defaults.Open(m_folder.Win("default.ini")));
      defaults.SetSubValue(L"Language", CString(L"English"));
      const fs::path ini = output / (language + "-default.ini");
      ASSERT_TRUE(defaults.Save(testsupport::WinPath(ini)));
      for (const auto& [name, path] : {std::pair<std::string, fs::path>{"project", project}, {"report", report},
                                       {"quote", quote}, {"defaults", ini}})
        files[language][name] = testsupport::ReadFile(path);
    }
    // Written in German, opened in English and in Russian and written again:
    // the same file.
    for (const char* szLanguage : {"English", "Russian"}) {
      g_pLanguage->SetLanguage(CString(szLanguage));
      main.SetLanguage();
      ASSERT_EQ(g_pProject->OpenProjectData(testsupport::WinPath(output / "German.vrf")), 1);
      const fs::path again = output / ("German-in-" + std::string(szLanguage) + ".vrf");
      ASSERT_EQ(g_pProject->SaveProjectToFile(testsupport::WinPath(again)), 1);
      files["German in " + std::string(szLanguage)]["project"] = testsupport::ReadFile(again);
    }
    g_pLanguage->SetLanguage(L"English");
  });
  const auto& english = files["English"];
  ASSERT_FALSE(english.at("project").empty());
  for (const char* szLanguage : {"German", "Russian"}) {
    SCOPED_TRACE(szLanguage);
    const auto& other = files[szLanguage];
    EXPECT_EQ(TreeDifferences(output / "English.vrf", output / (std::string(szLanguage) + ".vrf")), "")
        << "the project file differs from the English one";
    EXPECT_TRUE(other.at("defaults") == english.at("defaults"))
        << "the defaults differ from the English ones:"
        << TreeDifferences(output / "English-default.ini", output / (std::string(szLanguage) + "-default.ini"));
    EXPECT_TRUE(other.at("quote") == english.at("quote")) << "the XML quote differs from the English one";
    EXPECT_EQ(MarkupOf(XmlText(other.at("report"))), MarkupOf(XmlText(english.at("report"))));
    const std::vector<std::string> otherNumbers = NumbersOf(XmlText(other.at("report")));
    const std::vector<std::string> englishNumbers = NumbersOf(XmlText(english.at("report")));
    for (size_t i = 0; i < std::min(otherNumbers.size(), englishNumbers.size()); i++) {
      if (otherNumbers[i] == englishNumbers[i]) continue;
      ADD_FAILURE() << "the report data's number " << i << " is " << otherNumbers[i] << ", in English " << englishNumbers[i];
      break;
    }
    EXPECT_EQ(otherNumbers.size(), englishNumbers.size());
  }
  EXPECT_EQ(TreeDifferences(output / "German-in-English.vrf", output / "German-in-Russian.vrf"), "");
  // The numbers of the report data are written with the point.
  for (const std::string& number : NumbersOf(XmlText(english.at("report"))))
    EXPECT_EQ(number.find(','), std::string::npos) << number;
}

// ---------------------------------------------------------------------------
// What a person reads

using shown_texts::CShownText;

// The texts of a package part's runs ("<w:t>" or "<t>"), one per paragraph or cell.
void AddPartTexts(const CString& szPackage, const char* pszPart, const char* pszBlock, const std::string& where,
                  std::vector<CShownText>& out) {
  std::string xml;
  if (!Word::ReadPackagePart(szPackage, pszPart, xml)) return;
  const std::regex block(std::string("<") + pszBlock + "[ >][\\s\\S]*?</" + pszBlock + ">");
  const std::regex run("<(w:)?t(?: [^>]*)?>([^<]*)</(w:)?t>");
  for (auto b = std::sregex_iterator(xml.begin(), xml.end(), block); b != std::sregex_iterator(); ++b) {
    const std::string text = b->str();
    std::string joined;
    for (auto r = std::sregex_iterator(text.begin(), text.end(), run); r != std::sregex_iterator(); ++r)
      joined += (*r)[2].str();
    for (const auto& [entity, plain] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                        {"&apos;", "'"}, {"&amp;", "&"}}) {
      for (size_t n = joined.find(entity); n != std::string::npos; n = joined.find(entity, n + plain.size()))
        joined.replace(n, entity.size(), plain);
    }
    if (!joined.empty()) out.push_back({where, CString(port::MultiByteToWide(joined, CP_UTF8).c_str())});
  }
}

// The texts of a modal the walk met: a box's message, caption and buttons, a
// menu's items, a file or print window's title and its file types.
void AddRequestTexts(const port::CModalRequest& r, std::vector<CShownText>& out) {
  const std::string where = textfit::Utf8(port::ModalKindName(r.kind)) + " " + textfit::Utf8(r.strText.Left(40));
  shown_texts::AddText(out, where + " caption", r.strCaption);
  if (r.kind == port::ModalKind::MessageBox) shown_texts::AddText(out, where, r.strText);
  for (const auto& button : r.buttons) shown_texts::AddText(out, where + " button", button.second);
  std::function<void(const std::vector<port::CModalMenuItem>&)> menu = [&](const std::vector<port::CModalMenuItem>& items) {
    for (const port::CModalMenuItem& item : items) {
      CString szText = item.strText;
      szText.Remove(L'&');
      shown_texts::AddText(out, where + " menu", szText);
      menu(item.items);
    }
  };
  menu(r.menu);
  int nStart = 0;
  for (int i = 0; !r.strFilter.IsEmpty(); i++) {
    const CString szPiece = r.strFilter.Tokenize(L"|", nStart);
    if (nStart < 0) break;
    if (i % 2 == 0) shown_texts::AddText(out, where + " file type", szPiece);
  }
}

// Everything a person reads in one language on the demo, calculated: the
// walk's windows as the controls hold their texts and as the drawing layer
// draws them, its message boxes, menus and file and print windows, the
// results page, the Word report and the quotation.
struct CLanguageTexts {
  std::vector<CShownText> texts;
};

// A number with the decimal mark of another language than the one shown
// (mark: the language's own): in a comma language a point between digits,
// in a point language a comma between digits that does not group thousands.
// Pipe sizes are numbers like any other ("Ø19,05" in a comma language). Not
// numbers of this kind: versions ("V1.0", "Version: 4.0") and the numbers of
// headings ("1.2 Materialliste").
std::vector<std::string> ForeignMarks(const CString& szText, wchar_t mark) {
  std::vector<std::string> found;
  const std::wstring text = szText.str();
  const wchar_t foreign = mark == L',' ? L'.' : L',';
  for (size_t i = 1; i + 1 < text.size(); i++) {
    if (text[i] != foreign || !std::iswdigit(text[i - 1]) || !std::iswdigit(text[i + 1])) continue;
    size_t nStart = i;
    while (nStart > 0 && (std::iswdigit(text[nStart - 1]) || text[nStart - 1] == foreign)) nStart--;
    size_t nEnd = i + 1;
    while (nEnd < text.size() && std::iswdigit(text[nEnd])) nEnd++;
    const std::wstring number = text.substr(nStart, nEnd - nStart);
    const std::wstring before = text.substr(0, nStart);
    if (nStart > 0 && text[nStart - 1] == L'V') continue;
    if (before.size() >= 9 && before.compare(before.size() - 9, 9, L"Version: ") == 0) continue;
    if (nStart == 0 && nEnd < text.size() && text[nEnd] == L' ' && foreign == L'.') continue;  // a heading's number
    if (foreign == L',' && nEnd - i - 1 == 3) continue;  // 1,234: thousands
    found.push_back(textfit::Utf8(CString(number.c_str())));
  }
  return found;
}

// A text a translation changes: a word of three letters or more that is not
// an abbreviation in capitals (model families, units).
bool HasWordToTranslate(const CString& szText) {
  static const std::wregex kWord(L"[A-Za-z]{3,}");
  static const std::wregex kCapitals(L"^[A-Z0-9 ./():\\-]*$");
  const std::wstring text = szText.str();
  return std::regex_search(text, kWord) && !std::regex_match(text, kCapitals);
}

// Why a text shows alike in English and in the language, or null when it
// should not.
const char* AlikeOnPurpose(const std::string& language, const std::string& where, const CString& szText) {
  static const std::set<std::wstring> kProject = {L"Demo office", L"Demo client", L"Rua do Porto 12", L"Solmira",
                                                  L"Porto Alvo"};
  const std::wstring text = szText.str();
  if (kProject.count(text) != 0) return "the demo project's own texts";
  if (where == "page project#1100" || where == "page project#1101") return "the city table's countries and cities";
  if (std::regex_match(text, std::wregex(L"([0-9]+\\.)?System ?[0-9]*"))) return "the project's system names and their prefix";
  if (std::regex_match(text, std::wregex(L"[A-Z0-9-]+_[CH]"))) return "the capacity tables' own names, which the list opens";
  if (std::regex_match(text, std::wregex(L"[A-Za-z0-9_]+\\.pdf"))) return "the drawing files' names";
  if (where.rfind("dialog 320", 0) == 0) return "the product-name table's editor: its columns and every language's names";
  if (where.rfind("dialog 180#", 0) == 0 && where != "dialog 180#1" && where != "dialog 180#2")
    return "the language dialog lists each language by its own name";
  if (text == L"Excel") return "a program's name";
  static const std::set<std::wstring> kGerman = {L"Revision", L"Revision: A", L"Gas", L"Name", L"Mini", L"Btu/h",
                                                 L"Fahrenheit", L"lbs"};
  if (language == "German" && kGerman.count(text) != 0) return "German writes it alike";
  return nullptr;
}

// Why a word shows alike in English and in the language inside a text
// translated otherwise, or null when it should not.
const char* WordAlikeOnPurpose(const std::string& language, const std::wstring& word) {
  static const std::set<std::wstring> kProject = {L"Demo", L"office", L"client", L"Solmira", L"Porto", L"Alvo"};
  if (kProject.count(word) != 0) return "the demo project's own texts (its name in the caption)";
  if (word == L"Brio") return "a series' name, which every language keeps";
  static const std::set<std::wstring> kGerman = {L"Sensible", L"sensible", L"Mini", L"Name", L"Winter", L"Temp"};
  if (language == "German" && kGerman.count(word) != 0) return "German writes it alike";
  return nullptr;
}

TEST_F(OneLanguage, EverythingAPersonReadsIsInTheLanguage) {
  for (const char* szFile : {"Price.mdb"}) fs::copy_file(fs::current_path() / szFile, m_folder.Path() / szFile);
  for (const char* szFolder : {"help", "help_German", "pic"})
    fs::copy(fs::current_path() / szFolder, m_folder.Path() / szFolder, fs::copy_options::recursive);
  // The main window's pictures (the navigation's current mark among them), as
  // the program loads them from its folder.
  fs::create_directory_symlink(fs::current_path() / "pictora", m_folder.Path() / "pictora");
  CResourceDll::InitResourceDll(testsupport::WinPath(fs::current_path() / "Pictora.dll"));
  for (const auto& entry : fs::directory_iterator(fs::current_path() / "result"))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), m_folder.Path() / "result" / entry.path().filename());
  const fs::path output = testsupport::FreshOutputFolder("one_language_texts");
  m_folder.MakeFolder("tmp");
  std::map<std::string, CLanguageTexts> languages;
  {
    testsupport::ScopedDocumentsFolder documents(m_folder.Native("tmp"));
    testsupport::RecordingOpener opener(m_folder.Path());
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      main.MoveWindow(0, 0, 1280, 1024);
      ShowDemoProject(main);
      CalculateEverySystem();
      size_t nOpened = 0;
      for (const char* szLanguage : kLanguages) {
        SCOPED_TRACE(szLanguage);
        CLanguageTexts& seen = languages[szLanguage];
        g_pLanguage->SetLanguage(CString(szLanguage));
        {
          port::CDrawnTextRecord drawn;
          auto look = [&](CWnd* pWnd, const std::string& what) {
            port::PumpMessages();
            shown_texts::AddShownTexts(pWnd, what, seen.texts);
            std::string name = std::string(szLanguage) + "-" + what;
            for (char& c : name)
              if (c == ' ') c = '-';
            drawn.Clear();
            EXPECT_TRUE(port::GrabWindow(pWnd, testsupport::WinPath(output / (name + ".png"))));
            for (const CString& szText : drawn.Texts()) seen.texts.push_back({what + " drawn", szText});
          };
          language_walk::CWalkResponder walk(look);
          language_walk::WalkEveryPageAndDialog(main, walk);
          // The results page, its print preview and the XML quote's file window,
          // of the demo as calculated (the walk's Delete took a unit away and
          // its small workflow dialogs took the step marks back).
          ShowDemoProject(main);
          CalculateEverySystem();
          main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 1;
          main.OnButtonResult();
          walk.LookAt(main.m_pResultPage, "results page");
          main.m_pResultPage->OnButtonPrint();
          main.m_pResultPage->OnBnClickedButtonXml();
          for (const port::CModalRequest& r : walk.Requests()) AddRequestTexts(r, seen.texts);
        }
        // The page as the results page writes it and its browser shows it.
        main.MakeResultHtml();
        CWebBrowser2 browser;
        ASSERT_TRUE(browser.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 2400), main.m_pResultPage, 0x7FF0));
        browser.Navigate(m_folder.Win(ResultPath("result.htm")));
        const CString szPage = browser.GetDocumentText();
        browser.DestroyWindow();
        int nStart = 0;
        for (CString szLine = szPage.Tokenize(L"\n\t", nStart); nStart >= 0; szLine = szPage.Tokenize(L"\n\t", nStart))
          shown_texts::AddText(seen.texts, "results page text", szLine.Trim());
        // The Word report of the end page and the quotation of the results page.
        script.OnDialog(IDD_REPORT_OPTIONS, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
        main.OnButtonEnd();
        main.m_pEndPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_END_PRINT, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(main.m_pEndPage->GetDlgItem(IDC_END_PRINT)->GetSafeHwnd()));
        main.m_pResultPage->OnButtonExcel();
        const std::vector<std::string> opened = opener.Opened();
        ASSERT_EQ(opened.size(), nOpened + 2) << "the report and the quotation are handed to the opener";
        // Each document's opener runs on its own: the two may say so in
        // either order.
        const bool bReportFirst = opened[nOpened].ends_with(".docx");
        const CString szReport = testsupport::WinPath(opened[nOpened + (bReportFirst ? 0 : 1)]);
        const CString szQuotation = testsupport::WinPath(opened[nOpened + (bReportFirst ? 1 : 0)]);
        EXPECT_TRUE(opened[nOpened + (bReportFirst ? 1 : 0)].ends_with(".xlsx"));
        nOpened = opened.size();
        AddPartTexts(szReport, "word/document.xml", "w:p", "Word report", seen.texts);
        AddPartTexts(szQuotation, "xl/sharedStrings.xml", "si", "quotation", seen.texts);
        AddPartTexts(szQuotation, "xl/worksheets/sheet1.xml", "c", "quotation", seen.texts);
        fs::copy_file(port::NativePath(szReport.GetString()), output / (std::string(szLanguage) + "-report.docx"));
        fs::copy_file(port::NativePath(szQuotation.GetString()), output / (std::string(szLanguage) + "-quotation.xlsx"));
      }
      g_pLanguage->SetLanguage(L"English");
    });
  }

  // Every surface was read, in every language.
  for (const char* szLanguage : kLanguages) {
    std::map<std::string, int> counts;
    for (const CShownText& t : languages[szLanguage].texts) {
      for (const char* szSurface : {"results page text", "Word report", "quotation", "result window", "page piping drawn"})
        if (t.where.rfind(szSurface, 0) == 0) counts[szSurface]++;
    }
    for (const char* szSurface : {"results page text", "Word report", "quotation", "result window", "page piping drawn"})
      EXPECT_GT(counts[szSurface], 1) << szLanguage << ": " << szSurface;
  }
  // Where a text shows and the text, in English; and the English words
  // (four letters or more, not an abbreviation in capitals) shown there.
  static const std::wregex kEnglishWord(L"[A-Za-z]{4,}");
  auto words = [](const CString& szText) {
    std::set<std::wstring> found;
    // (A file's path, as a caption names it, holds no words to translate.)
    static const std::wregex kPath(L"[/\\\\][^\\]\\s]*");
    const std::wstring text = std::regex_replace(szText.str(), kPath, L"");
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), kEnglishWord); it != std::wsregex_iterator(); ++it)
      if (!std::regex_match(it->str(), std::wregex(L"[A-Z]+"))) found.insert(it->str());
    return found;
  };
  std::set<std::pair<std::string, std::wstring>> english;
  std::map<std::string, std::set<std::wstring>> englishWords;
  for (const CShownText& t : languages["English"].texts) {
    english.insert({t.where, t.text.str()});
    for (const std::wstring& word : words(t.text)) englishWords[t.where].insert(word);
  }
  for (const char* szLanguage : kLanguages) {
    SCOPED_TRACE(szLanguage);
    const wchar_t mark = std::string(szLanguage) == "English" ? L'.' : L',';
    std::string marks, untranslated, joined, partly, labels;
    // Unit labels Russian writes in its own letters, as the options show them
    // ("\u043A\u0412\u0442", "\u043C"): the Latin ones beside a number or in brackets.
    static const std::wregex kLatinLabel(L"(^|[0-9( ])(kW|kg|mm|Pa|m)([ )/:,;]|$)");
    std::set<std::string> reported;
    // A list comma right after a number written with the decimal comma (and
    // its unit): "(1)3,0m,0", "\u00D819,05,\u00D89,52".
    static const std::wregex kJoinedByTheMark(L"[0-9],[0-9]+[^0-9\\s,;]{0,3},[^\\s]");
    for (const CShownText& t : languages[szLanguage].texts) {
      const std::string line = "\n  " + t.where + ": \"" + textfit::Utf8(t.text) + "\"";
      // (The About box's numbers are the program's and the database's versions;
      // a text cell of the quotation that is a position alone, "1.2", is a
      // module's place under its unit.)
      static const std::wregex kPosition(L"[0-9]+\\.[0-9]+");
      const bool bPosition = t.where == "quotation" && std::regex_match(t.text.str(), kPosition);
      if (t.where.rfind("dialog 100", 0) != 0 && !bPosition && !ForeignMarks(t.text, mark).empty() &&
          reported.insert("m" + line).second)
        marks += line;
      if (mark == L',' && std::regex_search(t.text.str(), kJoinedByTheMark) && reported.insert("j" + line).second)
        joined += line;
      if (mark == L',' && english.count({t.where, t.text.str()}) != 0 && HasWordToTranslate(t.text) &&
          AlikeOnPurpose(szLanguage, t.where, t.text) == nullptr && reported.insert("u" + line).second)
        untranslated += line;
      if (std::string(szLanguage) == "Russian" && std::regex_search(t.text.str(), kLatinLabel) &&
          reported.insert("l" + line).second)
        labels += line;
      // A text translated in part: an English word of the same place left in it.
      if (mark == L',' && english.count({t.where, t.text.str()}) == 0 &&
          AlikeOnPurpose(szLanguage, t.where, t.text) == nullptr) {
        for (const std::wstring& word : words(t.text)) {
          if (englishWords[t.where].count(word) == 0 || WordAlikeOnPurpose(szLanguage, word) != nullptr) continue;
          if (reported.insert("p" + line).second) partly += line + " (" + textfit::Utf8(CString(word.c_str())) + ")";
          break;
        }
      }
    }
    EXPECT_TRUE(marks.empty()) << "numbers with another language's decimal mark:" << marks;
    EXPECT_TRUE(joined.empty()) << "lists joined with the decimal mark:" << joined;
    EXPECT_TRUE(untranslated.empty()) << "texts left in English:" << untranslated;
    EXPECT_TRUE(partly.empty()) << "texts with English words left in them:" << partly;
    EXPECT_TRUE(labels.empty()) << "unit labels in another form than the options show:" << labels;
  }
}

}  // namespace
