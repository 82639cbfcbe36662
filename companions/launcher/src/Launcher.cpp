#include "launcher/Launcher.h"

#include "EventBus.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace launcher {
namespace {

enum StatusCode { kSuccess = 0, kFailure = 1, kNoIdentityProvider = 100 };

// A plain pointer, so that a process which exits without Terminate2, or a fork of it, waits for no thread.
EventBus* s_bus = nullptr;
std::mutex s_busMutex;

Status_ WithBus(const std::function<void(EventBus&)>& work)
{
    try {
        const std::lock_guard lock(s_busMutex);
        if (!s_bus)
            s_bus = new EventBus;
        work(*s_bus);
        return {kSuccess};
    } catch (const std::exception& error) {
        return {kFailure, strdup(error.what())};
    }
}

std::unique_ptr<EventBus> TakeBus()
{
    const std::lock_guard lock(s_busMutex);
    return std::unique_ptr<EventBus>(std::exchange(s_bus, nullptr));
}

// An incoming record, with the texts that it points to, moved here from the bus. It counts in the backlog for what it
// takes until the host gives it back.
struct IncomingEvent : EventData_ {
    IncomingEvent(Message message, std::shared_ptr<Backlog> backlog)
        : EventData_{}, texts(std::move(message)), share(std::move(backlog), Size())
    {
        type = texts[kType].c_str();
        scope = std::atoi(texts[kScope].c_str());
        appId = texts[kAppId].c_str();
        extensionId = texts[kExtensionId].c_str();
        data = texts[kData].c_str();
    }

    // What the host is to be told of events that it could not be given: it arrives as a record that failed, whose
    // message says why and whose code counts those lost.
    IncomingEvent(const std::string& warning, uint64_t lost)
        : EventData_{}, texts{"", "", "", "", warning}, share({}, 0)
    {
        type = appId = extensionId = data = texts[kType].c_str();
        statusCode = int32_t(std::min<uint64_t>(lost, INT32_MAX));
        statusMessage = texts[kData].c_str();
        failed = 1;
    }

    size_t Size() const
    {
        size_t size = sizeof *this;
        for (const std::string& text : texts)
            size += text.capacity();
        return size;
    }

    const Message texts;
    const Backlog::Share share;
};

Status_ NoIdentityProvider()
{
    return {kNoIdentityProvider, strdup("No identity provider is available")};
}

void FreeText(const char*& text)
{
    std::free(const_cast<char*>(std::exchange(text, nullptr)));
}

} // namespace
} // namespace launcher

using namespace launcher;

void RegisterForEvents(const char*, LauncherEventCallback callback, void* context, Status_* status)
{
    *status = WithBus([=](EventBus& bus) {
        bus.Subscribe(
            [=](Message message, std::shared_ptr<Backlog> backlog) {
                callback(context, new IncomingEvent(std::move(message), std::move(backlog)));
            },
            [=](const std::string& warning, uint64_t lost) { callback(context, new IncomingEvent(warning, lost)); });
    });
}

void DispatchEvent(const char*, const EventData_* event, Status_* status)
{
    const auto text = [](const char* field) { return field ? field : ""; };
    const std::string scope = std::to_string(event->scope);
    *status = WithBus([&](EventBus& bus) {
        bus.Broadcast({text(event->type), scope, text(event->appId), text(event->extensionId), text(event->data)});
    });
}

// There is no update feed to read, so nothing is found.
void CheckForUpdates(const char*, const char*, const char*, UpdateExtensionsData_* result)
{
    *result = {nullptr, kFailure, strdup("No update feed is available")};
}

Status_ YDMConnect(const char*, int32_t)
{
    return NoIdentityProvider();
}

Status_ YDMDisconnect(const char*, const char*)
{
    return NoIdentityProvider();
}

Status_ YDMFetchAccounts(const char*, const char*, const char*)
{
    return NoIdentityProvider();
}

Status_ YDMFetchAccessToken(const char*, const char*, const char*, const char*, const char*, const char*, const char*)
{
    return NoIdentityProvider();
}

Status_ YDMSetProxyCredentials(const char*, const char*, const char*)
{
    return NoIdentityProvider();
}

void FreeStatusData(Status_* status)
{
    FreeText(status->message);
}

void FreeEventData(EventData_* event)
{
    delete static_cast<IncomingEvent*>(event);
}

void FreeUpdateExtensionsData(UpdateExtensionsData_* result)
{
    FreeText(result->eTag);
    FreeText(result->statusMessage);
}

void Terminate2()
{
    TakeBus().reset();
}
