#include "WindowHost.h"

#include <glib.h>
#include <locale.h>

static bool s_isDone;

static void Quit(void)
{
    s_isDone = true;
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
