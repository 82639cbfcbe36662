#pragma once

#include "core/HarbexException.h"
#include "host/IAppServices.h"

// What commands demand of their inputs. The message is a plain text, not a format.
namespace vora::commands {

inline void Require(bool condition, std::string_view message)
{
    HarbexException::Assert(condition, HarbexErrorCode_invalidParam, "%s", message);
}

inline void RequireText(const IKZString* text, std::string_view message)
{
    Require(text && !text->IsEmpty(), message);
}

// Any call into the host may delete the record, so look it up again after one.
inline Service& RequireRecord(IAppServices* appServices, const IKZString* extensionId, const char* prefix = "")
{
    Service* record = appServices->GetServiceWithID(extensionId->CString());
    if (!record)
        HarbexException::Throw(HarbexErrorCode_extensionNotFound, "%sExtension not found: %@", prefix, extensionId);
    return *record;
}

} // namespace vora::commands
