#include "LinkPeer.h"

#include "platform/SocketFolder.h"
#include "support/Wait.h"

#include <cstdlib>
#include <gio/gio.h>
#include <string_view>
#include <unistd.h>

namespace {

// As a peer that ignores the limit would: sends one call whose values the link does not take, though D-Bus carries
// them. Ends with 0 when the call is refused.
int SendTooMuch(const std::string& name)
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

    const std::string text((size_t(128) << 20) - 1024, 'x');
    g_autoptr(GDBusMessage) call = g_dbus_message_new_method_call(nullptr, "/", nullptr, peer::kEcho);
    g_dbus_message_set_body(
        call, g_variant_new("(@ay)", g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, text.data(), text.size(), 1)));
    g_autoptr(GDBusMessage) answer = g_dbus_connection_send_message_with_reply_sync(
        connection, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    GVariant* body = answer ? g_dbus_message_get_body(answer) : nullptr;
    if (!body || g_dbus_message_get_message_type(answer) != G_DBUS_MESSAGE_TYPE_ERROR)
        return 1;
    g_autoptr(GVariant) reason = g_variant_get_child_value(body, 0);
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_variant_get_fixed_array(reason, &size, 1));
    return std::string_view(bytes, size).ends_with("more than the link carries") ? 0 : 1;
}

} // namespace

// Usage: link_peer <the test's name> <its own name> [too-much]. Ends with 1 when the test does not let it in.
int main(int argc, char** argv)
{
    if (argc > 3)
        return SendTooMuch(argv[1]);

    const auto link = platform::Link::Create();
    link->ServeValues(peer::kEcho, [](platform::LinkValues values) { return values; });
    link->Serve(peer::kDouble, [](uint16_t number) { return 2 * number; });
    link->Serve(peer::kExit, [] { std::_Exit(0); });
    link->Serve(peer::kText, [](int64_t size) { return std::string(size, 'x'); });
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
