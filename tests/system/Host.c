// A host in plain C that knows only the installed headers and has no display. Its argument names what it does.
#include <HarbexAliases.h>

#include <glib-unix.h>
#include <malloc.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Checks.h"

// What the library has told this host, most recently.
static char s_registered[256];
static char s_menuItem[256];
static char s_streamed[256];
static bool s_streamSucceeded;

static HarbexErrorCode RegisterExtension(const char* id, G_GNUC_UNUSED const char* type,
                                         G_GNUC_UNUSED HarbexExtensionData* data)
{
    g_strlcpy(s_registered, id, sizeof s_registered);
    return HarbexErrorCode_success;
}

// Walks the linked items, so s_menuItem ends with the name of the last one. A null menu leaves the
// earlier name in place.
static HarbexErrorCode SetMenu(G_GNUC_UNUSED const char* id, G_GNUC_UNUSED const char* position, HarbexMenuItem* item)
{
    for (; item; item = item->next)
        g_strlcpy(s_menuItem, item->nameUtf8, sizeof s_menuItem);
    return HarbexErrorCode_success;
}

static HarbexErrorCode StreamWrite(void* stream, const void* bytes, unsigned long count)
{
    // The stream is the s_streamed buffer that TourFiles passes in. Each write replaces what was
    // there, so the check there holds only if the file arrives in one piece. The precision is
    // needed because the bytes need not end in a null.
    snprintf(stream, sizeof s_streamed, "%.*s", (int)count, (const char*)bytes);
    return HarbexErrorCode_success;
}

static HarbexErrorCode CloseStream(G_GNUC_UNUSED void* stream, unsigned long success)
{
    s_streamSucceeded = success;
    return HarbexErrorCode_success;
}

static HarbexErrorCode GetHostCapabilities(HarbexHostCapabilities* capabilities)
{
    capabilities->SUPPORT_HTML_EXTENSIONS = true;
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
    .supportedTypes = HarbexWindowType_Panel,
    .RegisterExtension = RegisterExtension,
    .SetMenu = SetMenu,
    .StreamWrite = StreamWrite,
    .CloseStream = CloseStream,
    .GetHostCapabilities = GetHostCapabilities,
};

static void SetUp(void)
{
    CHECK(HarbexSetup(&kHost, &kSkin, 0) == HarbexErrorCode_success);
}

// The context is the int to increment, so it must live for as long as the listener can be called.
static void Count(G_GNUC_UNUSED const HarbexEvent* event, void* counter)
{
    ++*(int*)counter;
}

static void Send(HarbexEventScope scope, const char* data)
{
    // The event is gone once this function returns, and Obey frees the data right after, while
    // listeners hear of it later from the main loop. The library therefore cannot rely on these
    // pointers after the call.
    CHECK(HarbexDispatchEvent(&(HarbexEvent){"test", scope, "TestHost", NULL, data}) == 0);
}

static void TourEvents(void)
{
    int heard = 0;
    CHECK(AddEventListener("test", Count, &heard) == 0);
    CHECK(DispatchEvent(&(HarbexEvent){"test", HarbexEventScope_Application}) == 0);
    Send(HarbexEventScope_Global, "far");
    // Dispatching must not call the listener directly: nothing is heard until the main loop runs,
    // and then both the application event and the global one arrive.
    CHECK(heard == 0);
    WAIT_UNTIL(heard == 2);
    CHECK(RemoveEventListener("test", Count, &heard) == 0);
}

static void TourStateChange(HarbexStateChangeType change, const char* eventType)
{
    int heard = 0;
    CHECK(HarbexAddEventListener(eventType, Count, &heard) == 0);
    // A null first argument and a change without further data are enough here; the listener must
    // then hear exactly one event of the given type.
    CHECK(HarbexNotifyStateChange(NULL, &(HarbexStateChangeData){.event = change, .skinInfo = &kSkin}) == 0);
    WAIT_UNTIL(heard == 1);
    CHECK(HarbexRemoveEventListener(eventType, Count, &heard) == 0);
}

