#include "extension/ILocalizationService.h"

#include "extension/PropertyParser.h"

#include <string>
#include <unordered_map>

namespace vora::services::harbex {

namespace {

// One that is far too large is taken for no file at all, so that the extension keeps its own texts.
IKZData* ReadPropertyFile(IKZString* path)
{
    try {
        return IKZFile::ReadAll(path, kMaxPropertiesSize);
    } catch (const KZFileTooLarge& error) {
        LogError("Localization file %@ was left unread: its %lld bytes are more than %lld", path, error.Size(),
                 kMaxPropertiesSize);
        return nullptr;
    }
}

KZRef<IKZMap> LoadPropertyFile(IKZString* path)
{
    AutoReleasePoolScope pool;
    IKZData* bytes = ReadPropertyFile(path);
    if (!bytes)
        return IKZMap::Create({});
    KZRef<IKZMap> properties = PropertyParser::ParseFile(IKZDataReader::Create(bytes));
    LogInfo("Localization file for %@ was read", path);
    return properties;
}

class LocalizationService final : public ILocalizationService {
public:
    void Deactivate(IServiceContext*) override { m_files.clear(); }

    IKZMap* GetLocalizedStrings(IKZString* path) override
    {
        if (!path)
            return IKZMap::Create({});
        KZRef<IKZMap>& properties = m_files[ToUTF8(path)];
        if (!properties)
            properties = LoadPropertyFile(path);
        return properties;
    }

    IKZString* GetLocalizedString(IKZString* path, IKZString* key, IKZString* defaultValue) override
    {
        IKZString* text = KZDynamicCast<IKZString>(GetLocalizedStrings(path)->Get(key));
        return text ? text : defaultValue;
    }

    IKZNumber* GetLocalizedNumber(IKZString* path, IKZString* key, IKZNumber* defaultValue) override
    {
        IKZString* text = GetLocalizedString(path, key, nullptr);
        return text ? IKZNumber::Create(text->IntValue()) : defaultValue;
    }

private:
    std::unordered_map<std::string, KZRef<IKZMap>> m_files;
};

} // namespace

ILocalizationService* ILocalizationService::Service()
{
    return MakeAutoReleased<LocalizationService>();
}

} // namespace vora::services::harbex
