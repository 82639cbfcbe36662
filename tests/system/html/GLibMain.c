#include "WindowHost.h"

#include <glib.h>
#include <locale.h>
#include <stdlib.h>

static bool s_isDone;

static void Quit(void)
{
    // Inside a modal session the main loop cannot go on, so the host ends from where it is.
    if (g_main_depth() > 1)
        exit(EndHost());
    s_isDone = true;
}

int main(void)
{
    setlocale(LC_ALL, "");
    if (StartHost(NULL, Quit) != HarbexErrorCode_success)
        return 1;
    while (!s_isDone)
        g_main_context_iteration(NULL, true);
    return EndHost();
}
