// XML documents and the XML key store.
#include <cstdlib>
#include <cwchar>

#include "XMLEx.h"
#include "XMLFile.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempFolderTest;

// Turns the bytes of a saved file back into text and reports the mark separately. A file without
// the mark is read from its first byte, and an empty one gives an empty text.
std::wstring Utf16FileText(const std::vector<unsigned char>& bytes, bool& hasBom) {
  hasBom = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  std::wstring text;
  // The low byte comes first: 3C 00 becomes 0x003C, "<". The bound i + 1 leaves out an odd last
  // byte instead of reading past the end. A surrogate pair stays as two units.
  for (size_t i = hasBom ? 2 : 0; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i] | (bytes[i + 1] << 8));
  return text;
}

// Builds the small tree that several tests share: one "rows" element with an attribute and an
// empty "row" child. The element is created with new and handed to the document's root, so callers
// do not delete it.
void BuildRows(CXMLFile& doc) {
  CXMLElement* rows = new CXMLElement;
  rows->Create(L"rows", XML_ELEMENT);
  rows->AddAttributeElement(_T("application"), _T("X"));
  rows->AddChildTag(_T("row"));
  doc.GetRoot()->AppendChild(rows);
}

// The block has room for the terminator, but the length passed counts the text alone: "<a/>" is 4
// characters in a block of 5.
int Load(CXMLFile& doc, const std::wstring& text) {
  auto* p = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
  std::wmemcpy(p, text.c_str(), text.size() + 1);
  return doc.LoadFromStream(p, static_cast<unsigned long>(text.size()));
}

}  // namespace

class XmlFileTest : public TempFolderTest {};

TEST_F(XmlFileTest, WritesFiveLinesInUtf16WithByteOrderMark) {
  CXMLFile doc;
  BuildRows(doc);
  ASSERT_EQ(doc.SaveToFile(Win("rows.xml").GetString()), 1);
  bool bom = false;
  std::wstring text = Utf16FileText(ReadBytes(Native("rows.xml")), bom);
  EXPECT_TRUE(bom);
  // Start and end tags take a line each, ended by a bare line feed. A tag with attributes has a
  // space before its ">", one without has none. The root element that holds the tree does not
  // appear in the output.
  EXPECT_EQ(text,
            L"<?xml version=\"1.0\"?>\n"
            L"<rows application=\"X\" >\n"
            L"<row>\n"
            L"</row>\n"
            L"</rows>\n");
  // SaveToString appends, so the prefix must survive. The string gets the same text as the file
  // but no byte order mark, which Utf16FileText has already taken off.
  CString str = _T("prefix:");
  EXPECT_EQ(doc.SaveToString(str), 1);
  EXPECT_EQ(str, CString(L"prefix:") + CString(text));
}

TEST_F(XmlFileTest, EmptyDocumentWritesTheDeclarationOnly) {
  CXMLFile doc;
  // A result of 0 does not mean that no file was made: here the declaration is written all the
  // same. The missing folder below gives 0 as well, so the return value alone cannot tell the two
  // apart.
  EXPECT_EQ(doc.SaveToFile(Win("empty.xml").GetString()), 0);
  bool bom = false;
  EXPECT_EQ(Utf16FileText(ReadBytes(Native("empty.xml")), bom), L"<?xml version=\"1.0\"?>\n");
  EXPECT_EQ(doc.SaveToFile(Win("no/folder/x.xml").GetString()), 0);
}

