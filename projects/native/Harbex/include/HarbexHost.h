// What a host tells the library about itself, and the callbacks through which the library reaches it.
#pragma once

#include "HarbexErrors.h"
#include "HarbexExtension.h"
#include "HarbexSkin.h"

// The newest version of HarbexHostData, and the one that these headers describe.
#define HARBEX_HOST_DATA_VERSION 4

HARBEX_ENUM(HarbexStateChangeType){
    HarbexGetFocus = 0, HarbexLoseFocus = 1, HarbexGoOffline = 2,
    HarbexGoOnline = 3, HarbexReskin = 4,    HarbexStateChange_lastValue = 0x7fffffff,
};

typedef struct HarbexStateChangeData {
    HarbexStateChangeType event;
    void* reserved;
    const HarbexSkinInfo* skinInfo; // The new skin; read for HarbexReskin only.
} HarbexStateChangeData;

// When an extension whose window goes out of sight is unloaded.
HARBEX_ENUM(HarbexExtensionUnloadPolicy){
    HarbexExtensionUnloadPolicy_Never = 0, HarbexExtensionUnloadPolicy_OnClose = 1,
    HarbexExtensionUnloadPolicy_OnHide = 2, // Also when its panel is only hidden.
};

typedef struct HarbexHostCapabilities {
    bool EXTENDED_PANEL_MENU;
    bool EXTENDED_PANEL_ICONS;
    bool DELEGATE_YOLE_ENGINE;    // The library sees to players, streams and flyout menus, and runs HTML extensions.
    bool SUPPORT_HTML_EXTENSIONS; // The library runs HTML extensions.
} HarbexHostCapabilities;

// Handed to GetPanel zeroed, for the host to fill.
typedef struct HarbexHtmlViewCallbacks {
    void (*close)(const char* extensionId); // Asks the host to close the extension's panel.
} HarbexHtmlViewCallbacks;

typedef struct Opaque_YOLEPlayer Opaque_YOLEPlayer;

HARBEX_ENUM(PlayerOptions){
    PlayerOptions_Release = 0,
    PlayerOptions_Debug = 1,
};

// Every callback may be NULL, but without RegisterExtension no extension is registered, and without SetMenu HarbexSetup
// fails with 23 once an extension has a menu item. They are called on the main thread, and what they are given is the
// library's and valid during the call unless a comment says otherwise. A field newer than `version` is never read.
typedef struct HarbexHostData {
    int32_t version;
    const char* appName;    // Required. Manifests name their hosts by it.
    const char* appVersion; // Required.
    const char* locale;     // Required, as in "en_US".
    // NULL means the same as `locale`, but the report of the host for usage reporting then stops here, and each
    // HarbexSetup logs the ERROR "Skelwin service fails to log host environment data.", naming it.
    const char* userInterfaceLocale;
    unsigned long supportedTypes;         // A mask of HarbexWindowType.
    const char* yoleVersion;              // NULL when the host brings no player runtime of its own.
    const char* overrideManifestLocation; // Only written to the log.

    // Offers an extension; any answer but success declines it. `data` is valid for as long as it stays registered.
    HarbexErrorCode (*RegisterExtension)(const char* extensionId, const char* extensionType, HarbexExtensionData* data);
    // Sets an extension's flyout menu or, when extensionId is NULL, the extensions' items at one position of the main
    // menu. A NULL position is the default one; a NULL menu is an empty one.
    HarbexErrorCode (*SetMenu)(const char* extensionId, const char* inMenuPosition, HarbexMenuItem* menu);
    HarbexRequestResult (*RequestStateChange)(const char* extensionId, HarbexStateChangeData objStateData);
    // The engine callbacks, for every extension that calls evalScript: a player's engine is allocated here, an HTML
    // extension's through AllocateEvalScriptEngineType, at its first script, which is the file that its manifest names
    // in ScriptPath if it has one. Without them, that evalScript fails with an ERROR line.
    HarbexErrorCode (*AllocateEvalScriptEngine)(const char* engineId);
    HarbexErrorCode (*DisposeEvalScriptEngine)(const char* engineId);
    // The text stored in outResult stays the host's and must outlive the call; the library copies it at once.
    HarbexErrorCode (*EvalScript)(const char* engineId, const char* script, const char** outResult);
    void* reservedForHost;
    void* reserved;
    // These two deliver a file that was asked for with HarbexRequestUrl.
    HarbexErrorCode (*StreamWrite)(void* streamRef, const void* bytes, unsigned long numBytes);
    HarbexErrorCode (*CloseStream)(void* streamRef, unsigned long success);
    // The player is the host's; the library gives it back through DisposePlayer.
    HarbexErrorCode (*AllocatePlayer)(Opaque_YOLEPlayer** outPlayer, PlayerOptions playerOptions);
    HarbexErrorCode (*DisposePlayer)(Opaque_YOLEPlayer* player);
    HarbexErrorCode (*UnregisterExtension)(const char* extensionId);
    HarbexErrorCode (*AddScriptEngineIncludeSearchPath)(const char* engineId, const char* includePath);
    HarbexErrorCode (*RemoveScriptEngineIncludeSearchPath)(const char* engineId, const char* includePath);

    // From version 1.
    HarbexErrorCode (*UpdateMenuItem)(const char* extensionId, const char* menuItemLabel, bool enabled, bool checked);

    // From version 2. Extensions may ask at any time, but the library itself heeds the answer only from version 3.
    HarbexErrorCode (*GetHostCapabilities)(HarbexHostCapabilities* out);

    // From version 3. GetPanel stores the palette that is to show the extension, which stays the host's. `callbacks`
    // may be NULL.
    HarbexErrorCode (*GetPanel)(const char* extensionId, void** panelView, HarbexHtmlViewCallbacks* callbacks);
    HarbexErrorCode (*EngineAllocated)(void* engine);
    HarbexErrorCode (*EngineDisposed)(void* engine);

    // Read in every version.
    HarbexExtensionUnloadPolicy unloadPolicy;
    HarbexErrorCode (*AllocateEvalScriptEngineType)(const char* engineId, HarbexExtensionPlayerType playerType);

    // From version 4. The folder that holds QEXHtmlEngine.app, or NULL for the installed one.
    const char* htmlEngineLocation;
} HarbexHostData;

