// The libraries behind the document writers and readers (zip packages, XML
// parts, spreadsheets) are loaded when a document is first written or read,
// not with the program: most starts never touch a document, and loading them
// (with the cryptography library the zip library brings) cost every start its
// share of the loader's symbol work.
//
// Each function the writers call is defined here under its own name and goes
// to the library's function, found once. This file is linked into Widgetry
// from an archive whose symbols are not exported (see CMakeLists.txt), so the
// names bind inside Widgetry only and never stand in for the real library's
// functions elsewhere in the program. When a library cannot be loaded, its
// functions answer as the library does on failure (null, -1, an error code),
// and the reason is written to the error output once.
#include <dlfcn.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <mutex>

namespace {

struct Library {
  explicit Library(const char* name) : szName(name) {}
  const char* szName;
  void* handle = nullptr;
  std::once_flag loaded;
};

Library g_zip{WIDGETRY_LIBZIP_SONAME};
Library g_xml{WIDGETRY_LIBXML2_SONAME};
Library g_xlsx{WIDGETRY_LIBXLSXWRITER_SONAME};

// The function `szFunction` of `lib`, loading the library at its first use;
// null when the library or the function is missing.
void* Function(Library& lib, const char* szFunction) {
  std::call_once(lib.loaded, [&lib] {
    lib.handle = ::dlopen(lib.szName, RTLD_NOW | RTLD_LOCAL);
    if (lib.handle == nullptr) {
      const char* szError = ::dlerror();
      std::fprintf(stderr, "Widgetry: %s could not be loaded: %s\n", lib.szName, szError ? szError : "");
    }
  });
  if (lib.handle == nullptr) return nullptr;
  void* p = ::dlsym(lib.handle, szFunction);
  if (p == nullptr) std::fprintf(stderr, "Widgetry: %s has no %s\n", lib.szName, szFunction);
  return p;
}

}  // namespace

