#pragma once

#include "commands/IExtensionCallCommandFactory.h"
#include "support/ExtensionFolder.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace vora::commands {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

// Typed XML in a form that is short enough to compare, as in {name:'text',size:1,items:[{on:true}]}. XML that does
// not parse fails the test.
std::string Brief(const std::string& xml);

std::string RequestText(const std::string& name, const Texts& arguments);

// Makes calls as the extension `caller` does, from request XML to answer XML.
class CallTest : public testing::Test {
protected:
    // Installs the caller and sets the library up.
    void Start(test::ExtensionFields fields = {});

    // The code, then the status or else the data in brief: "0 Complete", "24 Failed", "0 {path:'x'}".
    std::string Call(const std::string& name, const Texts& arguments = {});
    Service& Caller() const { return *host.Record(caller); }

    test::TestHost host;
    std::string caller = "caller";
    test::fs::path folder;
    KZRef<services::extensioncalls::IExtensionCallCommandFactory> factory;
};

} // namespace vora::commands