HARBEX_PIN_SIZE(HarbexStateChangeData, 24);
HARBEX_PIN(HarbexStateChangeData, reserved, 8);
HARBEX_PIN(HarbexStateChangeData, skinInfo, 16);

HARBEX_PIN_SIZE(HarbexHostCapabilities, 4);
HARBEX_PIN(HarbexHostCapabilities, EXTENDED_PANEL_ICONS, 1);
HARBEX_PIN(HarbexHostCapabilities, DELEGATE_YOLE_ENGINE, 2);
HARBEX_PIN(HarbexHostCapabilities, SUPPORT_HTML_EXTENSIONS, 3);

HARBEX_PIN_SIZE(HarbexHtmlViewCallbacks, 8);

HARBEX_PIN_SIZE(HarbexHostData, 248);
HARBEX_PIN(HarbexHostData, appName, 8);
HARBEX_PIN(HarbexHostData, appVersion, 16);
HARBEX_PIN(HarbexHostData, locale, 24);
HARBEX_PIN(HarbexHostData, userInterfaceLocale, 32);
HARBEX_PIN(HarbexHostData, supportedTypes, 40);
HARBEX_PIN(HarbexHostData, yoleVersion, 48);
HARBEX_PIN(HarbexHostData, overrideManifestLocation, 56);
HARBEX_PIN(HarbexHostData, RegisterExtension, 64);
HARBEX_PIN(HarbexHostData, SetMenu, 72);
HARBEX_PIN(HarbexHostData, RequestStateChange, 80);
HARBEX_PIN(HarbexHostData, AllocateEvalScriptEngine, 88);
HARBEX_PIN(HarbexHostData, DisposeEvalScriptEngine, 96);
HARBEX_PIN(HarbexHostData, EvalScript, 104);
HARBEX_PIN(HarbexHostData, reservedForHost, 112);
HARBEX_PIN(HarbexHostData, reserved, 120);
HARBEX_PIN(HarbexHostData, StreamWrite, 128);
HARBEX_PIN(HarbexHostData, CloseStream, 136);
HARBEX_PIN(HarbexHostData, AllocatePlayer, 144);
HARBEX_PIN(HarbexHostData, DisposePlayer, 152);
HARBEX_PIN(HarbexHostData, UnregisterExtension, 160);
HARBEX_PIN(HarbexHostData, AddScriptEngineIncludeSearchPath, 168);
HARBEX_PIN(HarbexHostData, RemoveScriptEngineIncludeSearchPath, 176);
HARBEX_PIN(HarbexHostData, UpdateMenuItem, 184);
HARBEX_PIN(HarbexHostData, GetHostCapabilities, 192);
HARBEX_PIN(HarbexHostData, GetPanel, 200);
HARBEX_PIN(HarbexHostData, EngineAllocated, 208);
HARBEX_PIN(HarbexHostData, EngineDisposed, 216);
HARBEX_PIN(HarbexHostData, unloadPolicy, 224);
HARBEX_PIN(HarbexHostData, AllocateEvalScriptEngineType, 232);
HARBEX_PIN(HarbexHostData, htmlEngineLocation, 240);
