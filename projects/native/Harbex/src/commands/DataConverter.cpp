#include "commands/DataConverter.h"

namespace vora::commands {

bool DataConverter::HasByteOrderMarker(const char* bytes, size_t length, const char* marker)
{
    return std::string_view(bytes, length).starts_with(marker);
}

IKZString* DataConverter::ConvertToString(IKZData* data, IKZEncoding* defaultEncoding)
{
    const std::string_view bytes = KZNullPtr::CheckNotNull(data)->View();
    const auto isMarked = [&](const char* marker) { return HasByteOrderMarker(bytes.data(), bytes.size(), marker); };
    IKZEncoding* encoding = isMarked(BOM_UTF8)      ? IKZEncoding::UTF8()
                            : isMarked(BOM_UTF16BE) ? IKZEncoding::UTF16BE()
                            : isMarked(BOM_UTF16LE) ? IKZEncoding::UTF16LE()
                                                    : defaultEncoding;
    return IKZString::Create(bytes.data(), bytes.size(), encoding);
}

} // namespace vora::commands
