// Yole, the embedded player: it runs ZBN files, which are script text. Link with libYole.so.
//
// A player comes and goes with its main stage (see OrvlYOLEStage.h). Every function is for the main thread, and
// every text is UTF-8. A player or a stream that has gone is recognised and answers kYOLEInvalidParameter.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The name under which a process knows the framework once it is loaded.
#define YOLE_LIBRARY_NAME "libYole.so"

typedef int32_t YOLEError;
enum { kYOLESuccess = 0, kYOLEInvalidParameter = 1, kYOLEInvalidState = 2, kYOLENotFound = 3, kYOLEScriptError = 4 };

typedef struct Opaque_YOLEPlayer Opaque_YOLEPlayer;
typedef struct Opaque_YOLEStream Opaque_YOLEStream;

// The runtime

enum { kYOLEInitializeVersion = 3 };

typedef struct YOLEInitializeArgs {
    uint32_t version;
    uint32_t reserved[5];
} YOLEInitializeArgs;

// Players can be made between these two calls, which may nest.
YOLEError YOLEInitialize(const YOLEInitializeArgs* args);
YOLEError YOLETerminate(void);

// From the top: one bit for a debug build, four unused bits, then 11, 8 and 8 bits of major, minor and engineering
// version.
uint32_t YOLEGetVersion(void);

// Players

// What a player's script is allowed. A new player has neither attribute.
enum { kYOLEAttributeCallApplication = 1, kYOLEAttributeLoadFiles = 2 };

YOLEError YOLEPlayerChangeAttributes(Opaque_YOLEPlayer* player, uint32_t set, uint32_t clear);

// Runs "main.zbn" of the folder. A player takes one component.
YOLEError YOLEPlayerLoadComponent(Opaque_YOLEPlayer* player, const char* folder);

// Hands an `invoke` request to the script. The answer, a value in the same XML, lasts until the next such call.
YOLEError YOLEPlayerCallExternalInterface(Opaque_YOLEPlayer* player, const char* request, const char** answer);

// Streams carry the bytes of a URL to the player that asked for it, and last until that request returns. A stream takes
// at most 64 MiB, as the player reads no larger file itself: a write past that answers kYOLEInvalidParameter, and the
// request fails.

YOLEError YOLEStreamWrite(Opaque_YOLEStream* stream, const void* bytes, uint32_t count);
YOLEError YOLEStreamClose(Opaque_YOLEStream* stream, uint32_t success);

// Atoms

// A script value. One that is passed to a callback, or made inside it, lasts until that callback has returned.
// Undefined, null, not-a-number, the two booleans and each object have a single atom.
typedef struct YOLEOpaqueAtom* YOLEAtom;

typedef uint32_t YOLEAtomKind;
enum {
    // Null is of this kind too.
    kYOLEAtomObject = 1,
    kYOLEAtomString = 2,
    kYOLEAtomUndefined = 4,
    kYOLEAtomBoolean = 5,
    kYOLEAtomInteger = 6,
    kYOLEAtomNumber = 7
};

enum { kYOLECanonicalUndefined = 256, kYOLECanonicalNull = 259, kYOLECanonicalNaN = 262 };

YOLEAtomKind YOLEAtomGetKind(YOLEAtom atom);
bool YOLEAtomIsNull(YOLEAtom atom);
YOLEError YOLEAtomGetCanonical(Opaque_YOLEPlayer* player, uint32_t which, YOLEAtom* atom);

YOLEError YOLEAtomFromUTF8(Opaque_YOLEPlayer* player, const char* bytes, uint32_t length, YOLEAtom* atom);
YOLEError YOLEAtomFromDouble(Opaque_YOLEPlayer* player, double value, YOLEAtom* atom);
YOLEError YOLEAtomFromInt32(Opaque_YOLEPlayer* player, int32_t value, YOLEAtom* atom);
YOLEError YOLEAtomFromBool(Opaque_YOLEPlayer* player, bool value, YOLEAtom* atom);
// `model` is the user data of the object model whose callbacks serve the object.
YOLEError YOLEAtomFromHostObject(Opaque_YOLEPlayer* player, void* model, void* object, YOLEAtom className,
                                 YOLEAtom* atom);

// These convert as script would, and so may leave an exception pending.

// Copies at most `*length` bytes, none without a buffer, and sets `*length` to the length of the whole text.
YOLEError YOLEAtomToUTF8(Opaque_YOLEPlayer* player, YOLEAtom atom, char* buffer, uint32_t* length);
YOLEError YOLEAtomToDouble(Opaque_YOLEPlayer* player, YOLEAtom atom, double* value);
YOLEError YOLEAtomToInt32(Opaque_YOLEPlayer* player, YOLEAtom atom, int32_t* value);
YOLEError YOLEAtomToBool(Opaque_YOLEPlayer* player, YOLEAtom atom, bool* value);
// Null for a value that is no host object.
YOLEError YOLEAtomToHostObject(Opaque_YOLEPlayer* player, YOLEAtom atom, void** object);

