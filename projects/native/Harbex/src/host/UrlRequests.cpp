#include "host/UrlRequests.h"

#include "Harbex.h"
#include "core/Guards.h"
#include "core/HarbexException.h"
#include "host/IApplicationCallbacks.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace vora::internal {

namespace {

using services::host::IApplicationCallbacks;

constexpr size_t kChunkSize = 65536;

// One stream of the host's. It is closed exactly once, and as failed unless it was finished.
class YOLEStream {
public:
    YOLEStream(KZRef<IApplicationCallbacks> host, void* streamRef) : m_host(std::move(host)), m_streamRef(streamRef) {}
    ~YOLEStream()
    {
        Quietly([this] { Close(); });
    }
    YOLEStream(const YOLEStream&) = delete;
    YOLEStream& operator=(const YOLEStream&) = delete;

    void Write(const void* bytes, size_t count)
    {
        const HarbexErrorCode result = m_host->StreamWrite(m_streamRef, bytes, count);
        HarbexException::Assert(result == HarbexErrorCode_success, result, "StreamWrite failed");
    }

    void Finish() { m_success = true; }

private:
    void Close()
    {
        if (m_host->CloseStream(m_streamRef, m_success) != HarbexErrorCode_success)
            LogInfo("Failed to close stream.");
    }

    KZRef<IApplicationCallbacks> m_host;
    void* m_streamRef;
    bool m_success = false;
};

std::optional<std::string_view> LocalPathOf(std::string_view url)
{
    for (std::string_view prefix : {"app://", "file://"}) {
        if (url.starts_with(prefix))
            return url.substr(0, url.find('?')).substr(prefix.size());
    }
    return std::nullopt;
}

// A zero byte ends the text, and so does an escape that is not hexadecimal, which reads as one.
IKZString* DecodeUrl(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 2 >= text.size()) {
            decoded += text[i];
            continue;
        }
        const char digits[] = {text[i + 1], text[i + 2], '\0'};
        decoded += static_cast<char>(std::strtol(digits, nullptr, 16));
        i += 2;
    }
    return IKZString::Create(decoded.c_str());
}

void CopyFile(IKZString* path, YOLEStream& stream)
{
    const auto file = IKZFileChannel::OpenRef(path, IKZFileChannel::kRead | IKZFileChannel::kRegularOnly);
    std::vector<char> chunk(kChunkSize);
    while (const size_t count = file->ReadUpTo(chunk.data(), chunk.size()))
        stream.Write(chunk.data(), count);
    stream.Finish();
}

int HarbexStreamLocalFile(IHarbex* harbex, IKZString* path, void* streamRef)
{
    try {
        YOLEStream stream(KZNullPtr::CheckNotNull(harbex)->GetApplicationCallbacks(), streamRef);
        CopyFile(path, stream);
        return HarbexUrl_Streamed;
    } catch (...) {
        LogQuietly(IKZLog::kError, "Failed to stream data. [%@]", path);
        return HarbexUrl_Failed;
    }
}

} // namespace

int RequestUrl(IHarbex* harbex, const char* url, void* streamRef)
{
    LogDebug("Received request to handle URL: %@", IKZString::Create(url));
    if (const auto encodedPath = LocalPathOf(url)) {
        IKZString* path = DecodeUrl(*encodedPath);
        LogDebug("Modified URL to handle: %@", path);
        if (IKZFile::Exists(path))
            return HarbexStreamLocalFile(harbex, path, streamRef);
    }
    LogDebug("Requested URL not handled (delegating to UlvoPlayer): %s", url);
    return HarbexUrl_NotHandled;
}

} // namespace vora::internal
