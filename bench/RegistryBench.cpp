#include "Harbex.h"
#include "Ratio.h"
#include "support/ExtensionFolder.h"
#include "support/Process.h"

#include <stdexcept>

namespace {

namespace fs = test::fs;

int s_registered = 0;

// Names of one length that differ only in the middle, which gives all paths one hash value and all ids another.
test::ExtensionFields Sample(int number)
{
    const std::string digits = std::to_string(10'000 + number);
    return {.id = "com.example." + digits + ".tool.panel",
            .size = {{300, 200}},
            .minSize = {{100, 100}},
            .maxSize = {{900, 900}},
            .menu = "Tool " + digits,
            .scriptPath = "./host.js",
            .autoVisible = "true",
            .icons = "<Icon Type='Normal'>./normal.png</Icon><Icon Type='RollOver'>./over.png</Icon>"};
}

void SetUpAndTerminate(int expectedCount)
{
    HarbexHostData host{.version = HARBEX_HOST_DATA_VERSION,
                        .appName = "TestHost",
                        .appVersion = "1.0",
                        .locale = "en_US",
                        .userInterfaceLocale = "en_US"};
    host.GetHostCapabilities = [](HarbexHostCapabilities* capabilities) {
        capabilities->SUPPORT_HTML_EXTENSIONS = true;
        return HarbexErrorCode_success;
    };
    host.RegisterExtension = [](const char*, const char*, HarbexExtensionData*) {
        ++s_registered;
        return HarbexErrorCode_success;
    };
    host.SetMenu = [](const char*, const char*, HarbexMenuItem*) { return HarbexErrorCode_success; };
    HarbexUIColor color{.type = HarbexColorType_RGB};
    HarbexSkinInfo skin{12, "Sans", &color, &color};

    s_registered = 0;
    if (HarbexSetup(&host, &skin, 0) || s_registered != expectedCount || HarbexTerminate())
        throw std::runtime_error("the extensions were not registered");
}

struct Ratios {
    double cold;
    double cached;
};

Ratios Measure(int count)
{
    const test::TestRoot root;
    root.Install("lib");
    test::Arguments xmllint{"xmllint", "--noout"};
    for (int number = 0; number < count; ++number)
        xmllint.push_back(test::InstallExtension(root, Sample(number)) / "vora/manifest.xml");

    const auto parse = [&] {
        if (test::RunProgram(xmllint).exitCode != 0)
            throw std::runtime_error("xmllint failed");
    };
    const auto startFromCache = [&] { SetUpAndTerminate(count); };
    const auto startCold = [&] {
        fs::remove_all(root.UserServiceFolder() / "cache");
        SetUpAndTerminate(count);
    };
    return {bench::Ratio(startCold, parse), bench::Ratio(startFromCache, parse)};
}

} // namespace

int main()
{
    bench::Report report;
    const Ratios thousand = Measure(1000);
    report.AtMost("set-up with 1000 extensions, cold / xmllint", thousand.cold, 8);
    report.AtMost("set-up with 1000 extensions, from the cache / xmllint", thousand.cached, 4);
    report.AtMost("set-up with 1000 extensions, from the cache / cold", thousand.cached / thousand.cold, 1);
    for (const int count : {100, 5000}) {
        const Ratios ratios = Measure(count);
        const std::string what = "set-up with " + std::to_string(count) + " extensions, ";
        report.Figure(what + "cold / xmllint", ratios.cold, "times");
        report.Figure(what + "from the cache / xmllint", ratios.cached, "times");
    }
    return report.ExitCode();
}
