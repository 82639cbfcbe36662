// Quib, the panel framework: palettes that a host makes and Harbex fills. Link with libQuib.so.
//
// A palette sits in a tab group, that in a tab pane, and that in a dock. Every function is for the main thread, and
// every text is UTF-8. A widget that has gone is recognised and answers kQUIBInvalidParameter.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The name under which a process knows the framework once it is loaded.
#define QUIB_LIBRARY_NAME "libQuib.so"

typedef int32_t QUIBStatus;
enum {
    kQUIBSuccess = 0,
    kQUIBInvalidParameter = 1,
    kQUIBNoDisplay = 2,
    kQUIBValueNotFound = 3,
    kQUIBEventNotHandled = -9874
};

// A palette or a dock is also a QWidget.
typedef struct Opaque_QUIBWidget* QUIBWidgetRef;
typedef struct Opaque_QUIBHostEventTarget* QUIBHostEventTargetRef;
typedef struct Opaque_QUIBHostEventCallbackContext Opaque_QUIBHostEventCallbackContext;
typedef struct Opaque_QUIBDictionary Opaque_QUIBDictionary;

typedef struct QUIBSize {
    float width;
    float height;
} QUIBSize;

typedef struct QUIBPoint {
    float x;
    float y;
} QUIBPoint;

// What a host calls

// Makes a hidden palette in a dock of its own, on the right of `mainWindow` (a QMainWindow) or, with NULL, floating.
// A process that has no QApplication gets one. Answer the palette from the GetPanel callback.
QUIBStatus QUIBPaletteCreate(void* mainWindow, const char* label, QUIBWidgetRef* palette);

// Ends a palette and its dock, without any event. It may be called from a handler. Palettes also end with their main
// window.
QUIBStatus QUIBPaletteDispose(QUIBWidgetRef palette);

// Bracket a rearrangement of the palettes. Extensions whose palettes close meanwhile are unloaded at its end.
void QUIBWorkspaceBeginLayout(void);
void QUIBWorkspaceEndLayout(void);

// Events

// An event's code is its four characters in memory order.
enum {
    // "cbow", to a palette: its size may have changed.
    kQUIBEventBoundsChanged = 0x776F6263,
    // "cvew", to a palette: it appeared, disappeared or was closed. Carries kQUIBKeyVisible.
    kQUIBEventVisibilityChanged = 0x77657663,
    // "pclw", to the workspace: a layout has ended.
    kQUIBEventLayoutEnded = 0x776C6370
};

enum { kQUIBKeyVisible = 0x76697362, kQUIBTypeBool = 0x626F6F6C };

// Answers kQUIBSuccess or kQUIBEventNotHandled. The dictionary lasts for the call, and the context is NULL. Handlers
// are called latest first, and all of them, because an event only tells what has happened.
typedef QUIBStatus (*QUIBHostEventHandler)(uint32_t event, Opaque_QUIBHostEventCallbackContext* context, void* userData,
                                           Opaque_QUIBDictionary* dictionary);

QUIBStatus QUIBWidgetGetHostEventTarget(QUIBWidgetRef widget, QUIBHostEventTargetRef* target);
// `events` holds `count` codes of four characters each, such as "cbowcvew".
QUIBStatus QUIBHostEventInstallHandler(QUIBHostEventTargetRef target, void* userData, QUIBHostEventHandler handler,
                                       uint32_t count, const char* events);
QUIBStatus QUIBHostEventRemoveHandler(QUIBHostEventTargetRef target, void* userData, QUIBHostEventHandler handler);
QUIBStatus QUIBDictionaryGetValue(const Opaque_QUIBDictionary* dictionary, uint32_t key, uint32_t type, uint32_t count,
                                  uint32_t* actualCount, void* value);

QUIBStatus QUIBGetWorkspaceTarget(QUIBWidgetRef* workspace);
bool QUIBWorkspaceIsPerformingLayout(void);

// Docks and tab panes

enum { kQUIBTabPaneCollapsed = 1, kQUIBTabPaneExpanded = 2 };
enum { kQUIBDockCollapsed = 1, kQUIBDockExpanded = 2 };

QUIBStatus QUIBWidgetGetParent(QUIBWidgetRef widget, QUIBWidgetRef* parent);
bool QUIBIsDock(QUIBWidgetRef widget);
bool QUIBIsTabPane(QUIBWidgetRef widget);

// A dock and the widgets in it are closed together, by the user or by QUIBPaletteHide.
QUIBStatus QUIBWidgetGetIsClosed(QUIBWidgetRef widget, bool* isClosed);
QUIBStatus QUIBWidgetChangeIsClosed(QUIBWidgetRef widget, bool isClosed);
QUIBStatus QUIBWidgetGetEffectiveVisibility(QUIBWidgetRef widget, bool* isVisible);

// A dock holds one tab pane, and both are collapsed to the title bar while the palette is minimised.
QUIBStatus QUIBTabPaneGetMode(QUIBWidgetRef tabPane, int32_t* mode);
QUIBStatus QUIBDockGetMode(QUIBWidgetRef dock, int32_t* mode);

// The top left of the dock on the screen. Only a floating dock moves.
QUIBStatus QUIBDockGetPreferredOrigin(QUIBWidgetRef dock, QUIBPoint* origin);
QUIBStatus QUIBDockChangePreferredOrigin(QUIBWidgetRef dock, QUIBPoint origin);

// Palettes

QUIBStatus QUIBPaletteGetSize(QUIBWidgetRef palette, QUIBSize* size);
QUIBStatus QUIBPaletteGetMinimumSize(QUIBWidgetRef palette, QUIBSize* size);
QUIBStatus QUIBPaletteGetMaximumSize(QUIBWidgetRef palette, QUIBSize* size);
// A docked palette gets as close to the size as its neighbours allow.
QUIBStatus QUIBPaletteChangePreferredSizes(QUIBWidgetRef palette, QUIBSize size);
QUIBStatus QUIBPaletteChangeSizes(QUIBWidgetRef palette, QUIBSize minimum, QUIBSize size, QUIBSize preferred,
                                  QUIBSize maximum);

QUIBStatus QUIBPaletteShow(QUIBWidgetRef palette, bool bringToFront);
QUIBStatus QUIBPaletteHide(QUIBWidgetRef palette);

// A minimised palette shows only its title bar.
QUIBStatus QUIBPaletteGetIsMinimized(QUIBWidgetRef palette, bool* isMinimized);
QUIBStatus QUIBPaletteChangeIsMinimized(QUIBWidgetRef palette, bool isMinimized);

// Label 0 is in the title bar, label 1 on the dock's tab. The caller frees the copy with free().
QUIBStatus QUIBPaletteChangeLabel(QUIBWidgetRef palette, uint32_t index, const char* label);
QUIBStatus QUIBPaletteCopyLabel(QUIBWidgetRef palette, uint32_t index, char** label);

// The flyout menu (a QMenu, or NULL) behind the button in the title bar. The palette owns it. `options` is 0.
QUIBStatus QUIBPaletteGetMenu(QUIBWidgetRef palette, void** menu);
QUIBStatus QUIBPaletteChangeMenu(QUIBWidgetRef palette, void* menu, uint32_t options);

#ifdef __cplusplus
}
#endif
