// The records that describe extensions, their menus and their jobs.
#pragma once

#include "HarbexBase.h"

// Bits, so that several make a mask.
HARBEX_ENUM(HarbexWindowType){
    HarbexWindowType_Panel = 1,   HarbexWindowType_ModalDialog = 2, HarbexWindowType_Modeless = 4,
    HarbexWindowType_Tooltip = 8, HarbexWindowType_Custom = 16,     HarbexWindowType_lastValue = 0x7fffffff,
};

// The window types as a manifest spells them.
HARBEX_EXTERN const char* const HarbexWindowTypeStrPanel;
HARBEX_EXTERN const char* const HarbexWindowTypeStrModalDialog;
HARBEX_EXTERN const char* const HarbexWindowTypeStrModeless;
HARBEX_EXTERN const char* const HarbexWindowTypeStrTooltip;
HARBEX_EXTERN const char* const HarbexWindowTypeStrCustom;

// What runs an extension.
HARBEX_ENUM(HarbexExtensionPlayerType){
    HarbexExtensionPlayerType_Scrivo = 0,   // The authoring player: ZBN panels that the host declares.
    HarbexExtensionPlayerType_UlvoPlay = 1, // The desktop-runtime player: ZBN content with a manifest.
    HarbexExtensionPlayerType_Html = 2,
};

typedef struct HarbexExtensionGeometry {
    int64_t topleftx;
    int64_t toplefty;
    int64_t width;
    int64_t height;
} HarbexExtensionGeometry;

// An icon or a name that an extension does not have is NULL or empty; a geometry it does not have is NULL.
typedef struct HarbexExtensionData {
    HarbexExtensionPlayerType inPlayerType;
    const char* mainUTF8Path;
    const char* iconPathNormal;
    const char* iconPathRollOver;
    const char* iconPathDisable;
    HarbexWindowType windowType;
    int64_t showWindowOnCreate; // 1 or 0.
    HarbexExtensionGeometry* defaultGeometry;
    HarbexExtensionGeometry* minSize; // Only the width and the height count, here and in maxSize.
    HarbexExtensionGeometry* maxSize;
    const char* iconPathDarkNormal;
    const char* iconPathDarkRollOver;
    const char* extensionName;
    const char* extensionId;
} HarbexExtensionData;

// One link of a menu. An item named "---" is a separator.
typedef struct HarbexMenuItem {
    const char* menuId;
    const char* nameUtf8;
    const char* extensionId; // In the host's main menu, the extension to load; NULL in a flyout menu.
    struct HarbexMenuItem* submenu;
    struct HarbexMenuItem* next;
    bool enabled; // The two flags are set in flyout menus only.
    bool checked;
} HarbexMenuItem;

// Work that an extension has announced and not yet finished. No text is NULL.
typedef struct HarbexJob {
    const char* owner;
    const char* id;
    const char* title;
    const char* text4;
    const char* text5;
} HarbexJob;

// A page that the host declares as a panel.
typedef struct HtmlPanelItem {
    struct HtmlPanelItem* next;
    const char* scriptPath; // A host script file, or NULL.
    // windowType must be Panel and mainUTF8Path an .html or .htm file. The panel's id is made from extensionId, and
    // inPlayerType is not read.
    HarbexExtensionData extensionData;
} HtmlPanelItem;

// A ZBN file that the host declares as a panel. Every path but the first may be NULL.
typedef struct ShimrPanelItem {
    const char* zbnPath; // Named YourMenuEntry.width_height_posX_posY.zbn.
    const char* scriptPath;
    const char* iconPathNormal;
    const char* iconPathRollOver;
    const char* iconPathDisable;
    struct ShimrPanelItem* next;
    const char* iconPathDarkNormal; // The dark icons are read from host-data version 2 on.
    const char* iconPathDarkRollOver;
} ShimrPanelItem;

HARBEX_PIN_SIZE(HarbexExtensionGeometry, 32);
HARBEX_PIN(HarbexExtensionGeometry, toplefty, 8);
HARBEX_PIN(HarbexExtensionGeometry, width, 16);
HARBEX_PIN(HarbexExtensionGeometry, height, 24);

HARBEX_PIN_SIZE(HarbexExtensionData, 112);
HARBEX_PIN(HarbexExtensionData, mainUTF8Path, 8);
HARBEX_PIN(HarbexExtensionData, iconPathNormal, 16);
HARBEX_PIN(HarbexExtensionData, iconPathRollOver, 24);
HARBEX_PIN(HarbexExtensionData, iconPathDisable, 32);
HARBEX_PIN(HarbexExtensionData, windowType, 40);
HARBEX_PIN(HarbexExtensionData, showWindowOnCreate, 48);
HARBEX_PIN(HarbexExtensionData, defaultGeometry, 56);
HARBEX_PIN(HarbexExtensionData, minSize, 64);
HARBEX_PIN(HarbexExtensionData, maxSize, 72);
HARBEX_PIN(HarbexExtensionData, iconPathDarkNormal, 80);
HARBEX_PIN(HarbexExtensionData, iconPathDarkRollOver, 88);
HARBEX_PIN(HarbexExtensionData, extensionName, 96);
HARBEX_PIN(HarbexExtensionData, extensionId, 104);

HARBEX_PIN_SIZE(HarbexMenuItem, 48);
HARBEX_PIN(HarbexMenuItem, nameUtf8, 8);
HARBEX_PIN(HarbexMenuItem, extensionId, 16);
HARBEX_PIN(HarbexMenuItem, submenu, 24);
HARBEX_PIN(HarbexMenuItem, next, 32);
HARBEX_PIN(HarbexMenuItem, enabled, 40);
HARBEX_PIN(HarbexMenuItem, checked, 41);

HARBEX_PIN_SIZE(HarbexJob, 40);
HARBEX_PIN(HarbexJob, id, 8);
HARBEX_PIN(HarbexJob, title, 16);
HARBEX_PIN(HarbexJob, text4, 24);
HARBEX_PIN(HarbexJob, text5, 32);

HARBEX_PIN_SIZE(HtmlPanelItem, 128);
HARBEX_PIN(HtmlPanelItem, scriptPath, 8);
HARBEX_PIN(HtmlPanelItem, extensionData, 16);

HARBEX_PIN_SIZE(ShimrPanelItem, 64);
HARBEX_PIN(ShimrPanelItem, scriptPath, 8);
HARBEX_PIN(ShimrPanelItem, iconPathNormal, 16);
HARBEX_PIN(ShimrPanelItem, iconPathRollOver, 24);
HARBEX_PIN(ShimrPanelItem, iconPathDisable, 32);
HARBEX_PIN(ShimrPanelItem, next, 40);
HARBEX_PIN(ShimrPanelItem, iconPathDarkNormal, 48);
HARBEX_PIN(ShimrPanelItem, iconPathDarkRollOver, 56);
