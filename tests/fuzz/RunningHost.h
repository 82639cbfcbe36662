#pragma once

#include "Fuzzer.h"
#include "support/ExtensionFolder.h"
#include "support/TestHost.h"
#include "support/Wait.h"

namespace fuzz {

inline constexpr char kExtensionId[] = "e";

// One host for the whole run, with one extension and no log. What the last input left behind is cleared away.
inline test::TestHost& RunningHost()
{
    static test::TestHost host;
    if (host.logLevel != vora::IKZLog::kFatal) {
        host.logLevel = vora::IKZLog::kFatal;
        test::InstallExtension(host.root, {.id = kExtensionId});
        Require(host.SetUp() == HarbexErrorCode_success, "the library can be set up");
    }
    test::RunPending();
    host.calls.clear();
    return host;
}

} // namespace fuzz
