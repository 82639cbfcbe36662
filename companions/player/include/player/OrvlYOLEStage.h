// Stages, the views of a Yole player. Whoever makes a stage shows it in a window and answers for that window through
// the stage's delegate. Everything here is for the main thread, and a stage may be deleted inside any callback.
#pragma once

#include "player/Yole.h"

#include <optional>
#include <string>
#include <variant>

class OrvlYOLEStage;

struct YOLESize {
    double width;
    double height;
};

// On the screen, `y` is the height of the top edge above the bottom of the main screen.
struct YOLERect {
    double x;
    double y;
    double width;
    double height;
};

enum class YOLEStagePropertyId : uint32_t {
    Active = 0,        // bool, read only
    AlwaysInFront = 1, // bool
    Bounds = 2,        // YOLERect
    DisplayState = 3,  // uint32_t, read only: 1 when minimised
    MaxSize = 4,       // YOLESize
    MinSize = 5,       // YOLESize
    Title = 6,         // std::string
    Visible = 7,       // bool
    Chrome = 8,        // uint32_t, read only: 0 for the system's own frame
    Transparent = 258  // bool, read only
};

// The value always has the type of its id. For reading it starts as the player's default.
struct OrvlYOLEStageProperty {
    YOLEStagePropertyId id;
    std::variant<bool, uint32_t, YOLESize, YOLERect, std::string> value;
};

struct YOLECocoaPlayerRequestNewStageArgs {
    std::string name;
    // Set by the delegate, which keeps it until it is disconnected.
    OrvlYOLEStage* newStage = nullptr;
};

struct YOLECocoaPlayerRequestUrlArgs {
    std::string url;
    Opaque_YOLEStream* stream = nullptr;
    // The delegate sets it to let the player read a local file itself.
    bool isAllowed = false;
};

// The orvlYOLEPlayer calls go to the delegate of the main stage only. No call may throw.
class OrvlYOLEStageDelegateProtocol {
public:
    // The new stage is made with this player as its parent.
    virtual bool orvlYOLEPlayerRequestNewStage(YOLECocoaPlayerRequestNewStageArgs& args) = 0;
    // Answers an `invoke` request of the script.
    virtual std::optional<std::string> orvlYOLEPlayerAppFunction(const std::string& request) = 0;
    // False when the delegate has written and closed the stream, true to leave the URL to the player.
    virtual bool orvlYOLEPlayerRequestUrl(YOLECocoaPlayerRequestUrlArgs& args) = 0;

    // These two answer when the drag has ended. The edges are top, bottom, left and right from 0, then the corners
    // top left, top right, bottom left and bottom right.
    virtual bool orvlYOLEStageRequestStartMove() { return false; }
    virtual bool orvlYOLEStageRequestStartResize(uint32_t /*edgeOrCorner*/) { return false; }
    virtual void orvlYOLEStageRequestActivate() {}
    virtual void orvlYOLEStageRequestMinimize() {}
    virtual void orvlYOLEStageRequestRestore() {}
    // A new stage asks once, for its default size, before its script does.
    virtual void orvlYOLEStageRequestSize(YOLESize /*size*/) {}
    virtual void orvlYOLEStageSetProperty(const OrvlYOLEStageProperty& /*property*/) {}
    virtual void orvlYOLEStageGetProperty(OrvlYOLEStageProperty& /*property*/) {}

    // The script has closed the stage, or the player has gone: time to close the window and delete the stage. Null
    // when the news comes from the window's side.
    virtual void orvlYOLEStageDisconnected(OrvlYOLEStage* stage) = 0;

protected:
    ~OrvlYOLEStageDelegateProtocol() = default;
};

// A key press goes to a stage's first responder, its script, its next responder and the views around it, until one
// of them answers true.
class OrvlYOLEResponder {
public:
    virtual bool keyDown(const std::string& characters) = 0;

protected:
    ~OrvlYOLEResponder() = default;
};

// Deleting a main stage ends its player, after disconnecting the player's other stages.
class OrvlYOLEStage {
public:
    virtual ~OrvlYOLEStage() = default;

    // Null once the stage is disconnected.
    virtual Opaque_YOLEPlayer* player() const = 0;
    // A QWidget that goes with the stage. Null after a parent widget has deleted it.
    virtual void* view() const = 0;

    // The stage owns none of these, and each may be null.
    virtual OrvlYOLEStageDelegateProtocol* stageDelegate() const = 0;
    virtual void setStageDelegate(OrvlYOLEStageDelegateProtocol* delegate) = 0;
    virtual void setFirstResponder(OrvlYOLEResponder* responder) = 0;
    virtual void setNextResponder(OrvlYOLEResponder* responder) = 0;
};

inline constexpr uint32_t kYOLEStageArgsVersion = 1;

struct YOLEStageArgs {
    uint32_t version = kYOLEStageArgsVersion;
    // Null makes a main stage, and with it a new player.
    Opaque_YOLEPlayer* parentPlayer = nullptr;
    uint8_t reserved = 0;
    // A debugging player writes its script's traces and errors to standard error.
    bool isDebug = false;
};

// The caller deletes the stage. Null before YOLEInitialize, and in a process without a QApplication.
extern "C" OrvlYOLEStage* YOLEStageCreate(const YOLEStageArgs* args);
