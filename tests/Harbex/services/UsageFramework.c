// A usage-reporting framework that writes its calls into "usage.txt" in the root of the test.
#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static char s_session[] = "session";

static int Note(const char* format, ...)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/usage.txt", getenv("HARBEX_ROOT"));
    FILE* file = fopen(path, "a");
    va_list arguments;
    va_start(arguments, format);
    vfprintf(file, format, arguments);
    va_end(arguments);
    fclose(file);
    return 42;
}

int TKZInitialize(const char* family, bool enable, const char* folder)
{
    return Note("initialize %s %d %s\n", family, enable, folder);
}

int TKZStartSession(void** session, const char* family, const char* product, const char* version, void* a, void* b)
{
    *session = s_session;
    return Note("start %s %s %s %d\n", family, product, version, a || b);
}

int TKZCloseSession(void** session)
{
    return Note("close %s\n", *session);
}

int TKZNewDataGroup(void* session, const char* category, const char* subcategory, const char* name, int32_t* group,
                    void* a, int32_t b)
{
    *group = 7;
    return Note("group %s %s %s %s %d\n", session, category, subcategory, name, a || b);
}

int TKZAddToGroup(void* session, int32_t group, const char* key, const char* value)
{
    return Note("add %s %d %s %s\n", session, group, key, value);
}

int TKZLogEvent(void* session, const char* category, const char* subcategory, const char* name, void* a, void* b)
{
    return Note("event %s %s %s %s %d\n", session, category, subcategory, name, a || b);
}

void TKZOptInGet(void) {}

#ifndef INCOMPLETE
void TKZOptInSet(void) {}
#endif
