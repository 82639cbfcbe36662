// For the leak sanitizer. The C library loses its copy of LOCPATH, and the font library loses parts of its
// configuration when the application object lasts to the end of the process.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer looks for this name.
const char* __lsan_default_suppressions(void)
{
    return "leak:argz_add_sep\nleak:libfontconfig.so\n";
}
