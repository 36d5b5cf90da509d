// Sanitizer settings built into every sanitized program, so that they hold
// however the program is started (CTest, a shell, a debugger).
extern "C" {

// A report of UBSan ends the program, as one of AddressSanitizer does.
const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// Memory that lives as long as the process on purpose is no leak.
const char* __lsan_default_suppressions() {
  return
      // fontconfig's caches, filled when Qt first lays out text.
      "leak:libfontconfig.so\n"
      // glibc's locale data, loaded by setlocale and newlocale.
      "leak:__argz_add_sep\n"
      // The desktop window's object, made once and never destroyed.
      "leak:DesktopHandle\n"
      // D-Bus's connection buffers, opened by Qt's X11 platform on a real display.
      "leak:libdbus-1.so\n";
}

}  // extern "C"
