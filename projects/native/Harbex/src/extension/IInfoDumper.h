#pragma once

#include "HarbexErrors.h"
#include "core/IService.h"

namespace vora::services::infodumper {

// Writes a report of the installation into the log folder, for support cases.
class IInfoDumper : public IService {
public:
    static inline IKZString* const ID = "vora::services::IInfoDumper"_kz;

    static KZRef<IInfoDumper> Create();

    // Appends the report's path to `outPath`. Throws when no stage manager is installed.
    virtual HarbexErrorCode DumpInstallationInfo(IKZMutableString* outPath) = 0;
};

} // namespace vora::services::infodumper