TEST_F(XmlFileTest, LoadGivesTheDocumentedTree) {
  CXMLFile doc;
  BuildRows(doc);
  ASSERT_EQ(doc.SaveToFile(Win("rows.xml").GetString()), 1);

  CXMLFile back;
  ASSERT_EQ(back.LoadFromFile(Win("rows.xml").GetString()), 1);
  CXMLElement* root = back.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->GetElementName(), L"XML:ROOT");
  EXPECT_EQ(root->GetElementType(), XML_ELEMENT);
  // The two children are the "version" attribute, taken from the declaration, and the top element
  // "rows". Code that looks for the top element in a file with a declaration must therefore not
  // take the first child.
  ASSERT_EQ(root->GetChildNumber(), 2);
  CXMLElement* version = root->GetFirstChild();
  EXPECT_STREQ(version->GetElementName(), L"version");
  EXPECT_EQ(version->GetElementType(), XML_ATTRIBUTE);
  EXPECT_STREQ(version->GetValue(), L"1.0");
  // The root keeps a cursor that GetFirstChild set above, and this call moves it on by one.
  // Another GetFirstChild in between would start over at "version".
  CXMLElement* rows = root->GetNextChild();
  EXPECT_STREQ(rows->GetElementName(), L"rows");
  EXPECT_EQ(rows->GetAttributeValue(_T("application")), _T("X"));
  // One attribute and one child tag. The line feeds around "row" add no text child here, because
  // the content holds other tags.
  ASSERT_EQ(rows->GetChildNumber(), 2);
  CXMLElement* row = rows->GetLastChild();
  EXPECT_STREQ(row->GetElementName(), L"row");
  ASSERT_EQ(row->GetChildNumber(), 1);
  // The writer puts a line feed between the start and end tags, and it reads back as a text child.
  // A text element keeps its text as its element name, hence the check of GetElementName below.
  EXPECT_EQ(row->GetFirstChild()->GetElementType(), XML_TEXT);
  EXPECT_STREQ(row->GetFirstChild()->GetElementName(), L"\n");
  // Past the last child the cursor stays at the end: a second call gives null again and does not
  // wrap round to the first.
  EXPECT_EQ(root->GetNextChild(), nullptr);
  EXPECT_EQ(root->GetNextChild(), nullptr);
}

TEST_F(XmlFileTest, SpecialCharactersRoundTrip) {
  // The third name already looks escaped and must come back as "&amp; literal", so it may be
  // decoded only once. The others put quotes, "=", "<", ">" and "/" where a simple scan could take
  // them for markup.
  const wchar_t* names[] = {L"O'Brien & Sons <R&D> \"VRF\"", L"a=b", L"&amp; literal", L"caf\u00e9 \U0001F600",
                            L"50% > 40%", L"x/y?z!"};
  CXMLFile doc;
  CXMLElement* top = doc.GetRoot()->AddChildTag(_T("Quote"));
  for (const wchar_t* name : names) {
    CXMLElement* item = top->AddChildTag(_T("Item"));
    item->AddAttributeElement(_T("Name"), name);
    // A second attribute after the difficult one shows that the quotes and equals signs in the
    // name did not end it early or swallow what follows.
    item->AddAttributeElement(_T("Other"), _T("1"));
    auto* text = new CXMLElement;
    text->Create(name, XML_TEXT);
    top->AppendChild(text);
  }
  ASSERT_EQ(doc.SaveToFile(Win("quote.xml").GetString()), 1);
  CXMLFile back;
  ASSERT_EQ(back.LoadFromFile(Win("quote.xml").GetString()), 1);
  CXMLElement* quote = back.GetRoot()->GetLastChild();
  ASSERT_NE(quote, nullptr);
  EXPECT_STREQ(quote->GetElementName(), L"Quote");
  // Texts sit among the items, so the content holds "<" and gives no text child.
  size_t i = 0;
  // The loop runs on the cursor inside quote, so its body must not call quote's own child getters.
  // Asking item for its attributes leaves that cursor alone.
  for (CXMLElement* item = quote->GetFirstChild(); item; item = quote->GetNextChild()) {
    // Stops the test before names[i] would read past the array if more children came back than
    // were written. The count check after the loop catches too few.
    ASSERT_LT(i, std::size(names));
    EXPECT_EQ(item->GetAttributeValue(_T("Name")), CString(names[i])) << i;
    EXPECT_EQ(item->GetAttributeValue(_T("Other")), _T("1")) << i;
    ++i;
  }
  EXPECT_EQ(i, std::size(names));

  // A text alone in its element reads back between the line feeds the writer adds.
  CXMLFile single;
  CXMLElement* note = single.GetRoot()->AddChildTag(_T("Note"));
  auto* text = new CXMLElement;
  text->Create(names[0], XML_TEXT);
  note->AppendChild(text);
  CString written;
  single.SaveToString(written);
  CXMLFile parsed;
  ASSERT_EQ(Load(parsed, written.str()), 1);
  CXMLElement* noteBack = parsed.GetRoot()->GetLastChild();
  ASSERT_NE(noteBack, nullptr);
  ASSERT_EQ(noteBack->GetChildNumber(), 1);
  EXPECT_EQ(CString(noteBack->GetFirstChild()->GetElementName()), _T("\n") + CString(names[0]) + _T("\n"));
}

