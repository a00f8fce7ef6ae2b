// The web engine runs inside the test process: its own code, built without
// the sanitizers, frees some objects through a base of another size (which
// AddressSanitizer takes for a type mismatch) and leaves its singletons to
// the end of the process; fontconfig keeps its caches. None of it is ours;
// everything else stays checked. The browser tests and the browser page
// fuzz target link this file.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}