static void TourFiles(const char* page, const char* movie)
{
    g_autofree char* url = g_strconcat("app://", page, "?query", NULL);
    // The buffer doubles as the stream handle that StreamWrite and CloseStream receive. The checks
    // follow without a turn of the main loop, so the whole file must have been streamed before the
    // call returns, and the query must not get in the way of finding it.
    CHECK(HarbexRequestUrl(url, s_streamed) == HarbexUrl_Streamed);
    CHECK(s_streamSucceeded && strcmp(s_streamed, "<html/>") == 0);

    const HtmlPanelItem pages = {
        .extensionData = {
            .mainUTF8Path = page, .windowType = HarbexWindowType_Panel, .extensionName = "Page", .extensionId = "x"}};
    CHECK(HarbexSetHtmlPanelList(NULL, &pages) == HarbexErrorCode_success);
    CHECK(strcmp(s_registered, "htmlpanel-x-0") == 0 && strcmp(s_menuItem, "Page") == 0);
    // Only the path is given and the file is empty, so the name has to come from the file name:
    // Tools.1_2_3_4.zbn gives "Tools", without what follows the first dot.
    CHECK(HarbexSetShimrPanelList(NULL, &(ShimrPanelItem){movie}) == HarbexErrorCode_success);
    CHECK(strcmp(s_registered, "zbnpanel-Tools-0") == 0 && strcmp(s_menuItem, "Tools") == 0);
}

// Joins string literals at compile time and escapes nothing, so the text must be a literal without
// markup characters.
#define ARGUMENT(text) "<property><string>" text "</string></property>"

static void TourJobs(void)
{
    const char* request =
        "<invoke name='HarbexAddJob'><arguments><array>" ARGUMENT("Version 2.0") ARGUMENT("ext") ARGUMENT("ext")
            ARGUMENT("job") ARGUMENT("Uploading") ARGUMENT("") ARGUMENT("fifth") "</array></arguments></invoke>";
    const char* answer = NULL;
    CHECK(HarbexExtensionCall("ext", request, &answer) == HarbexErrorCode_success);
    CHECK(strcmp(answer, HAR_BEX_PANEL_CALL_REQUEST_COMPLETE) == 0);

    HarbexJob** jobs = NULL;
    // The array ends with a null pointer, so this asks for exactly one job.
    CHECK(HarbexGetJobs(&jobs) == HarbexErrorCode_success && jobs[0] && !jobs[1]);
    const HarbexJob* job = jobs[0];
    // g_strjoin stops at the first null. The empty fourth text must therefore come back as an
    // empty string: a null would cut the result to "ext|job|Uploading" and fail the comparison.
    g_autofree char* texts = g_strjoin("|", job->owner, job->id, job->title, job->text4, job->text5, NULL);
    CHECK(strcmp(texts, "ext|job|Uploading||fifth") == 0);
    CHECK(HarbexPurgeJobs(jobs) == HarbexErrorCode_success);
}

static void Tour(const char* page, const char* movie)
{
    SetUp();
    // The main loop has not run yet, so the installed extension must have been registered, and its
    // menu set, from within HarbexSetup.
    CHECK(strcmp(s_registered, "ext") == 0 && strcmp(s_menuItem, "Extension") == 0);
    TourEvents();
    TourJobs();
    TourStateChange(HarbexGoOffline, "com.orvel.vora.events.AppOffline");
    TourStateChange(HarbexGoOnline, "com.orvel.vora.events.AppOnline");
    TourStateChange(HarbexReskin, "com.orvel.vora.events.ThemeColorChanged");
    TourFiles(page, movie);
    CHECK(HarbexTerminate() == HarbexErrorCode_success);
}

static int CountEntries(const char* path)
{
    // For /proc/self/fd the count includes the descriptor that this listing holds itself. It is
    // there each time, so two counts can still be compared.
    g_autoptr(GDir) folder = g_dir_open(path, 0, NULL);
    int count = 0;
    while (g_dir_read_name(folder))
        ++count;
    return count;
}

