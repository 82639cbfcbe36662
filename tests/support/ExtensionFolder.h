#pragma once

#include "support/TestRoot.h"

#include <string>
#include <vector>

namespace test {

struct WindowSize {
    int width;
    int height;
};

// What the manifest of one extension says. An empty text leaves its element out, and every text is inserted
// as XML, unescaped.
struct ExtensionFields {
    std::string id;
    std::string type = "Panel";
    std::string mainPath = "./index.html";
    std::optional<WindowSize> size;
    std::optional<WindowSize> minSize;
    std::optional<WindowSize> maxSize;
    std::string menu;
    std::string menuPlacement;
    std::string scriptPath;
    std::string scriptEngine;
    std::string autoVisible;
    std::vector<std::string> startOn;
    // The content of the ExtensionData element.
    std::string extensionData;
    // The content of the Icons element.
    std::string icons;
    // The id again when empty.
    std::string bundleId;
    std::string bundleVersion = "1.0.0";
    std::string manifestVersion = "4.0";
    std::string host = "TestHost";
};

std::string ManifestText(const ExtensionFields& fields);

// Writes "vora/manifest.xml" into `folder` and answers the manifest's path.
fs::path WriteManifest(const fs::path& folder, const ExtensionFields& fields);

// Makes a folder named after the id among the user's extensions, with only the manifest in it, and answers it.
fs::path InstallExtension(const TestRoot& root, const ExtensionFields& fields);

} // namespace test
