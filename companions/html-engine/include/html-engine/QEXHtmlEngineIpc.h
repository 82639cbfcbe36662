#pragma once

#include "platform/Link.h"

// What passes between the library and the HTML engine. The library starts one engine for each extension:
//
//     QEXHtmlEngine <server name> <client name> <host id> <host version> <extension id> <log level>
//
// The engine registers the client name and connects to the server name. It asks for the page's size, path and folder,
// starts loading the page and then calls clientEndpointIsAvailable. It announces each frame with render, and calls
// clientBrowserInitialized once the page has loaded.
//
// Texts are UTF-8. A pair is a size, or a location measured from the bottom left of the view, in points.
namespace html_engine {

template <class Signature>
using Method = platform::LinkMethod<Signature>;
using Pair = platform::LinkPair;
using Text = std::string;

// Served by the library.
namespace QEXHtmlEngineIpcServerProtocol {

inline constexpr Method<void()> closeExtension{"closeExtension"};
inline constexpr Method<Text()> dumpInstallationInfo{"dumpInstallationInfo"};
inline constexpr Method<Text()> initResourceBundle{"initResourceBundle"};
inline constexpr Method<Text()> getNetworkPreferences{"getNetworkPreferences"};
inline constexpr Method<Text(Text filter)> getExtensions{"getExtensions"};
inline constexpr Method<void(Text extensionId, Text params)> requestOpenExtension{"requestOpenExtension"};
inline constexpr Method<int32_t(Text reference, Text clientId, Text clientSecret, Text userAccountGuid,
                                Text serviceAccountGuid, Text scope)>
    ydmFetchAccessToken{"ydmFetchAccessToken"};
inline constexpr Method<int32_t(Text user, Text password)> ydmSetProxyCredentials{"ydmSetProxyCredentials"};
inline constexpr Method<Text(Text reference, Text clientId)> ydmFetchAccounts{"ydmFetchAccounts"};
inline constexpr Method<int32_t(Text reference)> ydmDisconnect{"ydmDisconnect"};
inline constexpr Method<Text()> ydmConnect{"ydmConnect"};
inline constexpr Method<bool()> removeAllEventListeners{"removeAllEventListeners"};
inline constexpr Method<bool(Text type, Text callbackName)> removeEventListener{"removeEventListener"};
inline constexpr Method<bool(Text type, Text callbackName)> addEventListener{"addEventListener"};
// Type, scope, application id, extension id and, optionally, data.
inline constexpr Method<bool(std::vector<Text> fields)> dispatchEvent{"dispatchEvent"};
inline constexpr Method<Text()> getHostCapabilities{"getHostCapabilities"};
inline constexpr Method<Text()> getHostEnvironment{"getHostEnvironment"};
inline constexpr Method<Text(Text keyword)> getSystemPath{"getSystemPath"};
// The result comes through callJavaScript, under the internal id.
inline constexpr Method<void(Text script, Text internalId)> evalScript{"evalScript"};
inline constexpr Method<Text()> getExtensionMainPath{"getExtensionMainPath"};
// The folder that was verified. Only its documents may be shown, as the others could reach the library through them.
inline constexpr Method<Text()> getExtensionFolder{"getExtensionFolder"};
inline constexpr Method<Pair()> getExtensionDimensions{"getExtensionDimensions"};
// The frame has been drawn when this returns.
inline constexpr Method<void(uint32_t surfaceId)> render{"render"};
inline constexpr Method<void()> clientBrowserInitialized{"clientBrowserInitialized"};
inline constexpr Method<void()> clientEndpointIsAvailable{"clientEndpointIsAvailable"};
inline constexpr Method<void()> heartbeat{"heartbeat"};
// The engine has no display, so it reaches the user's clipboard through the library.
inline constexpr Method<Text()> getClipboardText{"getClipboardText"};
inline constexpr Method<void(Text text)> setClipboardText{"setClipboardText"};

} // namespace QEXHtmlEngineIpcServerProtocol

// Served by the engine, which must answer promptly whatever its page is doing.
namespace QEXHtmlEngineIpcClientProtocol {

using EditMethod = Method<void()>;
// Key codes and modifiers are those of platform/Input.h. The character is 0 for a key that types none.
using KeyMethod =
    Method<void(int32_t keyCode, uint16_t character, uint16_t characterIgnoringModifiers, uint64_t modifierFlags)>;
using MoveMethod = Method<void(Pair location)>;
using ClickMethod = Method<void(Pair location, int32_t clickCount)>;

// The key code of a UTF-16 unit that was composed rather than typed with one key.
inline constexpr int32_t kComposedKey = 0;

inline constexpr Method<void(Text functionName, Text params)> callJavaScript{"callJavaScript"};
// The selector is the name of an edit method.
inline constexpr Method<bool(Text selector)> menuEnabledForSelector{"menuEnabledForSelector"};
inline constexpr EditMethod deleteSelection{"delete"};
inline constexpr EditMethod paste{"paste"};
inline constexpr EditMethod cut{"cut"};
inline constexpr EditMethod copy{"copy"};
inline constexpr EditMethod selectAll{"selectAll"};
inline constexpr Method<void()> resignFirstResponder{"resignFirstResponder"};
inline constexpr Method<void()> becomeFirstResponder{"becomeFirstResponder"};
inline constexpr KeyMethod keyUp{"keyUp"};
inline constexpr KeyMethod keyDown{"keyDown"};
inline constexpr Method<void(Pair location, double deltaX, double deltaY)> scrollWheel{"scrollWheel"};
inline constexpr MoveMethod otherMouseDragged{"otherMouseDragged"};
inline constexpr ClickMethod otherMouseDown{"otherMouseDown"};
inline constexpr ClickMethod otherMouseUp{"otherMouseUp"};
inline constexpr MoveMethod rightMouseDragged{"rightMouseDragged"};
inline constexpr ClickMethod rightMouseDown{"rightMouseDown"};
inline constexpr ClickMethod rightMouseUp{"rightMouseUp"};
inline constexpr MoveMethod mouseExited{"mouseExited"};
inline constexpr MoveMethod mouseEntered{"mouseEntered"};
inline constexpr MoveMethod mouseDragged{"mouseDragged"};
inline constexpr MoveMethod mouseMoved{"mouseMoved"};
inline constexpr ClickMethod mouseDown{"mouseDown"};
inline constexpr ClickMethod mouseUp{"mouseUp"};
inline constexpr Method<void(Pair size)> resizeBrowser{"resizeBrowser"};
inline constexpr Method<void()> terminate{"terminate"};

struct ButtonMethods {
    ClickMethod down;
    ClickMethod up;
    MoveMethod dragged;
};

inline constexpr ButtonMethods kLeftButton{mouseDown, mouseUp, mouseDragged};
inline constexpr ButtonMethods kRightButton{rightMouseDown, rightMouseUp, rightMouseDragged};
inline constexpr ButtonMethods kOtherButton{otherMouseDown, otherMouseUp, otherMouseDragged};

} // namespace QEXHtmlEngineIpcClientProtocol

namespace Server = QEXHtmlEngineIpcServerProtocol;
namespace Client = QEXHtmlEngineIpcClientProtocol;

} // namespace html_engine