static void Cycle(int number)
{
    // Static, because events left pending by one cycle may be met in a later one, when a local
    // would be gone. The count also carries over, so a late delivery in any cycle fails the check.
    static int heard;
    SetUp();
    CHECK(HarbexAddEventListener("test", Count, &heard) == 0);
    for (int i = 0; i < 10; ++i)
        Send(i % 2 ? HarbexEventScope_Global : HarbexEventScope_Application, "pending");
    HarbexDYIAsyncCallback("ext", "token", NULL);
    CHECK(HarbexTerminate() == HarbexErrorCode_success);
    // Every other cycle leaves its tasks for the next one to find.
    while (number % 2 && g_main_context_iteration(NULL, FALSE))
        continue;
    CHECK(heard == 0);
}

static void Cycles(void)
{
    // The first cycles make what a process makes once.
    for (int i = 0; i < 10; ++i)
        Cycle(i);
    const int threads = CountEntries("/proc/self/task");
    const int descriptors = CountEntries("/proc/self/fd");
    // The final check allows 48 * 1024 = 49152 bytes more than this. A hundred cycles that each
    // kept 500 bytes would add 50000 and fail.
    const size_t bytes = mallinfo2().uordblks;
    for (int i = 0; i < 100; ++i)
        Cycle(i);
    // Threads and descriptors may take a moment to go after HarbexTerminate, so this waits for the
    // counts to fall back instead of checking them once.
    WAIT_UNTIL(CountEntries("/proc/self/task") <= threads && CountEntries("/proc/self/fd") <= descriptors);
    // The allocator's own books take some. What is lost outright is for the leak sanitizer to find, to the byte.
    CHECK(mallinfo2().uordblks < bytes + 48 * 1024);
}

static void Print(const HarbexEvent* event, G_GNUC_UNUSED void* context)
{
    // Cuts each event to 20 characters, which keeps the name and number and drops most of the
    // padding that Obey adds.
    printf("%.20s\n", event->data);
}

// A line "name count size" sends that many global events of that size, which begin with name0, name1 and so on.
static gboolean Obey(G_GNUC_UNUSED int input, G_GNUC_UNUSED GIOCondition condition, void* loop)
{
    char line[64], name[16];
    int count, size;
    // The end of the input quits the loop, as does a line that does not parse; this is how a peer
    // is told to finish. The width 15 leaves room for the null in name.
    if (!fgets(line, sizeof line, stdin) || sscanf(line, "%15s %d %d", name, &count, &size) != 3) {
        g_main_loop_quit(loop);
        return G_SOURCE_REMOVE;
    }
    for (int i = 0; i < count; ++i) {
        // The number is padded on the right with spaces to the given width. With "running-a 300
        // 4000", event 7 is "running-a7" followed by 3999 spaces.
        g_autofree char* data = g_strdup_printf("%s%-*d", name, size, i);
        Send(HarbexEventScope_Global, data);
    }
    return G_SOURCE_CONTINUE;
}

static void Peer(void)
{
    // Obey reads one line each time the descriptor is ready. A buffered stdin could take in a
    // second line as well, which the poll would then not report. Output to a pipe would be held
    // back without line buffering, and the test waits for it.
    setvbuf(stdin, NULL, _IONBF, 0);
    setvbuf(stdout, NULL, _IOLBF, 0);
    SetUp();
    CHECK(HarbexAddEventListener("test", Print, NULL) == 0);
    g_autoptr(GMainLoop) loop = g_main_loop_new(NULL, FALSE);
    g_unix_fd_add(0, G_IO_IN | G_IO_HUP, Obey, loop);
    g_main_loop_run(loop);
    CHECK(HarbexTerminate() == HarbexErrorCode_success);
}

// Prints what set-up answers, and ends without HarbexTerminate.
static void Abandon(void)
{
    printf("setup %d\n", HarbexSetup(&kHost, &kSkin, 0));
    // Not checked, because the set-up may have failed, and the host must still go on to print the
    // next answer.
    HarbexDispatchEvent(&(HarbexEvent){"test", HarbexEventScope_Global});
    printf("load %d\n", HarbexLoadExtension(NULL));
}

