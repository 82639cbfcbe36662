#include "platform/Link.h"

#include "LinkConnection.h"
#include "LinkSocket.h"
#include "base/IKZAutoReleasePool.h"
#include "base/KZException.h"
#include "platform/RunLoop.h"
#include "util/IKZLog.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <malloc.h>
#include <map>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace platform {
namespace {

using kzfoundation::base::AutoReleasePoolScope;
using kzfoundation::base::KZException;
using kzfoundation::util::IKZLog;
using link::Connection;
using link::Message;
using Clock = std::chrono::steady_clock;

// How often a waiting call looks whether the link is still open.
constexpr Clock::duration kWaitSlice = std::chrono::milliseconds(20);
// A peer that answers calls only with calls of its own must not exhaust the stack.
constexpr int kMaxNestedCalls = 64;

// Where messages pass from the thread that reads them to the main thread.
class Inbox {
public:
    void AddCall(Message call)
    {
        std::unique_lock lock(m_mutex);
        m_calls.push_back(std::move(call));
        lock.unlock();
        m_changed.notify_one();
    }

    // An answer that nobody expects is dropped.
    void AddAnswer(Message answer)
    {
        std::unique_lock lock(m_mutex);
        if (const auto place = m_answers.find(answer.serial); place != m_answers.end())
            place->second = std::move(answer);
        lock.unlock();
        m_changed.notify_one();
    }

    void Expect(uint32_t serial)
    {
        const std::lock_guard lock(m_mutex);
        m_answers[serial].reset();
    }

    std::optional<Message> TakeCall()
    {
        const std::lock_guard lock(m_mutex);
        if (m_calls.empty())
            return std::nullopt;
        Message call = std::move(m_calls.front());
        m_calls.pop_front();
        return call;
    }

    // Ends the expectation, answered or not.
    std::optional<Message> TakeAnswer(uint32_t serial)
    {
        const std::lock_guard lock(m_mutex);
        return std::move(m_answers.extract(serial).mapped());
    }

    // Waits one slice at most for the answer or for a call. True when the answer is here.
    bool Wait(uint32_t serial)
    {
        std::unique_lock lock(m_mutex);
        const std::optional<Message>& answer = m_answers[serial];
        m_changed.wait_for(lock, kWaitSlice, [&] { return answer || !m_calls.empty(); });
        return answer.has_value();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Message> m_calls;
    std::map<uint32_t, std::optional<Message>> m_answers;
};

LinkValues ValuesOf(Message message)
{
    if (message.leftOutSize > 0)
        throw LinkTooLarge(std::to_string(message.leftOutSize) + " bytes are more than the link carries");
    if (!message.values)
        throw LinkError("malformed message");
    if (message.kind != Message::Kind::Failure)
        return std::move(*message.values);
    throw LinkError(message.values->empty() ? "call failed" : FromLinkValue<std::string>(message.values->front()));
}

// A call that is too large is only a warning: the caller should have known, and nothing here went wrong.
Message Refuse(const Message& call, const std::string& reason, IKZLog::Level level = IKZLog::kError)
{
    kzfoundation::util::Log(level, "Refused the call %s of another process: %s", call.method, reason);
    return {Message::Kind::Failure, call.serial, {}, LinkValues{reason}};
}

class SocketLink final : public Link, public std::enable_shared_from_this<SocketLink> {
public:
    explicit SocketLink(std::optional<std::chrono::milliseconds> answerLimit)
        : m_answerLimit(answerLimit ? Clock::duration(*answerLimit) : Clock::duration::max())
    {
    }

    ~SocketLink() override { Invalidate(); }

    bool Register(const std::string& name) override
    {
        m_name = name;
        m_listener = link::Listen(name);
        return bool(m_listener);
    }

    void Admit(pid_t peer) override
    {
        m_peer = peer;
        if (m_listener)
            m_acceptor = std::thread([this, receiver = CallReceiver()] { AcceptPeer(receiver); });
    }

    bool Connect(const std::string& name) override
    {
        if (m_outgoing || !m_isValid)
            return false;
        m_outgoing = Connection::Open(link::Connect(name, m_peer), [inbox = m_inbox](Message message) {
            if (message.kind != Message::Kind::Call)
                inbox->AddAnswer(std::move(message));
        });
        return m_outgoing != nullptr;
    }

    void Flush() override
    {
        if (!m_listener && m_incoming)
            m_incoming->Flush();
    }

    void Invalidate() override
    {
        m_isValid = false;
        StopListening();
        m_incoming.reset();
        m_outgoing.reset();
    }

    void ServeValues(const std::string& method, Handler handler) override { m_handlers[method] = std::move(handler); }

