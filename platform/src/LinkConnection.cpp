#include "LinkConnection.h"

#include "base/FreeWith.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gio/gio.h>
#include <mutex>
#include <sys/socket.h>

namespace platform::link {
namespace {

constexpr const char* kObjectPath = "/";
constexpr const char* kFailureName = "com.orvel.Harbex.CallFailed";
constexpr const char* kPartInterface = "com.orvel.Harbex";
constexpr const char* kPartMember = "Part";

// Values that take more than this travel ahead of their message, in parts of this size. GDBus reads each message into
// a buffer that keeps the size of the largest one for as long as the connection lives, so no message may be large.
constexpr size_t kPartSize = size_t(1) << 20;

struct Encoder {
    GVariant* operator()(bool value) const { return g_variant_new_boolean(value); }
    GVariant* operator()(int64_t value) const { return g_variant_new_int64(value); }
    GVariant* operator()(double value) const { return g_variant_new_double(value); }
    GVariant* operator()(const LinkPair& pair) const { return g_variant_new("(dd)", pair.first, pair.second); }

    // As bytes, because a D-Bus string must be valid UTF-8 without a zero. Not copied: see EncodeBody.
    GVariant* operator()(const std::string& text) const
    {
        return g_variant_new_from_data(G_VARIANT_TYPE_BYTESTRING, text.data(), text.size(), true, nullptr, nullptr);
    }

    GVariant* operator()(const std::vector<std::string>& texts) const
    {
        std::vector<GVariant*> items(texts.size());
        std::ranges::transform(texts, items.begin(), *this);
        return g_variant_new_array(G_VARIANT_TYPE_BYTESTRING, items.data(), items.size());
    }
};

GVariant* EncodeValues(const LinkValues& values)
{
    std::vector<GVariant*> items;
    for (const LinkValue& value : values)
        items.push_back(std::visit(Encoder(), value));
    return g_variant_new_tuple(items.data(), items.size());
}

// Values that are too large give way to their size, which D-Bus carries as a type that no list of link values has.
// The values are written out at once, in one copy, as until then the body refers to the caller's texts.
GVariant* EncodeBody(const LinkValues& values, size_t& leftOutSize)
{
    GVariant* body = g_variant_ref_sink(EncodeValues(values));
    if (const size_t size = g_variant_get_size(body); size > kMaxValuesSize) {
        g_variant_unref(body);
        leftOutSize = size;
        return g_variant_ref_sink(g_variant_new("(t)", guint64(size)));
    }
    g_variant_get_data(body);
    return body;
}

// A part holds the size of all the parts, then its own share of the bytes. It refers to the body, copying nothing.
GDBusMessage* EncodePart(GBytes* bytes, size_t offset)
{
    const size_t size = g_bytes_get_size(bytes);
    g_autoptr(GBytes) share = g_bytes_new_from_bytes(bytes, offset, std::min(kPartSize, size - offset));
    GVariant* items[] = {g_variant_new_uint64(size), g_variant_new_from_bytes(G_VARIANT_TYPE_BYTESTRING, share, true)};
    GDBusMessage* part = g_dbus_message_new_signal(kObjectPath, kPartInterface, kPartMember);
    g_dbus_message_set_body(part, g_variant_new_tuple(items, std::size(items)));
    return part;
}

// What is left of a message whose values went ahead in parts: their type, which is never that of a list of link
// values.
GVariant* PartsFollowed(GVariant* body)
{
    return g_variant_ref_sink(g_variant_new("(g)", g_variant_get_type_string(body)));
}

GDBusMessage* Encode(const Message& message, GVariant* body)
{
    GDBusMessage* result = g_dbus_message_new();
    if (message.kind == Message::Kind::Call) {
        g_dbus_message_set_message_type(result, G_DBUS_MESSAGE_TYPE_METHOD_CALL);
        g_dbus_message_set_path(result, kObjectPath);
        g_dbus_message_set_member(result, message.method.c_str());
    } else if (message.kind == Message::Kind::Answer) {
        g_dbus_message_set_message_type(result, G_DBUS_MESSAGE_TYPE_METHOD_RETURN);
        g_dbus_message_set_reply_serial(result, message.serial);
    } else {
        g_dbus_message_set_message_type(result, G_DBUS_MESSAGE_TYPE_ERROR);
        g_dbus_message_set_error_name(result, kFailureName);
        g_dbus_message_set_reply_serial(result, message.serial);
    }
    g_dbus_message_set_serial(result, message.serial);
    if (body)
        g_dbus_message_set_body(result, body);
    return result;
}

std::string DecodeText(GVariant* bytes)
{
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_variant_get_fixed_array(bytes, &size, 1));
    return size > 0 ? std::string(data, size) : std::string();
}

std::vector<std::string> DecodeTexts(GVariant* array)
{
    std::vector<std::string> texts;
    for (gsize index = 0; index < g_variant_n_children(array); ++index) {
        g_autoptr(GVariant) item = g_variant_get_child_value(array, index);
        texts.push_back(DecodeText(item));
    }
    return texts;
}

LinkPair DecodePair(GVariant* tuple)
{
    LinkPair pair;
    g_variant_get(tuple, "(dd)", &pair.first, &pair.second);
    return pair;
}

std::optional<LinkValue> DecodeValue(GVariant* value)
{
    const std::string_view type = g_variant_get_type_string(value);
    if (type == "b")
        return g_variant_get_boolean(value) != 0;
    if (type == "x")
        return g_variant_get_int64(value);
    if (type == "d")
        return g_variant_get_double(value);
    if (type == "(dd)")
        return DecodePair(value);
    if (type == "ay")
        return DecodeText(value);
    if (type == "aay")
        return DecodeTexts(value);
    return std::nullopt;
}

std::optional<LinkValues> DecodeValues(GVariant* body)
{
    LinkValues values;
    for (gsize index = 0; body && index < g_variant_n_children(body); ++index) {
        g_autoptr(GVariant) item = g_variant_get_child_value(body, index);
        std::optional<LinkValue> value = DecodeValue(item);
        if (!value)
            return std::nullopt;
        values.push_back(std::move(*value));
    }
    return values;
}

// The size of values that the sender left out, or that this end will not take from a peer that sent them anyway.
size_t LeftOutSize(GVariant* body)
{
    if (!body)
        return 0;
    if (g_variant_is_of_type(body, G_VARIANT_TYPE("(t)"))) {
        guint64 size = 0;
        g_variant_get(body, "(t)", &size);
        return size;
    }
    const size_t size = g_variant_get_size(body);
    return size > kMaxValuesSize ? size : 0;
}

// What the body of a message holds: its values, or nothing when it is malformed or left them out.
struct Contents {
    std::optional<LinkValues> values;
    size_t leftOutSize = 0;
};

Contents ContentsOf(GVariant* body)
{
    const size_t leftOutSize = LeftOutSize(body);
    return {leftOutSize > 0 ? std::nullopt : DecodeValues(body), leftOutSize};
}

Message Decode(GDBusMessage* message, Contents contents)
{
    const GDBusMessageType type = g_dbus_message_get_message_type(message);
    if (type == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        const char* method = g_dbus_message_get_member(message);
        return {Message::Kind::Call, g_dbus_message_get_serial(message), method ? method : "",
                std::move(contents.values), contents.leftOutSize};
    }
    const auto kind = type == G_DBUS_MESSAGE_TYPE_METHOD_RETURN ? Message::Kind::Answer : Message::Kind::Failure;
    return {kind, g_dbus_message_get_reply_serial(message), {}, std::move(contents.values), contents.leftOutSize};
}

// The parts that have gone ahead of a message.
struct Parts {
    // Of all of them, as the first one said.
    size_t size;
    size_t received = 0;
    // Kept only while they are no more than a link carries.
    std::string bytes;
    bool isDamaged = false;
};

// Turns what arrives on one connection into messages, on GDBus's thread.
class Reader {
public:
    explicit Reader(Connection::Receiver receiver) : m_receiver(std::move(receiver)) {}

