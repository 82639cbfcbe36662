#pragma once

#include "core/IService.h"

namespace vora::services::harbex {

// The most of a properties file that is read. One that holds more is taken for no file at all.
inline constexpr int64_t kMaxPropertiesSize = int64_t{4} << 20;

// Looks texts up in properties files, each of which is read once. A file that cannot be read throws.
class ILocalizationService : public IService {
public:
    static inline IKZString* const ID = "vora.services.harbex.ILocalizationService"_kz;

    static ILocalizationService* Service();

    // Keys to texts; a key without a text maps to null. A null path gives an empty map.
    virtual IKZMap* GetLocalizedStrings(IKZString* path) = 0;
    virtual IKZString* GetLocalizedString(IKZString* path, IKZString* key, IKZString* defaultValue) = 0;
    virtual IKZNumber* GetLocalizedNumber(IKZString* path, IKZString* key, IKZNumber* defaultValue) = 0;
};

} // namespace vora::services::harbex
