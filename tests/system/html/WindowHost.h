// A host that shows HTML extensions and is steered through its standard input. WindowHost.c is all of it but the
// main loop, which comes from GLibMain.c or from QtMain.cpp.
#pragma once

#include <Harbex.h>

// `mainWindow` is a QMainWindow, or NULL for floating palettes. `quit` is called when the input ends and on the
// command "leave", and main then returns EndHost().
HARBEX_EXTERN HarbexErrorCode StartHost(void* mainWindow, void (*quit)(void));
// The result of HarbexTerminate; or after "leave N", N, with the library left set up as a careless host leaves it.
HARBEX_EXTERN int EndHost(void);
