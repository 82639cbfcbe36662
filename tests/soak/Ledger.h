#pragma once

#include <deque>
#include <istream>
#include <map>
#include <string>

namespace soak {

// Works out from the journal who has to hear which event: every party within its scope that was up when it was sent,
// for as long as that party stays up. Order is required of the events of one sender in one scope.
class Ledger {
public:
    // Takes a line about parties or events. Throws when an event is skipped, repeated, late or out of its scope.
    void Enter(const std::string& host, const std::string& verb, std::istream& words);

    // An event that somebody has yet to hear, or the empty text.
    std::string FindOwed() const;

    long Sent() const { return m_sent; }
    long Heard() const { return m_heard; }
    // The deliveries that were no longer required because a party went down.
    long Waived() const { return m_waived; }

private:
    struct Event {
        std::string sender;
        std::string scope;
        long number = 0;

        std::string Stream() const { return sender + " " + scope; }
    };

    struct Inbox {
        std::deque<long> owed;
        long lastHeard = 0;
    };

    struct Party {
        std::string host;
        std::map<std::string, Inbox> inboxes;
        // The event that it has announced and may not have dispatched yet.
        Event unconfirmed;
    };

    void Send(const std::string& host, const Event& event);
    void Hear(const std::string& host, const std::string& name, const Event& event);
    void Remove(const std::string& name);

    std::map<std::string, Party> m_parties;
    // Of every party there has been.
    std::map<std::string, std::string> m_hosts;
    long m_sent = 0;
    long m_heard = 0;
    long m_waived = 0;
};

} // namespace soak
