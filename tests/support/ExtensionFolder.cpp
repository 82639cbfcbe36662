/*
 * Builds a manifest as one string from the fields of one extension, working from the innermost
 * elements outwards, and writes it to disk. The small helpers answer an empty string when they
 * have nothing to say, so a field left empty vanishes, and so does a parent that would hold
 * nothing else. WriteManifest stores the finished text below a given folder, and InstallExtension
 * first works out that folder from the test root.
 */
#include "support/ExtensionFolder.h"

namespace test {

namespace {

std::string Attribute(const std::string& name, const std::string& value)
{
    // The leading space lets attributes be joined to each other and to the element's name without
    // a separator.
    return value.empty() ? "" : " " + name + "=\"" + value + "\"";
}

std::string Element(const std::string& name, const std::string& content, const std::string& attributes = "")
{
    // Attributes alone keep an element: a Host with a name but no content is still written.
    if (content.empty() && attributes.empty())
        return "";
    return "<" + name + attributes + ">" + content + "</" + name + ">\n";
}

std::string SizeElement(const std::string& name, const std::optional<WindowSize>& size)
{
    if (!size)
        return "";
    // Only a missing size is left out; 0 by 0 still writes both numbers.
    return Element(name,
                   Element("Height", std::to_string(size->height)) + Element("Width", std::to_string(size->width)));
}

std::string Resources(const ExtensionFields& fields)
{
    // The comparison is with the exact text, so every version other than "4.0", even "4", gets
    // ZbnPath.
    return Element(fields.manifestVersion == "4.0" ? "MainPath" : "ZbnPath", fields.mainPath) +
           Element("ScriptPath", fields.scriptPath, Attribute("Engine", fields.scriptEngine));
}

std::string Lifecycle(const ExtensionFields& fields)
{
    std::string events;
    for (const std::string& event : fields.startOn)
        events += Element("Event", event);
    return Element("AutoVisible", fields.autoVisible) + Element("StartOn", events);
}

std::string UserInterface(const ExtensionFields& fields)
{
    const std::string geometry = SizeElement("Size", fields.size) + SizeElement("MinSize", fields.minSize) +
                                 SizeElement("MaxSize", fields.maxSize);
    return Element("Type", fields.type) + Element("Menu", fields.menu, Attribute("Placement", fields.menuPlacement)) +
           Element("Geometry", geometry) + Element("Icons", fields.icons);
}

std::string DispatchInfo(const ExtensionFields& fields)
{
    return Element("Resources", Resources(fields)) + Element("Lifecycle", Lifecycle(fields)) +
           Element("UI", UserInterface(fields)) + Element("ExtensionData", fields.extensionData);
}

std::string ExecutionEnvironment(const ExtensionFields& fields)
{
    // With an empty host the Host element goes, and the HostList around it too. The raw string
    // starts with a space because Element puts attributes right behind the name.
    return Element("HostList", Element("Host", "", Attribute("Name", fields.host))) +
           Element("LocaleList", Element("Locale", "", Attribute("Code", "All"))) +
           Element("RequiredRuntimeList", Element("RequiredRuntime", "", R"( Name="VORA" Version="4.0")"));
}

} // namespace

std::string ManifestText(const ExtensionFields& fields)
{
    const std::string id = Attribute("Id", fields.id);
    const std::string content =
        Element("ExtensionList", Element("Extension", "", id + Attribute("Version", "1.0"))) +
        Element("ExecutionEnvironment", ExecutionEnvironment(fields)) +
        Element("DispatchInfoList", Element("Extension", Element("DispatchInfo", DispatchInfo(fields)), id));
    return Element("ExtensionManifest", content,
                   Attribute("Version", fields.manifestVersion) +
                       Attribute("ExtensionBundleId", fields.bundleId.empty() ? fields.id : fields.bundleId) +
                       Attribute("ExtensionBundleVersion", fields.bundleVersion));
}

fs::path WriteManifest(const fs::path& folder, const ExtensionFields& fields)
{
    fs::path manifest = folder / "vora/manifest.xml";
    WriteFile(manifest, ManifestText(fields));
    return manifest;
}

fs::path InstallExtension(const TestRoot& root, const ExtensionFields& fields)
{
    // The id must be a relative path: joining an absolute one would replace everything before it.
    fs::path folder = root.UserServiceFolder() / "extensions" / fields.id;
    WriteManifest(folder, fields);
    return folder;
}

} // namespace test
