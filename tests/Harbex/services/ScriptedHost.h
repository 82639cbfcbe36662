#pragma once

#include "core/HarbexException.h"
#include "support/ScriptedLauncher.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace test {

// A host with a scripted launcher.
class ScriptedHost : public testing::Test {
protected:
    using Texts = ScriptedLauncher::Texts;

    void TearDown() override
    {
        if (m_host.IsSetUp())
            m_host.Terminate();
    }

    // The code and the message of the HarbexException that `call` throws.
    static std::string FailureOf(const std::function<void()>& call)
    {
        try {
            call();
            return "no failure";
        } catch (const vora::HarbexException& exception) {
            return std::to_string(exception.GetErrorCode()) + " " + vora::ToUTF8(exception.GetMessage());
        }
    }

    TestHost m_host;
    ScriptedLauncher m_launcher{m_host.root};
};

} // namespace test
