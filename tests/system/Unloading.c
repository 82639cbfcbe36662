// A host that loads the library itself and unloads it again, as a host with extensions of its own would. Its
// argument is the library's path, and then "without-helper" for a library that has no exit helper beside it.
#include <Harbex.h>

#include <dlfcn.h>
#include <glib.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Checks.h"

// An export of the library as it is loaded now.
#define CALL(name) ((__typeof__(&name))Find(#name))

static void* s_library;

typedef void (*Function)(void);

static Function Find(const char* name)
{
    void* symbol = dlsym(s_library, name);
    CHECK(symbol != NULL);
    Function function;
    memcpy(&function, &symbol, sizeof function);
    return function;
}

static int CountEntries(const char* path)
{
    g_autoptr(GDir) folder = g_dir_open(path, 0, NULL);
    int count = 0;
    while (folder && g_dir_read_name(folder))
        ++count;
    return count;
}

static int Sockets(void)
{
    g_autofree char* path =
        g_build_filename(g_getenv("HARBEX_ROOT"), "home/Library/Caches/Orvel/QEXServiceManager4/events", NULL);
    return CountEntries(path);
}

static bool IsMapped(const char* library)
{
    g_autofree char* maps = NULL;
    CHECK(g_file_get_contents("/proc/self/maps", &maps, NULL, NULL));
    g_autofree char* path = realpath(library, NULL);
    return strstr(maps, path) != NULL;
}

static void Count(G_GNUC_UNUSED const HarbexEvent* event, void* counter)
{
    ++*(int*)counter;
}

static HarbexErrorCode RegisterExtension(G_GNUC_UNUSED const char* id, G_GNUC_UNUSED const char* type,
                                         G_GNUC_UNUSED HarbexExtensionData* data)
{
    return HarbexErrorCode_success;
}

static const HarbexUIColor kGrey = {.type = HarbexColorType_RGB, .rgbColor = {80, 80, 80, 255}};
static const HarbexSkinInfo kSkin = {12, "Sans", &kGrey, &kGrey};
static const HarbexHostData kHost = {
    .version = HARBEX_HOST_DATA_VERSION,
    .appName = "TestHost",
    .appVersion = "1.0",
    .locale = "en_US",
    .userInterfaceLocale = "en_US",
    .RegisterExtension = RegisterExtension,
};

// The thread sanitizer's runtime keeps a thread of its own once the program has made one.
#ifdef __SANITIZE_THREAD__
static const int kOwnThreads = 2;
#else
static const int kOwnThreads = 1;
#endif

static void SetUp(const char* library)
{
    s_library = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    CHECK(s_library != NULL);
    CHECK(CALL(HarbexSetup)(&kHost, &kSkin, 0) == HarbexErrorCode_success);
}

static const char* s_path;

// A set-up that failed, and one that was terminated, leave the end of the thread that made them nothing to do: by then
// the library has gone from the process.
static void* LoadAndUnload(void* host)
{
    s_library = dlopen(s_path, RTLD_NOW | RTLD_LOCAL);
    CHECK(s_library != NULL);
    if (host == &kHost) {
        CHECK(CALL(HarbexSetup)(host, &kSkin, 0) == HarbexErrorCode_success);
        CHECK(CALL(HarbexTerminate)() == HarbexErrorCode_success);
    } else
        CHECK(CALL(HarbexSetup)(host, &kSkin, 0) == HarbexErrorCode_incompatibleHostDataVersion);
    CHECK(dlclose(s_library) == 0);
    CHECK(!IsMapped(s_path));
    return NULL;
}

static void LoadAndUnloadOnAThread(const HarbexHostData* host)
{
    pthread_t thread;
    CHECK(pthread_create(&thread, NULL, LoadAndUnload, (void*)host) == 0);
    CHECK(pthread_join(thread, NULL) == 0);
}

// Without the exit helper beside it, the library keeps itself loaded until this thread ends.
static int StayWithoutHelper(const char* library)
{
    SetUp(library);
    CHECK(CALL(HarbexTerminate)() == HarbexErrorCode_success);
    CHECK(dlclose(s_library) == 0);
    CHECK(IsMapped(library));
    return 0;
}

int main(int argc, char** argv)
{
    CHECK(argc == 2 || argc == 3);
    const char* library = s_path = argv[1];
    if (argc == 3)
        return strcmp(argv[2], "without-helper") == 0 ? StayWithoutHelper(library) : 2;
    HarbexHostData newer = kHost;
    newer.version = HARBEX_HOST_DATA_VERSION + 1;
    LoadAndUnloadOnAThread(&newer);
    LoadAndUnloadOnAThread(&kHost);
    // Each load starts afresh, and a library that has been terminated is really gone when it is unloaded.
    for (int i = 0; i < 2; ++i) {
        SetUp(library);
        int heard = 0;
        CHECK(CALL(HarbexAddEventListener)("test", Count, &heard) == 0);
        CHECK(CALL(HarbexDispatchEvent)(&(HarbexEvent){"test", HarbexEventScope_Global}) == 0);
        WAIT_UNTIL(heard == 1);
        // This one waits in the run loop when the library goes.
        CHECK(CALL(HarbexDispatchEvent)(&(HarbexEvent){"test", HarbexEventScope_Application}) == 0);
        CHECK(CALL(HarbexTerminate)() == HarbexErrorCode_success);
        CHECK(dlclose(s_library) == 0);
        CHECK(!IsMapped(library));
        CHECK(Sockets() == 0);
        CHECK(CountEntries("/proc/self/task") == kOwnThreads);
        // The loop goes on without the library's code.
        for (int pass = 0; pass < 10; ++pass)
            g_main_context_iteration(NULL, FALSE);
        CHECK(heard == 1);
    }
    // Unloaded while it is set up, it stays until the exit, and stops then.
    SetUp(library);
    WAIT_UNTIL(Sockets() == 1);
    CHECK(dlclose(s_library) == 0);
    CHECK(IsMapped(library));
    return 0;
}