// Script objects

// Arguments stand at the indexes 1 to `argc`. A class is named by its dotted path from the global object. When
// script throws, these answer kYOLESuccess and leave the exception pending.
YOLEError YOLEObjectCreate(Opaque_YOLEPlayer* player, YOLEAtom className, uint32_t argc, const YOLEAtom* argv,
                           YOLEAtom* object);
YOLEError YOLEObjectPutProperty(Opaque_YOLEPlayer* player, YOLEAtom object, YOLEAtom name, YOLEAtom value);
YOLEError YOLEObjectGetProperty(Opaque_YOLEPlayer* player, YOLEAtom object, YOLEAtom name, YOLEAtom* value);
YOLEError YOLEObjectInvokeMethod(Opaque_YOLEPlayer* player, YOLEAtom object, YOLEAtom name, uint32_t argc,
                                 const YOLEAtom* argv, YOLEAtom* result);
YOLEError YOLEObjectGetClassObject(Opaque_YOLEPlayer* player, YOLEAtom className, YOLEAtom* object);
// The global object.
YOLEError YOLEObjectGetRoot(Opaque_YOLEPlayer* player, YOLEAtom* object);

// Exceptions

// Takes the pending exception, if there is one. `exception` may be NULL.
bool YOLEPlayerRetrieveException(Opaque_YOLEPlayer* player, YOLEAtom* exception);
// An exception that is pending when a callback returns is thrown in the script. `type` names an error class.
YOLEError YOLEPlayerSetStandardException(Opaque_YOLEPlayer* player, YOLEAtom message, int32_t errorID,
                                         const char* type);

// Object models

enum { kYOLEObjectModelVersion = 2 };
enum { kYOLEPropertyReadable = 1, kYOLEPropertyWritable = 2, kYOLEPropertyMethod = 4 };

// How script reaches the objects of a host. All callbacks are required, and none may throw. A null atom that one
// answers reads as undefined. Every object that script was given is released when its model is disconnected.
typedef struct YOLEObjectModelCallbacks {
    uint32_t version;
    void* (*getRoot)(Opaque_YOLEPlayer* player, void* model);
    void* (*createObject)(Opaque_YOLEPlayer* player, void* model, YOLEAtom className, uint32_t argc,
                          const YOLEAtom* argv);
    YOLEAtom (*getClassName)(Opaque_YOLEPlayer* player, void* model, void* object);
    void (*releaseObject)(Opaque_YOLEPlayer* player, void* model, void* object);
    uint32_t (*getPropertyFlags)(Opaque_YOLEPlayer* player, void* model, void* object, YOLEAtom name);
    YOLEAtom (*getProperty)(Opaque_YOLEPlayer* player, void* model, void* object, YOLEAtom name);
    void (*setProperty)(Opaque_YOLEPlayer* player, void* model, void* object, YOLEAtom name, YOLEAtom value);
    YOLEAtom (*invokeMethod)(Opaque_YOLEPlayer* player, void* model, void* object, YOLEAtom name, uint32_t argc,
                             const YOLEAtom* argv);
    bool (*deleteProperty)(Opaque_YOLEPlayer* player, void* model, void* object, YOLEAtom name);
    bool (*handleEvent)(Opaque_YOLEPlayer* player, void* model, YOLEAtom target, YOLEAtom type, YOLEAtom data);
    bool (*findClass)(Opaque_YOLEPlayer* player, void* model, YOLEAtom className, void** classObject);
    // Enumeration starts from a negative index and ends at one.
    int32_t (*nextEnumIndex)(Opaque_YOLEPlayer* player, void* model, void* object, int32_t index);
    YOLEAtom (*getEnumName)(Opaque_YOLEPlayer* player, void* model, void* object, int32_t index, bool wantsValue);
} YOLEObjectModelCallbacks;

// Script finds the model with `player.model(name)`. `model` is the user data of the callbacks, which are copied.
YOLEError YOLEPlayerAddPluginObjectModel(Opaque_YOLEPlayer* player, void* model, const char* name,
                                         const YOLEObjectModelCallbacks* callbacks);
// The same, and the model becomes a global of that name. Only until the component is loaded.
YOLEError YOLEPlayerExtendObjectModel(Opaque_YOLEPlayer* player, void* model, const char* name,
                                      const YOLEObjectModelCallbacks* callbacks);
YOLEError YOLEPlayerDisconnectObjectModelExtension(Opaque_YOLEPlayer* player, const char* name);

#ifdef __cplusplus
}
#endif
