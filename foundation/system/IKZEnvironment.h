#pragma once

#include "data/IKZList.h"
#include "data/IKZMap.h"

namespace kzfoundation::system {

// What there is to know about this process and its user.
class IKZEnvironment : public IKZType {
public:
    static IKZEnvironment* Get();

    virtual int GetPid() const = 0;
    // `mode` is as for fopen.
    virtual void RedirectStdin(const data::IKZString* path, const data::IKZString* mode) = 0;
    virtual void RedirectStdout(const data::IKZString* path, const data::IKZString* mode) = 0;
    virtual void RedirectStderr(const data::IKZString* path, const data::IKZString* mode) = 0;
    virtual data::IKZList* Arguments() = 0;
    virtual data::IKZString* ExecutablePath() const = 0;
    virtual data::IKZString* GetEnv(const data::IKZString* name, data::IKZString* fallback) const = 0;
    // A null value removes the variable.
    virtual void SetEnv(const data::IKZString* name, const data::IKZString* value) = 0;
    virtual data::IKZMutableMap* Variables() const = 0;
    virtual data::IKZString* CurrentDirectory() const = 0;
    virtual void ChangeDirectory(const data::IKZString* path) = 0;
    virtual data::IKZString* TempDirectory() const = 0;
    virtual data::IKZString* NullDevice() const = 0;
    virtual data::IKZString* UserName() const = 0;
    virtual data::IKZString* HomeDirectory() const = 0;
    // The user's. `subPath` may be null.
    virtual data::IKZString* ApplicationSupportDirectory(data::IKZString* subPath) const = 0;
};

data::IKZString* PlatformName();

} // namespace kzfoundation::system
