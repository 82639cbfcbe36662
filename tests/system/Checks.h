// What the plain C hosts of these tests check with: a failed check ends the host with 1 and says which one failed.
#pragma once

#include <glib.h>
#include <stdio.h>
#include <stdlib.h>

#define CHECK(condition) Check(condition, #condition, __FILE__, __LINE__)
// Runs the main loop until its callbacks have made the condition hold, for at most 50 seconds.
#define WAIT_UNTIL(condition)                                                                                          \
    do {                                                                                                               \
        const gint64 end = g_get_monotonic_time() + 50 * G_TIME_SPAN_SECOND;                                           \
        while (!(condition)) {                                                                                         \
            Check(g_get_monotonic_time() < end, #condition, __FILE__, __LINE__);                                       \
            Iterate();                                                                                                 \
        }                                                                                                              \
    } while (false)

static inline void Check(bool holds, const char* condition, const char* file, int line)
{
    if (holds)
        return;
    fprintf(stderr, "%s:%d: %s does not hold\n", file, line, condition);
    exit(1);
}

static inline void Iterate(void)
{
    if (!g_main_context_iteration(NULL, FALSE))
        g_usleep(500);
}