    LinkValues CallWithValues(const std::string& method, LinkValues arguments) override
    {
        if (!IsConnected())
            throw LinkLost("the link is closed");
        if (m_nestedCalls == kMaxNestedCalls)
            throw LinkLost("too many unanswered calls");

        const auto keepAlive = shared_from_this();
        const uint32_t serial = m_lastSerial = m_lastSerial % UINT32_MAX + 1;
        m_inbox->Expect(serial);
        // The other end hears of the call, and refuses it.
        const link::Sent sent = m_outgoing->Send({Message::Kind::Call, serial, method, std::move(arguments)});
        if (sent == link::Sent::LeftOut) {
            m_inbox->TakeAnswer(serial);
            throw LinkTooLarge("the call is more than the link carries");
        }
        ++m_exchanges;
        ServeUntilAnswered(serial);
        std::optional<Message> answer = m_inbox->TakeAnswer(serial);
        EndExchange(sent == link::Sent::InParts || (answer && answer->isLarge));
        if (answer)
            return ValuesOf(std::move(*answer));
        throw LinkLost(method + " was not answered");
    }

private:
    bool IsConnected() const { return m_outgoing && !m_outgoing->IsClosed(); }

    Connection::Receiver CallReceiver()
    {
        return [inbox = m_inbox, weakSelf = weak_from_this()](Message message) {
            if (message.kind != Message::Kind::Call)
                return;
            inbox->AddCall(std::move(message));
            PerformOnMainThread([weakSelf] {
                if (const auto self = weakSelf.lock())
                    self->ServeNextCall();
            });
        };
    }

    // The acceptor thread. The main thread joins it before it touches the incoming connection.
    void AcceptPeer(const Connection::Receiver& receiver)
    {
        Descriptor socket = link::Accept(m_listener, m_peer);
        link::RemoveName(m_name);
        m_incoming = Connection::Open(std::move(socket), receiver);
    }

    void StopListening()
    {
        if (!m_listener)
            return;
        shutdown(m_listener.Get(), SHUT_RDWR);
        if (m_acceptor.joinable())
            m_acceptor.join();
        else
            link::RemoveName(m_name);
        m_listener = Descriptor();
    }

    // Only time spent waiting counts against the limit: not this end's own work, nor a pause of this process.
    void ServeUntilAnswered(uint32_t serial)
    {
        ++m_nestedCalls;
        for (Clock::duration waited{}; waited < m_answerLimit && IsConnected();) {
            const Clock::time_point start = Clock::now();
            if (m_inbox->Wait(serial))
                break;
            waited += std::min(Clock::now() - start, 2 * kWaitSlice);
            ServeNextCall();
        }
        --m_nestedCalls;
    }

    void ServeNextCall()
    {
        std::optional<Message> call = m_isValid ? m_inbox->TakeCall() : std::nullopt;
        if (!call || call->serial == 0)
            return;
        StopListening();
        const std::string method = call->method;
        const bool isLarge = call->isLarge;
        ++m_exchanges;
        const Message answer = AnswerTo(std::move(*call));
        const link::Sent sent = m_incoming ? m_incoming->Send(answer) : link::Sent::Whole;
        // The caller is told, without the answer.
        if (sent == link::Sent::LeftOut)
            kzfoundation::util::LogWarn("The answer to the call %s of another process is more than the link carries",
                                        method);
        EndExchange(isLarge);
        // Only once the other end speaks again has it read all of the answer, and has GDBus freed it.
        m_hasPassedLarge = m_hasPassedLarge || sent == link::Sent::InParts;
    }

    // What a large message needed is freed once the outermost call or answer that it took part in has ended, but the
    // allocator keeps much of it, in pieces between others that are still in use: so it is asked to give that back.
    void EndExchange(bool isLarge)
    {
        m_hasPassedLarge = m_hasPassedLarge || isLarge;
        if (--m_exchanges == 0 && std::exchange(m_hasPassedLarge, false))
            malloc_trim(0);
    }

    Message AnswerTo(Message call)
    {
        const AutoReleasePoolScope pool;
        const Message header{call.kind, call.serial, call.method};
        try {
            const auto handler = m_handlers.find(call.method);
            if (handler == m_handlers.end())
                throw LinkError("no such method");
            return {Message::Kind::Answer, header.serial, {}, handler->second(ValuesOf(std::move(call)))};
        } catch (const LinkTooLarge& error) {
            return Refuse(header, error.what(), IKZLog::kWarn);
        } catch (const std::exception& error) {
            return Refuse(header, error.what());
        } catch (const KZException& error) {
            return Refuse(header, ToUTF8(error.GetMessage()));
        } catch (...) {
            return Refuse(header, "unknown exception");
        }
    }

    const Clock::duration m_answerLimit;
    const std::shared_ptr<Inbox> m_inbox = std::make_shared<Inbox>();
    std::map<std::string, Handler> m_handlers;
    std::string m_name;
    Descriptor m_listener;
    std::thread m_acceptor;
    pid_t m_peer = -1;
    std::unique_ptr<Connection> m_incoming;
    std::unique_ptr<Connection> m_outgoing;
    uint32_t m_lastSerial = 0;
    int m_nestedCalls = 0;
    // Calls and answers under way.
    int m_exchanges = 0;
    bool m_hasPassedLarge = false;
    bool m_isValid = true;
};

} // namespace

std::shared_ptr<Link> Link::Create(std::optional<std::chrono::milliseconds> answerLimit)
{
    return std::make_shared<SocketLink>(answerLimit);
}

void Link::Unregister(const std::string& name)
{
    link::RemoveName(name);
}

} // namespace platform
