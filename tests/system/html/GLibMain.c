#include "WindowHost.h"

#include <glib.h>
#include <locale.h>

static bool s_isDone;

static void Quit(void)
{
    s_isDone = true;
}

// For the leak sanitizer. The C library loses its copy of LOCPATH, and the font library loses parts of its
// configuration when the application object lasts to the end of the process.
const char* __lsan_default_suppressions(void)
{
    return "leak:argz_add_sep\nleak:libfontconfig.so\n";
}

int main(void)
{
    setlocale(LC_ALL, "");
    if (StartHost(NULL, Quit) != HarbexErrorCode_success)
        return 1;
    while (!s_isDone)
        g_main_context_iteration(NULL, true);
    return HarbexTerminate();
}