TEST(XmlParser, ReferencesAndTolerantText) {
  struct Case {
    // Stands between the quotes exactly as given, without escaping. Decimal 65 is "A" and
    // hexadecimal 42 is "B". References that cannot be resolved, such as an unknown name, the
    // digits "ZZ" or code 0, stay in the value letter for letter.
    const wchar_t* attribute;
    const wchar_t* value;
  } cases[] = {
      {L"&#65;&#x42;&#x1F600;", L"AB\U0001F600"},
      {L"A & B", L"A & B"},            // a bare ampersand stays
      {L"&unknown; &#xZZ; &#0;", L"&unknown; &#xZZ; &#0;"},
      {L"&#xD800;", L"&#xD800;"},      // no lone surrogates
      {L"&lt;&gt;&amp;&quot;&apos;", L"<>&\"'"},
  };
  for (const auto& c : cases) {
    CXMLFile doc;
    std::wstring text = std::wstring(L"<a v=\"") + c.attribute + L"\" >\n</a>\n";
    ASSERT_EQ(Load(doc, text), 1) << c.attribute;
    // This text has no declaration, so no "version" attribute comes first and the first child is
    // the element itself.
    CXMLElement* a = doc.GetRoot()->GetFirstChild();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetAttributeValue(_T("v")), CString(c.value)) << c.attribute;
  }
}

TEST(XmlParser, LoadFailures) {
  CXMLFile doc;
  EXPECT_EQ(doc.LoadFromFile(L"/no/such/file.xml"), 0);
  // After a failed open there is no root at all, so callers must check the result before they use
  // GetRoot.
  EXPECT_EQ(doc.GetRoot(), nullptr);
  EXPECT_EQ(doc.LoadFromStream(nullptr, 4), 0);
  // An unclosed top element fails; the parsed part stays.
  CXMLFile open;
  // "<b>" is closed but "<a>" is not, so the load gives 0. The declaration has been parsed by
  // then, and its "version" attribute is the first child checked below.
  EXPECT_EQ(Load(open, L"<?xml version=\"1.0\"?>\n<a>\n<b>\n</b>\n"), 0);
  ASSERT_NE(open.GetRoot(), nullptr);
  EXPECT_EQ(open.GetRoot()->GetFirstChild()->GetElementType(), XML_ATTRIBUTE);
}

TEST(XmlElement, AttributesOnlyOnElementsAndCursor) {
  CXMLElement text;
  text.Create(L"hello", XML_TEXT);
  // Attributes are refused with 0 and no child is added. The same goes for an element on which
  // Create has not yet been called.
  EXPECT_EQ(text.AddAttributeElement(_T("a"), _T("b")), 0);
  EXPECT_EQ(text.GetChildNumber(), 0);
  CXMLElement fresh;
  EXPECT_EQ(fresh.AddAttributeElement(_T("a"), _T("b")), 0);
  // A null name leaves the element without a type, even though XML_ELEMENT is passed.
  fresh.Create(static_cast<wchar_t*>(nullptr), XML_ELEMENT);
  EXPECT_EQ(fresh.GetElementType(), 0);

  CXMLElement e;
  e.Create(L"e", XML_ELEMENT);
  EXPECT_EQ(e.GetFirstChild(), nullptr);
  EXPECT_EQ(e.GetCurrentChild(), nullptr);
  // Appending null adds nothing, so the tag added next is still the first child and takes the
  // cursor.
  e.AppendChild(nullptr);
  CXMLElement* first = e.AddChildTag(_T("one"));
  EXPECT_EQ(e.GetCurrentChild(), first);  // the first child appended becomes the cursor
  CXMLElement* second = e.AddChildTag(_T("two"));
  EXPECT_EQ(e.GetLastChild(), second);
  EXPECT_EQ(e.GetFirstChild(), first);
  EXPECT_EQ(e.GetNextChild(), second);
  EXPECT_EQ(e.GetNextChild(), nullptr);
  EXPECT_EQ(e.GetNextChild(), nullptr);
  EXPECT_EQ(e.GetAttributeValue(_T("missing")), _T(""));

  // Copies own their names, values and children.
  second->SetValue(L"v");
  CXMLElement copy(e);
  second->SetValue(L"changed");
  // Called for its effect on the copy's cursor, so that the GetNextChild below gives the second
  // child.
  copy.GetFirstChild();
  EXPECT_STREQ(copy.GetNextChild()->GetValue(), L"v");
  CXMLFile doc;
  BuildRows(doc);
  CXMLFile docCopy(doc);
  // The rename touches only the original document. Its copy still says "rows", so copying a
  // document copies the tree below the root too.
  doc.GetRoot()->GetFirstChild()->Create(L"renamed", XML_ELEMENT);
  EXPECT_STREQ(docCopy.GetRoot()->GetFirstChild()->GetElementName(), L"rows");
}

