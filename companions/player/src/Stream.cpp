#include "Stream.h"

#include "platform/Descriptor.h"

#include <QFile>
#include <QUrl>

#include <set>

struct Opaque_YOLEStream {
    Opaque_YOLEStream() { s_open.insert(this); }
    ~Opaque_YOLEStream() { s_open.erase(this); }

    static inline std::set<Opaque_YOLEStream*> s_open;

    QByteArray bytes;
    bool isComplete = false;
    // It was sent more than a file that the player reads may hold.
    bool isTooLarge = false;
};

namespace yole {

namespace {

// A movie's script text, which may bring whole libraries with it, and any text that a script loads, however it comes.
constexpr qint64 kMaxScriptSize = qint64{64} << 20;

// Only a regular file, as a pipe would hold the host up and a device might never end. Qt's own resources are files too.
bool OpenReadOnly(QFile& file, const QString& path)
{
    if (path.startsWith(u':')) {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly);
    }
    platform::Descriptor descriptor = platform::OpenRegularFileForReading(QFile::encodeName(path).constData());
    if (!descriptor || !file.open(descriptor.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return false;
    // The file closes it now.
    [[maybe_unused]] const int handedOver = descriptor.Release();
    return true;
}

} // namespace

std::optional<QString> ReadTextFile(const QString& path)
{
    // One past the limit is refused as unreadable, also when it grows past it while it is read: one byte more than
    // the limit is read to tell.
    QFile file;
    if (!OpenReadOnly(file, path) || file.size() > kMaxScriptSize)
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxScriptSize + 1);
    if (bytes.size() > kMaxScriptSize)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<QString> RequestTextFile(OrvlYOLEStageDelegateProtocol& delegate, const QString& path)
{
    Opaque_YOLEStream stream;
    YOLECocoaPlayerRequestUrlArgs args{QUrl::fromLocalFile(path).toEncoded().toStdString(), &stream};
    const bool isLeftToThePlayer = delegate.orvlYOLEPlayerRequestUrl(args);
    // Refused as a file of that size is, and without reading it again.
    if (stream.isTooLarge)
        return std::nullopt;
    if (isLeftToThePlayer)
        return args.isAllowed ? ReadTextFile(path) : std::nullopt;
    return stream.isComplete ? std::optional(QString::fromUtf8(stream.bytes)) : std::nullopt;
}

} // namespace yole

YOLEError YOLEStreamWrite(Opaque_YOLEStream* stream, const void* bytes, uint32_t count)
{
    if (!Opaque_YOLEStream::s_open.contains(stream) || (count > 0 && !bytes))
        return kYOLEInvalidParameter;
    // No more than the player reads of a file itself. Once refused, the stream stays so, and its text is not taken.
    if (stream->isTooLarge || count > yole::kMaxScriptSize - stream->bytes.size()) {
        stream->isTooLarge = true;
        return kYOLEInvalidParameter;
    }
    stream->bytes.append(static_cast<const char*>(bytes), count);
    return kYOLESuccess;
}

YOLEError YOLEStreamClose(Opaque_YOLEStream* stream, uint32_t success)
{
    if (!Opaque_YOLEStream::s_open.erase(stream))
        return kYOLEInvalidParameter;
    stream->isComplete = success != 0;
    return kYOLESuccess;
}
