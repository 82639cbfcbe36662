#pragma once

#include "core/Foundation.h"

namespace vora::utility {

enum SystemPathID : unsigned {
    kCommonFilesPath = 0,
    kCommonDataPath = 1,
    kMyDocumentsPath = 2,
    kUserDataPath = 3,
};

// Knows where the system keeps its well-known folders.
class IGetSystemPathStrategy : public IKZType {
public:
    static IGetSystemPathStrategy* GetStrategy();

    // Throws KZIllegalArgument for what is not a SystemPathID.
    virtual IKZString* GetSystemPath(unsigned id) = 0;
};

} // namespace vora::utility