class XmlStoreTest : public TempFolderTest {};

TEST_F(XmlStoreTest, NewStoreFileForm) {
  CXMLEx store;
  // A key becomes a child element of that name, with its value as text in the VALUE attribute: 12
  // turns into <Width VALUE="12" >. The store's own element starts out with VALUE "1".
  store.SetSubValue(_T("Width"), 12);
  ASSERT_EQ(store.Save(Win("store.xml")), 1);
  bool bom = false;
  EXPECT_EQ(Utf16FileText(ReadBytes(Native("store.xml")), bom),
            L"<?xml version=\"1.0\"?>\n"
            L"<IDPEX VALUE=\"1\" >\n"
            L"<Width VALUE=\"12\" >\n"
            L"</Width>\n"
            L"</IDPEX>\n");
  // The element stays usable after saving.
  store.SetSubValue(_T("Height"), 3);
  EXPECT_STREQ(store.GetXMLElement()->GetElementName(), L"IDPEX");
}

TEST_F(XmlStoreTest, SaveOpenAndSubPrefix) {
  CXMLEx store;
  ASSERT_EQ(store.Save(Win("s.xml")), 1);
  CXMLEx back;
  ASSERT_EQ(back.Open(Win("s.xml")), 1);
  EXPECT_STREQ(back.GetXMLElement()->GetElementName(), L"IDPEX");
  CString value;
  // The empty key stands for the store's own element, so this reads the "1" that a new store
  // carries.
  EXPECT_EQ(back.GetSubValue(_T(""), value), 1);
  EXPECT_EQ(value, _T("1"));
  // This key equals the name of the store's own element. It is kept as "sub_IDPEX", and
  // GetSubValue finds it by the plain key, so callers do not see the prefix.
  back.SetSubValue(_T("IDPEX"), _T("nested"));
  EXPECT_NE(back.FindXMLElement(_T("sub_IDPEX")), nullptr);
  EXPECT_EQ(back.GetSubValue(_T("IDPEX"), value), 1);
  EXPECT_EQ(value, _T("nested"));

  // Saved again and reopened, the nested key still reads.
  ASSERT_EQ(back.Save(Win("s2.xml")), 1);
  CXMLEx again;
  ASSERT_EQ(again.Open(Win("s2.xml")), 1);
  EXPECT_EQ(again.GetSubValue(_T("IDPEX"), value), 1);
  EXPECT_EQ(value, _T("nested"));

  // A failed open keeps what the store stood for.
  EXPECT_EQ(again.Open(Win("missing.xml")), 0);
  EXPECT_EQ(again.GetSubValue(_T("IDPEX"), value), 1);
}

