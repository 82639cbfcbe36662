/*
 * Fills a table of callbacks for the Harbex library, then turns lines from standard input into
 * library calls and prints the outcomes. StartHost stores the window and quit function, builds the
 * palette table and hands the callbacks over; from then on the main loop calls ReadCommand, which
 * passes each complete line to Obey. Palettes made in GetPanel stay in the shared table until
 * Unload removes them. EndHost picks the exit status after the loop has ended.
 */
#include "WindowHost.h"

#include "panels/Quib.h"

#include <glib-unix.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static HarbexUIColor s_color = {.type = HarbexColorType_RGB, .rgbColor = {0, 0, 255, 0.5f}};
// Both colour pointers lead to s_color, so changing that one struct recolours the whole skin.
static HarbexSkinInfo s_skin = {12, "Sans", &s_color, &s_color};
static void* s_mainWindow;
static void (*s_quit)(void);
static int s_leaveStatus = -1;
// From an extension's id to its palette.
static GHashTable* s_palettes;

static HarbexErrorCode RegisterExtension(const char* id, const char* type, HarbexExtensionData* data)
{
    printf("registered %s %s %d\n", id, type, data->windowType);
    return HarbexErrorCode_success;
}

static HarbexErrorCode GetHostCapabilities(HarbexHostCapabilities* out)
{
    out->SUPPORT_HTML_EXTENSIONS = true;
    out->DELEGATE_YOLE_ENGINE = true;
    return HarbexErrorCode_success;
}

static HarbexErrorCode SetMenu(const char* id G_GNUC_UNUSED, const char* position G_GNUC_UNUSED,
                               HarbexMenuItem* menu G_GNUC_UNUSED)
{
    return HarbexErrorCode_success;
}

static HarbexErrorCode AcceptEngine(const char* engineId G_GNUC_UNUSED)
{
    return HarbexErrorCode_success;
}

static HarbexErrorCode AcceptEngineType(const char* engineId, HarbexExtensionPlayerType type G_GNUC_UNUSED)
{
    return AcceptEngine(engineId);
}

static HarbexErrorCode EvalScript(const char* engineId G_GNUC_UNUSED, const char* script, const char** outResult)
{
    // Static because the caller gets a pointer to it: the text lasts until the next call
    // overwrites it, and is cut at 255 characters.
    static char s_result[256];
    snprintf(s_result, sizeof s_result, "the host ran %s", script);
    *outResult = s_result;
    return HarbexErrorCode_success;
}

static HarbexErrorCode Unload(const char* id)
{
    const HarbexErrorCode result = HarbexUnloadExtension(id);
    // Removing the entry also frees its key and runs DisposePalette, so the widget goes only after
    // the library has unloaded the extension.
    g_hash_table_remove(s_palettes, id);
    return result;
}

static void ClosePanel(const char* id)
{
    Unload(id);
}

static void DisposePalette(gpointer palette)
{
    QUIBPaletteDispose(palette);
}

static HarbexErrorCode GetPanel(const char* id, void** panelView, HarbexHtmlViewCallbacks* callbacks)
{
    QUIBWidgetRef palette = NULL;
    if (QUIBPaletteCreate(s_mainWindow, id, &palette) != kQUIBSuccess)
        return HarbexErrorCode_internalError;
    // The table owns the palette and a copy of the id. A second palette under the same id would
    // dispose of the first.
    g_hash_table_insert(s_palettes, g_strdup(id), palette);
    *panelView = palette;
    callbacks->close = ClosePanel;
    return HarbexErrorCode_success;
}

static void PrintEvent(const HarbexEvent* event, void* label)
{
    printf("%s %s\n", (const char*)label, event->data);
}

static int Obey(const char* command, const char* argument)
{
    if (strcmp(command, "load") == 0)
        return HarbexLoadExtension(argument);
    if (strcmp(command, "unload") == 0)
        return Unload(argument);
    if (strcmp(command, "tell") == 0)
        return HarbexDispatchEvent(&(HarbexEvent){"test.told", HarbexEventScope_Application, "TestHost", "", argument});
    if (strcmp(command, "leave") == 0) {
        // Set before quitting, since EndHost reads it: "leave 3" makes it return 3 and skip
        // HarbexTerminate.
        s_leaveStatus = atoi(argument);
        s_quit();
        return 0;
    }
    if (strcmp(command, "green") == 0) {
        s_color.rgbColor.green = (float)atoi(argument);
        return HarbexNotifyStateChange(NULL, &(HarbexStateChangeData){HarbexReskin, NULL, &s_skin});
    }
    return HarbexErrorCode_invalidParam;
}

// A line is a command, a space and an argument. It is repeated with the result.
static gboolean ReadCommand(int input, GIOCondition condition G_GNUC_UNUSED, gpointer data G_GNUC_UNUSED)
{
    char line[256] = "";
    // Reads byte by byte so that later lines stay in the descriptor, where the main loop still
    // sees them as pending. The zeroed buffer keeps its terminator; a line over 255 characters
    // continues as the next command.
    for (size_t length = 0; length < sizeof line - 1 && !strchr(line, '\n'); ++length) {
        if (read(input, &line[length], 1) != 1) {
            s_quit();
            return G_SOURCE_REMOVE;
        }
    }
    // At most two parts, so "tell a b" gives "tell" and "a b".
    g_auto(GStrv) words = g_strsplit(g_strchomp(line), " ", 2);
    // Obey runs before printf writes, so output from the command itself precedes its result line.
    printf("%s: %d\n", line, Obey(words[0], words[1]));
    return G_SOURCE_CONTINUE;
}

HarbexErrorCode StartHost(void* mainWindow, void (*quit)(void))
{
    static const HarbexHostData s_host = {
        .version = HARBEX_HOST_DATA_VERSION,
        .appName = "TestHost",
        .appVersion = "1.0",
        .locale = "en_US",
        .supportedTypes = HarbexWindowType_Panel | HarbexWindowType_ModalDialog | HarbexWindowType_Modeless,
        .RegisterExtension = RegisterExtension,
        .SetMenu = SetMenu,
        .AllocateEvalScriptEngine = AcceptEngine,
        .DisposeEvalScriptEngine = AcceptEngine,
        .EvalScript = EvalScript,
        .GetHostCapabilities = GetHostCapabilities,
        .GetPanel = GetPanel,
        .unloadPolicy = HarbexExtensionUnloadPolicy_OnClose,
        .AllocateEvalScriptEngineType = AcceptEngineType,
    };
    // Without line buffering, output to a pipe would wait for a full buffer. It must precede the
    // first print.
    setvbuf(stdout, NULL, _IOLBF, 0);
    s_mainWindow = mainWindow;
    s_quit = quit;
    s_palettes = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, DisposePalette);
    g_unix_fd_add(STDIN_FILENO, G_IO_IN | G_IO_HUP, ReadCommand, NULL);

    const HarbexErrorCode result = HarbexSetup(&s_host, &s_skin, 0);
    HarbexAddEventListener("test.said", PrintEvent, "said");
    HarbexAddEventListener("com.orvel.vora.events.ExtensionUnloaded", PrintEvent, "unloaded");
    // The decimal separator follows the numeric locale in force after setup.
    printf("one half is %.1f\n", 0.5);
    return result;
}

int EndHost(void)
{
    return s_leaveStatus >= 0 ? s_leaveStatus : HarbexTerminate();
}