// RET NAME PARAMS, calling the library's NAME with ARGS; FAIL when it is missing.
#define DOCUMENT_FUNCTION(LIB, RET, NAME, PARAMS, ARGS, FAIL)                                          \
  extern "C" RET NAME PARAMS {                                                                         \
    static const auto pfn = reinterpret_cast<decltype(&::NAME)>(Function(LIB, #NAME));                 \
    if (pfn == nullptr) return FAIL;                                                                   \
    return pfn ARGS;                                                                                   \
  }

// Zip packages.
DOCUMENT_FUNCTION(g_zip, int, zip_close, (zip_t* za), (za), -1)
DOCUMENT_FUNCTION(g_zip, void, zip_discard, (zip_t* za), (za), )
DOCUMENT_FUNCTION(g_zip, void, zip_error_fini, (zip_error_t* err), (err), )
DOCUMENT_FUNCTION(g_zip, int, zip_fclose, (zip_file_t* zf), (zf), -1)
DOCUMENT_FUNCTION(g_zip, zip_int64_t, zip_file_add, (zip_t* za, const char* name, zip_source_t* src, zip_flags_t flags),
                  (za, name, src, flags), -1)
DOCUMENT_FUNCTION(g_zip, zip_file_t*, zip_fopen_index, (zip_t* za, zip_uint64_t index, zip_flags_t flags),
                  (za, index, flags), nullptr)
DOCUMENT_FUNCTION(g_zip, zip_int64_t, zip_fread, (zip_file_t* zf, void* buf, zip_uint64_t n), (zf, buf, n), -1)
DOCUMENT_FUNCTION(g_zip, zip_int64_t, zip_get_num_entries, (zip_t* za, zip_flags_t flags), (za, flags), -1)
DOCUMENT_FUNCTION(g_zip, zip_int64_t, zip_name_locate, (zip_t* za, const char* name, zip_flags_t flags),
                  (za, name, flags), -1)
DOCUMENT_FUNCTION(g_zip, zip_t*, zip_open, (const char* path, int flags, int* errorp), (path, flags, errorp),
                  (errorp != nullptr ? (*errorp = ZIP_ER_INTERNAL, nullptr) : nullptr))
DOCUMENT_FUNCTION(g_zip, zip_t*, zip_open_from_source, (zip_source_t* src, int flags, zip_error_t* err),
                  (src, flags, err), nullptr)
DOCUMENT_FUNCTION(g_zip, zip_source_t*, zip_source_buffer, (zip_t* za, const void* data, zip_uint64_t n, int freep),
                  (za, data, n, freep), nullptr)
DOCUMENT_FUNCTION(g_zip, zip_source_t*, zip_source_buffer_create,
                  (const void* data, zip_uint64_t n, int freep, zip_error_t* err), (data, n, freep, err), nullptr)
DOCUMENT_FUNCTION(g_zip, int, zip_set_file_compression,
                  (zip_t* za, zip_uint64_t index, zip_int32_t method, zip_uint32_t flags), (za, index, method, flags), -1)
DOCUMENT_FUNCTION(g_zip, int, zip_source_close, (zip_source_t* src), (src), -1)
DOCUMENT_FUNCTION(g_zip, void, zip_source_free, (zip_source_t* src), (src), )
DOCUMENT_FUNCTION(g_zip, void, zip_source_keep, (zip_source_t* src), (src), )
DOCUMENT_FUNCTION(g_zip, int, zip_source_open, (zip_source_t* src), (src), -1)
DOCUMENT_FUNCTION(g_zip, zip_int64_t, zip_source_read, (zip_source_t* src, void* buf, zip_uint64_t n), (src, buf, n),
                  -1)
DOCUMENT_FUNCTION(g_zip, int, zip_source_seek, (zip_source_t* src, zip_int64_t offset, int whence),
                  (src, offset, whence), -1)
DOCUMENT_FUNCTION(g_zip, zip_int64_t, zip_source_tell, (zip_source_t* src), (src), -1)
DOCUMENT_FUNCTION(g_zip, int, zip_stat_index, (zip_t* za, zip_uint64_t index, zip_flags_t flags, zip_stat_t* st),
                  (za, index, flags, st), -1)

// zip_error_init only fills the structure; without the library it is filled
// as the library fills it, so that the error can be read and finished.
extern "C" void zip_error_init(zip_error_t* err) {
  static const auto pfn = reinterpret_cast<decltype(&::zip_error_init)>(Function(g_zip, "zip_error_init"));
  if (pfn != nullptr) return pfn(err);
  err->zip_err = ZIP_ER_OK;
  err->sys_err = 0;
  err->str = nullptr;
}

// XML parts.
DOCUMENT_FUNCTION(g_xml, const xmlChar*, xmlBufferContent, (const xmlBuffer* buf), (buf), nullptr)
DOCUMENT_FUNCTION(g_xml, xmlBufferPtr, xmlBufferCreate, (void), (), nullptr)
DOCUMENT_FUNCTION(g_xml, void, xmlBufferFree, (xmlBufferPtr buf), (buf), )
DOCUMENT_FUNCTION(g_xml, int, xmlBufferLength, (const xmlBuffer* buf), (buf), 0)
DOCUMENT_FUNCTION(g_xml, xmlNodePtr, xmlDocGetRootElement, (const xmlDoc* doc), (doc), nullptr)
DOCUMENT_FUNCTION(g_xml, void, xmlFreeDoc, (xmlDocPtr doc), (doc), )
DOCUMENT_FUNCTION(g_xml, int, xmlNodeDump, (xmlBufferPtr buf, xmlDocPtr doc, xmlNodePtr cur, int level, int format),
                  (buf, doc, cur, level, format), -1)
DOCUMENT_FUNCTION(g_xml, void, xmlNodeSetContent, (xmlNodePtr cur, const xmlChar* content), (cur, content), )
DOCUMENT_FUNCTION(g_xml, xmlDocPtr, xmlReadMemory,
                  (const char* buffer, int size, const char* url, const char* encoding, int options),
                  (buffer, size, url, encoding, options), nullptr)

// Spreadsheets.
DOCUMENT_FUNCTION(g_xlsx, void, format_set_align, (lxw_format* format, uint8_t alignment), (format, alignment), )
DOCUMENT_FUNCTION(g_xlsx, void, format_set_num_format, (lxw_format* format, const char* num_format),
                  (format, num_format), )
DOCUMENT_FUNCTION(g_xlsx, void, format_set_text_wrap, (lxw_format* format), (format), )
DOCUMENT_FUNCTION(g_xlsx, lxw_format*, workbook_add_format, (lxw_workbook* workbook), (workbook), nullptr)
DOCUMENT_FUNCTION(g_xlsx, lxw_worksheet*, workbook_add_worksheet, (lxw_workbook* workbook, const char* sheetname),
                  (workbook, sheetname), nullptr)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, workbook_close, (lxw_workbook* workbook), (workbook), LXW_ERROR_CREATING_XLSX_FILE)
DOCUMENT_FUNCTION(g_xlsx, lxw_workbook*, workbook_new_opt, (const char* filename, lxw_workbook_options* options),
                  (filename, options), nullptr)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_insert_image_opt,
                  (lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* filename,
                   lxw_image_options* options),
                  (worksheet, row, col, filename, options), LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, void, worksheet_fit_to_pages, (lxw_worksheet* worksheet, uint16_t width, uint16_t height),
                  (worksheet, width, height), )
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_merge_range,
                  (lxw_worksheet* worksheet, lxw_row_t first_row, lxw_col_t first_col, lxw_row_t last_row,
                   lxw_col_t last_col, const char* string, lxw_format* format),
                  (worksheet, first_row, first_col, last_row, last_col, string, format),
                  LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_repeat_rows,
                  (lxw_worksheet* worksheet, lxw_row_t first_row, lxw_row_t last_row), (worksheet, first_row, last_row),
                  LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_set_column,
                  (lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col, double width,
                   lxw_format* format),
                  (worksheet, first_col, last_col, width, format), LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, void, worksheet_set_landscape, (lxw_worksheet* worksheet), (worksheet), )
DOCUMENT_FUNCTION(g_xlsx, void, worksheet_set_paper, (lxw_worksheet* worksheet, uint8_t paper_type),
                  (worksheet, paper_type), )
DOCUMENT_FUNCTION(g_xlsx, void, worksheet_set_portrait, (lxw_worksheet* worksheet), (worksheet), )
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_write_blank,
                  (lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format),
                  (worksheet, row, col, format), LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_write_boolean,
                  (lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, int value, lxw_format* format),
                  (worksheet, row, col, value, format), LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_write_formula_num,
                  (lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* formula, lxw_format* format,
                   double result),
                  (worksheet, row, col, formula, format, result), LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_write_formula_str,
                  (lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* formula, lxw_format* format,
                   const char* result),
                  (worksheet, row, col, formula, format, result), LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_write_number,
                  (lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number, lxw_format* format),
                  (worksheet, row, col, number, format), LXW_ERROR_NULL_PARAMETER_IGNORED)
DOCUMENT_FUNCTION(g_xlsx, lxw_error, worksheet_write_string,
                  (lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string, lxw_format* format),
                  (worksheet, row, col, string, format), LXW_ERROR_NULL_PARAMETER_IGNORED)
