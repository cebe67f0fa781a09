// Built into every program of the address sanitizer's tree (CMakeLists.txt).
// Leaks are not looked for: the font and graphics libraries keep caches for
// the life of a process, and tests start programs with an environment of
// their own, so the setting cannot come from ASAN_OPTIONS alone. Options given
// there still apply on top.
const char* __asan_default_options(void);
const char* __asan_default_options(void) { return "detect_leaks=0"; }