    void Read(GDBusMessage* message)
    {
        GVariant* body = g_dbus_message_get_body(message);
        if (g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_SIGNAL)
            return Gather(body);
        std::optional<Parts> parts = std::exchange(m_parts, std::nullopt);
        const bool hasParts = body && g_variant_is_of_type(body, G_VARIANT_TYPE("(g)"));
        Message decoded = Decode(message, hasParts ? Assemble(std::move(parts), body) : ContentsOf(body));
        decoded.isLarge = hasParts;
        m_receiver(std::move(decoded));
    }

private:
    void Gather(GVariant* part)
    {
        guint64 size = 0;
        g_autoptr(GVariant) share = nullptr;
        if (part && g_variant_is_of_type(part, G_VARIANT_TYPE("(tay)")))
            g_variant_get(part, "(t@ay)", &size, &share);
        if (!m_parts) {
            m_parts.emplace(size);
            if (size <= kMaxValuesSize)
                m_parts->bytes.reserve(size);
        }
        gsize length = 0;
        const auto* bytes = share ? static_cast<const char*>(g_variant_get_fixed_array(share, &length, 1)) : nullptr;
        m_parts->received += length;
        m_parts->isDamaged = m_parts->isDamaged || !share || size != m_parts->size || m_parts->received > size;
        if (m_parts->isDamaged)
            std::string().swap(m_parts->bytes);
        else if (size <= kMaxValuesSize)
            m_parts->bytes.append(bytes, length);
    }

