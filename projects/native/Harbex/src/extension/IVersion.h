#pragma once

#include "core/Foundation.h"

namespace vora::extension {

// major.minor.micro and an optional special text. The factories throw KZIllegalArgument for anything else.
class IVersion : public IKZType {
public:
    static IVersion* Version(int major, int minor, int micro, IKZString* special);
    // Reads "1", "1.2", "1.2.3" or "1.2.3.beta".
    static IVersion* Version(IKZString* text);

    virtual int GetMajor() const = 0;
    virtual int GetMinor() const = 0;
    virtual int GetMicro() const = 0;
    // Null when there is none.
    virtual IKZString* GetSpecial() const = 0;

    // The numbers decide first, then the UTF-8 bytes of the special texts.
    using IKZType::Equals;
    virtual bool Equals(const IVersion* other) const = 0;
    virtual bool IsGreaterThan(const IVersion* other) const = 0;
    virtual bool IsLessThan(const IVersion* other) const = 0;
};

class IBound : public IKZType {
public:
    static IBound* Bound(IVersion* version, bool inclusive);

    virtual IVersion* GetVersion() const = 0;
    virtual bool IsInclusive() const = 0;
};

class IVersionRange : public IKZType {
public:
    static IVersionRange* VersionRange(IBound* lower, IBound* upper);
    // This version or any later one.
    static IVersionRange* VersionRange(IVersion* version);
    // Reads an interval such as "[4.0,5.0)", or a single version.
    static IVersionRange* VersionRange(IKZString* text);

    virtual IBound* GetLowerBound() const = 0;
    // Null when there is no upper limit.
    virtual IBound* GetUpperBound() const = 0;
    virtual bool Contains(const IVersion* version) const = 0;
};

} // namespace vora::extension
