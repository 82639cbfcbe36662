/*
 * Gives the extension tests a common fixture around a test host. A test writes its extension
 * folders first, then starts the library on them and looks at the ids registered, the registry or
 * the log. Starting again within a test shuts the library down first, so changes on disk can be
 * tried over several runs.
 */
#pragma once

#include "extension/IExtensionRegistry.h"
#include "foundation/FoundationTest.h"
#include "support/ExtensionFolder.h"
#include "support/TestHost.h"

namespace vora::extension::tests {

namespace fs = test::fs;
using kzfoundation::tests::Text;
using kzfoundation::tests::Thrown;
using test::ExtensionFields;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using testing::UnorderedElementsAre;
using Texts = std::vector<std::string>;

inline IKZString* String(const std::string& text)
{
    return IKZString::Create(text);
}

// Replaces the first occurrence only. The part has to occur: otherwise replace gets npos and
// throws std::out_of_range, so a test cannot go on with unchanged text.
inline std::string Replaced(std::string text, const std::string& part, const std::string& replacement)
{
    return text.replace(text.find(part), part.size(), replacement);
}

class ExtensionTest : public testing::Test {
protected:
    fs::path Extensions() const { return m_host.root.UserServiceFolder() / "extensions"; }
    fs::path Install(const ExtensionFields& fields) const { return test::InstallExtension(m_host.root, fields); }

    fs::path CacheFile(const char* name = "TestHost_12_3_4_en_US.cache") const
    {
        return m_host.root.UserServiceFolder() / "cache/ExtensionManifest" / name;
    }

    // Starts the library, or starts it again, and answers the ids that the host was given.
    Texts Start()
    {
        // False on the first call, so only later calls terminate a running library.
        if (std::exchange(m_started, true))
            m_host.Terminate();
        m_host.calls.clear();
        // Taken between shutdown and setup: messages of the old run are left out, those of the new
        // start are included.
        m_logStart = m_host.Log().size();
        EXPECT_EQ(m_host.SetUp(), HarbexErrorCode_success);
        return m_host.Calls("RegisterExtension");
    }

    // What was logged since the start, or since this was last asked.
    std::string TakeLog()
    {
        const std::string log = m_host.Log();
        // The old position is used for the cut while the new one is stored, so consecutive calls
        // neither repeat nor lose text.
        return log.substr(std::exchange(m_logStart, log.size()));
    }

    IExtensionRegistry* Registry() const { return m_host.Get<IExtensionRegistry>(); }

    test::TestHost m_host;

private:
    bool m_started = false;
    size_t m_logStart = 0;
};

} // namespace vora::extension::tests