    // The values are read straight from the bytes of the parts, which go once they have been read.
    static Contents Assemble(std::optional<Parts> parts, GVariant* rest)
    {
        const char* type = nullptr;
        g_variant_get(rest, "(&g)", &type);
        if (parts && parts->size > kMaxValuesSize)
            return {std::nullopt, parts->size};
        if (!parts || parts->isDamaged || parts->received != parts->size || !g_variant_type_string_is_valid(type) ||
            !g_variant_type_is_tuple(G_VARIANT_TYPE(type)))
            return {};
        auto* held = new std::string(std::move(parts->bytes));
        g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
            held->data(), held->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, held);
        g_autoptr(GVariant) body = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(type), bytes, false));
        return {DecodeValues(body)};
    }

    Connection::Receiver m_receiver;
    std::optional<Parts> m_parts;
};

// Takes every incoming message away from GDBus's own dispatch, which only works while a run loop runs.
GDBusMessage* Divert(GDBusConnection*, GDBusMessage* message, gboolean isIncoming, gpointer reader)
{
    if (!isIncoming)
        return message;
    g_autoptr(GDBusMessage) received = message;
    static_cast<Reader*>(reader)->Read(received);
    return nullptr;
}

// The first use of GSocket makes the whole process ignore SIGPIPE. That is for the host to decide, and the link
// does not need it.
void LoadSocketClass()
{
    struct sigaction hostAction {};
    sigaction(SIGPIPE, nullptr, &hostAction);
    if (!g_type_class_peek(G_TYPE_SOCKET)) {
        g_type_class_ref(G_TYPE_SOCKET);
        sigaction(SIGPIPE, &hostAction, nullptr);
    }
}

// GDBus closes its descriptor on its own thread, so it is given a copy.
GDBusConnection* NewConnection(const Descriptor& socket)
{
    static std::once_flag s_once;
    std::call_once(s_once, LoadSocketClass);

    const int copy = fcntl(socket.Get(), F_DUPFD_CLOEXEC, 0);
    g_autoptr(GSocket) wrapped = copy >= 0 ? g_socket_new_from_fd(copy, nullptr) : nullptr;
    if (!wrapped)
        return nullptr;
    g_autoptr(GSocketConnection) stream = g_socket_connection_factory_create_connection(wrapped);
    // No handshake: the peer is known from the socket, and a stopped one could hold a handshake up.
    return g_dbus_connection_new_sync(G_IO_STREAM(stream), nullptr, G_DBUS_CONNECTION_FLAGS_DELAY_MESSAGE_PROCESSING,
                                      nullptr, nullptr, nullptr);
}

class BusConnection final : public Connection {
public:
    BusConnection(Descriptor socket, GDBusConnection* connection)
        : m_socket(std::move(socket)), m_connection(connection)
    {
    }

    ~BusConnection() override
    {
        // Closing waits for a write that is under way, and a stopped peer would never let that end.
        shutdown(m_socket.Get(), SHUT_RDWR);
        g_dbus_connection_close_sync(m_connection.get(), nullptr, nullptr);
    }

    bool IsClosed() const override { return g_dbus_connection_is_closed(m_connection.get()); }
    void Flush() override { g_dbus_connection_flush_sync(m_connection.get(), nullptr, nullptr); }

    Sent Send(const Message& message) override
    {
        size_t leftOutSize = 0;
        g_autoptr(GVariant) body =
            message.values && !message.values->empty() ? EncodeBody(*message.values, leftOutSize) : nullptr;
        const bool isLarge = body && g_variant_get_size(body) > kPartSize;
        if (isLarge) {
            SendParts(body);
            g_variant_unref(std::exchange(body, PartsFollowed(body)));
        }
        g_autoptr(GDBusMessage) encoded = Encode(message, body);
        g_dbus_connection_send_message(m_connection.get(), encoded, G_DBUS_SEND_MESSAGE_FLAGS_PRESERVE_SERIAL, nullptr,
                                       nullptr);
        if (leftOutSize > 0)
            return Sent::LeftOut;
        return isLarge ? Sent::InParts : Sent::Whole;
    }

private:
    // One after the other, and before anything else is sent, as GDBus writes what it is given in order.
    void SendParts(GVariant* body)
    {
        g_autoptr(GBytes) bytes = g_variant_get_data_as_bytes(body);
        for (size_t offset = 0; offset < g_bytes_get_size(bytes); offset += kPartSize) {
            g_autoptr(GDBusMessage) part = EncodePart(bytes, offset);
            g_dbus_connection_send_message(m_connection.get(), part, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
        }
    }

    Descriptor m_socket;
    kzfoundation::base::Owned<GDBusConnection, g_object_unref> m_connection;
};

} // namespace

std::unique_ptr<Connection> Connection::Open(Descriptor socket, Receiver receiver)
{
    GDBusConnection* connection = socket ? NewConnection(socket) : nullptr;
    if (!connection)
        return nullptr;
    g_dbus_connection_add_filter(connection, Divert, new Reader(std::move(receiver)),
                                 [](gpointer owned) { delete static_cast<Reader*>(owned); });
    g_dbus_connection_start_message_processing(connection);
    return std::make_unique<BusConnection>(std::move(socket), connection);
}

} // namespace platform::link
