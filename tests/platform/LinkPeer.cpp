#include "LinkPeer.h"

#include "platform/SocketFolder.h"
#include "support/Wait.h"

#include <cstdlib>
#include <gio/gio.h>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

GVariant* Bytes(const std::string& bytes)
{
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
}

// A part of a call's values, which go ahead of the call: the size of all the parts, then this one's bytes.
GDBusMessage* Part(guint64 size, const std::string& bytes)
{
    GDBusMessage* part = g_dbus_message_new_signal("/", "com.orvel.Harbex", "Part");
    g_dbus_message_set_body(part, g_variant_new("(t@ay)", size, Bytes(bytes)));
    return part;
}

// What a peer that ignores the link's rules may send: parts, then the body of an echo call, and the end of the reason
// for which the link refuses it.
struct Damage {
    std::vector<GDBusMessage*> parts;
    GVariant* body;
    const char* reason;
};

Damage MakeDamage(std::string_view kind)
{
    constexpr const char* kTooLarge = "more than the link carries";
    // What the parts hold stands for the values of a call that takes one text.
    if (kind == "too-large")
        return {{}, g_variant_new("(@ay)", Bytes(std::string((size_t(128) << 20) - 1024, 'x'))), kTooLarge};
    if (kind == "too-large-parts")
        return {{Part(size_t(128) << 20, "x"), Part(size_t(128) << 20, "x")}, g_variant_new("(g)", "(ay)"), kTooLarge};
    if (kind == "short-parts")
        return {{Part(4, "xx")}, g_variant_new("(g)", "(ay)"), "malformed message"};
    if (kind == "parts-that-disagree")
        return {{Part(4, "xx"), Part(6, "xx")}, g_variant_new("(g)", "(ay)"), "malformed message"};
    if (kind == "no-parts")
        return {{}, g_variant_new("(g)", "(ay)"), "malformed message"};
    return {{Part(8, "xxxxxxxx")}, g_variant_new("(g)", "x"), "malformed message"};
}

// Answers the reason of a refusal, or nothing when the call was answered.
std::optional<std::string> Echo(GDBusConnection* connection, GVariant* body)
{
    g_autoptr(GDBusMessage) call = g_dbus_message_new_method_call(nullptr, "/", nullptr, peer::kEcho);
    g_dbus_message_set_body(call, body);
    g_autoptr(GDBusMessage) answer = g_dbus_connection_send_message_with_reply_sync(
        connection, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    GVariant* answerBody = answer ? g_dbus_message_get_body(answer) : nullptr;
    if (!answerBody || g_dbus_message_get_message_type(answer) != G_DBUS_MESSAGE_TYPE_ERROR)
        return std::nullopt;
    g_autoptr(GVariant) reason = g_variant_get_child_value(answerBody, 0);
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_variant_get_fixed_array(reason, &size, 1));
    return std::string(bytes, size);
}

// As a peer that ignores the link's rules would: sends a call that the link does not take, though D-Bus carries it,
// and then a sound one. Ends with 0 when the first is refused for the reason expected and the second answered.
int SendAnyway(const std::string& name, std::string_view kind)
{
    const auto folder = platform::SocketFolder::Open(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/harbex-" +
                                                     std::to_string(geteuid()));
    const platform::Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!folder || folder->Connect(socket, name) != 0)
        return 2;
    g_autoptr(GSocket) wrapped = g_socket_new_from_fd(dup(socket.Get()), nullptr);
    g_autoptr(GSocketConnection) stream = g_socket_connection_factory_create_connection(wrapped);
    g_autoptr(GDBusConnection) connection = g_dbus_connection_new_sync(
        G_IO_STREAM(stream), nullptr, G_DBUS_CONNECTION_FLAGS_NONE, nullptr, nullptr, nullptr);

    const Damage damage = MakeDamage(kind);
    for (GDBusMessage* part : damage.parts) {
        g_dbus_connection_send_message(connection, part, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
        g_object_unref(part);
    }
    const std::optional<std::string> reason = Echo(connection, damage.body);
    const bool isRefused = reason && reason->ends_with(damage.reason);
    return isRefused && !Echo(connection, g_variant_new("(@ay)", Bytes("sound"))) ? 0 : 1;
}

} // namespace

// Usage: link_peer <the test's name> <its own name> [<a kind of damage>]. Ends with 1 when the test does not let it
// in.
int main(int argc, char** argv)
{
    if (argc > 3)
        return SendAnyway(argv[1], argv[3]);

    const auto link = platform::Link::Create();
    link->ServeValues(peer::kEcho, [](platform::LinkValues values) { return values; });
    link->Serve(peer::kDouble, [](uint16_t number) { return 2 * number; });
    link->Serve(peer::kExit, [] { std::_Exit(0); });
    link->Serve(peer::kText, [](int64_t size) { return std::string(size, 'x'); });
    link->Serve(peer::kGive, [&link](int64_t size) { return link->Call(peer::kTake, std::string(size, 'x')); });
    peer::ServeCountDown(*link);

    const bool isRegistered = link->Register(argv[2]);
    link->Admit(getppid());
    if (!isRegistered || !link->Connect(argv[1]))
        return 2;
    try {
        link->Call(peer::kReady);
    } catch (const platform::LinkLost&) {
        return 1;
    }
    test::RunLoopUntil([] { return false; });
}