static bool HasJoinedTheEvents(void)
{
    g_autofree char* path =
        g_build_filename(g_getenv("HARBEX_ROOT"), "home/Library/Caches/Orvel/QEXServiceManager4/events", NULL);
    // The folder may not exist yet, which counts as not joined.
    g_autoptr(GDir) folder = g_dir_open(path, 0, NULL);
    return folder && g_dir_read_name(folder);
}

// Exits with 7 from inside set-up, once this process has its socket in the events folder.
static HarbexErrorCode LeaveWhenRegistering(G_GNUC_UNUSED const char* id, G_GNUC_UNUSED const char* type,
                                            G_GNUC_UNUSED HarbexExtensionData* data)
{
    // Only sleeps and does not turn the main loop, so the socket has to come from work done before
    // this callback or on another thread.
    const gint64 end = g_get_monotonic_time() + 50 * G_TIME_SPAN_SECOND;
    while (!HasJoinedTheEvents()) {
        CHECK(g_get_monotonic_time() < end);
        g_usleep(1000);
    }
    exit(7);
}

// Another thread's set-up and terminate, and that thread's end, leave this thread's set-up as it was. The steps are
// taken under a mutex of the system's, which the thread sanitizer sees, so that it sees them as ordered.
static pthread_mutex_t s_stepLock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t s_stepTaken = PTHREAD_COND_INITIALIZER;
static int s_step;

static void TakeStep(int step)
{
    pthread_mutex_lock(&s_stepLock);
    s_step = step;
    pthread_cond_broadcast(&s_stepTaken);
    pthread_mutex_unlock(&s_stepLock);
}

static void AwaitStep(int step)
{
    pthread_mutex_lock(&s_stepLock);
    // Steps only go up, so a step taken before the wait began is not missed, and a spurious
    // wake-up just waits again.
    while (s_step < step)
        pthread_cond_wait(&s_stepTaken, &s_stepLock);
    pthread_mutex_unlock(&s_stepLock);
}

static void* SetUpAndTerminate(G_GNUC_UNUSED void* unused)
{
    SetUp();
    CHECK(HarbexTerminate() == HarbexErrorCode_success);
    TakeStep(1);
    // Keeps this thread alive until the main thread has set up, so that its end falls within the
    // main thread's set-up.
    AwaitStep(2);
    return NULL;
}

// Ends without HarbexTerminate, so that the exit shuts down this thread's set-up.
static void SetUpAfterAnotherThread(void)
{
    pthread_t other;
    CHECK(pthread_create(&other, NULL, SetUpAndTerminate, NULL) == 0);
    AwaitStep(1);
    SetUp();
    int heard = 0;
    CHECK(HarbexAddEventListener("test", Count, &heard) == 0);
    TakeStep(2);
    CHECK(pthread_join(other, NULL) == 0);
    // The other thread has ended by now, so hearing this event shows that the set-up here still
    // works.
    Send(HarbexEventScope_Global, "after");
    WAIT_UNTIL(heard == 1);
}

static void LeaveInSetUp(void)
{
    HarbexHostData host = kHost;
    host.RegisterExtension = LeaveWhenRegistering;
    // Unchecked, because the callback exits before this returns. Should it return, main ends with
    // 0 and not with the 7 that is expected.
    HarbexSetup(&host, &kSkin, 0);
}

int main(int argc, char** argv)
{
    // A failed check ends with 1, and an unknown argument, or a tour without its two paths, with
    // 2.
    CHECK(argc >= 2);
    if (strcmp(argv[1], "tour") == 0 && argc == 4)
        Tour(argv[2], argv[3]);
    else if (strcmp(argv[1], "cycles") == 0)
        Cycles();
    else if (strcmp(argv[1], "peer") == 0)
        Peer();
    else if (strcmp(argv[1], "abandon") == 0)
        Abandon();
    else if (strcmp(argv[1], "after-another-thread") == 0)
        SetUpAfterAnotherThread();
    else if (strcmp(argv[1], "leave-in-setup") == 0)
        LeaveInSetUp();
    else
        return 2;
    return 0;
}