TEST_F(XmlStoreTest, TypedValuesRoundTrip) {
  CXMLEx store;
  store.SetSubValue(_T("Name"), _T("first"));
  // Setting a key again replaces its value; the read below gives this text and not "first".
  store.SetSubValue(_T("Name"), _T("O'Brien & <Co> = \"x\""));
  store.SetSubValue(_T("Ratio"), 0.1);
  store.SetSubValue(_T("Big"), 1e20);
  store.SetSubValue(_T("Count"), -7);
  // The value lies above 2147483647, the largest 32-bit signed number, so it would not survive a
  // trip through a signed int of that size.
  store.SetSubValue(_T("Mask"), 3000000000ul);
  store.SetSubValue(_T("Pos"), CPoint(-3, 4));
  // 1.5 and -2.25 are exact in binary but 0.1 is not, so z comes back equal only if the text
  // carries enough digits.
  COORDINATE c = {1.5, -2.25, 0.1};
  store.SetSubValue(_T("Coord"), c);
  // Overwrites the store's own VALUE, which is why the empty key reads back as 5 further down.
  store.SetSubValue(_T(""), 5);
  ASSERT_EQ(store.Save(Win("typed.xml")), 1);

  CXMLEx back;
  ASSERT_EQ(back.Open(Win("typed.xml")), 1);
  CString text;
  EXPECT_EQ(back.GetSubValue(_T("Name"), text), 1);
  EXPECT_EQ(text, _T("O'Brien & <Co> = \"x\""));
  EXPECT_EQ(back.GetSubValue(_T("Ratio"), text), 1);
  EXPECT_EQ(text, _T("0.1"));
  double d = 0;
  EXPECT_EQ(back.GetSubValue(_T("Ratio"), d), 1);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(back.GetSubValue(_T("Big"), text), 1);
  EXPECT_EQ(text, _T("1e+20"));
  int n = 0;
  EXPECT_EQ(back.GetSubValue(_T("Count"), n), 1);
  EXPECT_EQ(n, -7);
  unsigned long u = 0;
  EXPECT_EQ(back.GetSubValue(_T("Mask"), u), 1);
  EXPECT_EQ(u, 3000000000ul);
  CPoint pt;
  EXPECT_EQ(back.GetSubValue(_T("Pos"), pt), 1);
  EXPECT_EQ(pt, CPoint(-3, 4));
  COORDINATE cb = {};
  EXPECT_EQ(back.GetSubValue(_T("Coord"), cb), 1);
  EXPECT_EQ(cb.x, 1.5);
  EXPECT_EQ(cb.y, -2.25);
  EXPECT_EQ(cb.z, 0.1);
  EXPECT_EQ(back.GetSubValue(_T(""), n), 1);
  EXPECT_EQ(n, 5);

  // Missing keys.
  text = _T("old");
  // A missing key empties the text it was given. Points and integers behave differently: the
  // checks below find them unchanged, so a default set beforehand survives.
  EXPECT_EQ(back.GetSubValue(_T("Missing"), text), 0);
  EXPECT_TRUE(text.IsEmpty());
  CPoint keep(8, 9);
  EXPECT_EQ(back.GetSubValue(_T("Missing"), keep), 0);
  EXPECT_EQ(keep, CPoint(8, 9));
  n = 4;
  EXPECT_EQ(back.GetSubValue(_T("Missing"), n), 0);
  EXPECT_EQ(n, 4);
}

TEST(XmlStore, KeysTheFileCannotCarryAreRefused) {
  CXMLEx store;
  // A key is written as an element name, so spaces, line feeds, quotes and markup characters are
  // turned down, for text and number values alike. The empty key adds no child because it
  // addresses the store's own VALUE.
  for (const wchar_t* key : {L"", L"two words", L"a<b", L"a=b", L"q\"", L"it's", L"wow!", L"what?", L"line\n"}) {
    store.SetSubValue(key, _T("x"));
    store.SetSubValue(key, 1.5);
  }
  EXPECT_EQ(store.GetXMLElement()->GetChildNumber(), 1);  // only its own VALUE
  // A store without an element ignores writes, answers reads with 0 and gives null for lookups.
  CXMLEx detached(nullptr);
  detached.SetSubValue(_T("A"), _T("x"));
  CString text;
  EXPECT_EQ(detached.GetSubValue(_T("A"), text), 0);
  EXPECT_EQ(detached.GetSubItem(_T("A")), nullptr);
  EXPECT_EQ(detached.FindXMLElement(_T("A")), nullptr);
}

TEST(XmlStore, ValueAttributeIsAddedInFront) {
  // An element from elsewhere with sub-keys but no VALUE gets its VALUE first,
  // where the writer takes attributes from.
  CXMLFile doc;
  CXMLElement* top = doc.GetRoot()->AddChildTag(_T("IDPEX"));
  top->AddAttributeElement(_T("VALUE"), _T("1"));
  CXMLElement* group = top->AddChildTag(_T("Group"));
  group->AddChildTag(_T("Inner"))->AddAttributeElement(_T("VALUE"), _T("2"));
  // The store works on the element itself and not on a copy, so the value set next shows up when
  // doc is written.
  CXMLEx store(top);
  store.SetSubValue(_T("Group"), _T("g"));
  CString written;
  doc.SaveToString(written);
  // Find gives -1 when the text is absent. With VALUE placed behind "Inner", the start tag of
  // "Group" would not have this form.
  EXPECT_NE(written.Find(L"<Group VALUE=\"g\" >"), -1) << written.GetString();
}
