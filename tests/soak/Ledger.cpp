/*
 * Turns journal lines into queues of event numbers that each party still has to hear, and checks
 * what is heard against them. Enter parses a line and passes it on: Send queues a number for the
 * parties in scope, Hear takes it out, and Remove writes off what a departing party was owed.
 * Lines must be entered in the order in which they were written, since a "sends" line settles who
 * is owed the event by who is up at that moment.
 */
#include "Ledger.h"

#include <stdexcept>

namespace soak {

void Ledger::Enter(const std::string& host, const std::string& verb, std::istream& words)
{
    std::string name;
    Event event;
    words >> name;
    if (verb == "up") {
        m_parties[name].host = host;
    } else if (verb == "down") {
        Remove(name);
    } else if (verb == "sends" && words >> event.scope >> event.number) {
        event.sender = name;
        Send(host, event);
    } else if (verb == "sent") {
        // The party may have gone down since its "sends" line, and indexing the map would bring it
        // back.
        if (m_parties.contains(name))
            m_parties[name].unconfirmed = {};
    } else if (verb == "hears" && words >> event.sender >> event.scope >> event.number) {
        Hear(host, name, event);
    } else {
        throw std::runtime_error("the journal has a line that makes no sense: " + verb + " " + name);
    }
}

std::string Ledger::FindOwed() const
{
    for (const auto& [name, party] : m_parties) {
        for (const auto& [stream, inbox] : party.inboxes) {
            if (!inbox.owed.empty())
                return name + " to hear " + stream + " " + std::to_string(inbox.owed.front());
        }
    }
    return "";
}

// A sender that has been given up may be stopped at any moment, so nobody is owed its events.
void Ledger::Send(const std::string& host, const Event& event)
{
    ++m_sent;
    m_hosts[event.sender] = host;
    if (!m_parties.contains(event.sender))
        return;
    m_parties[event.sender].unconfirmed = event;
    for (auto& [name, party] : m_parties) {
        if (event.scope == "GLOBAL" || party.host == host)
            party.inboxes[event.Stream()].owed.push_back(event.number);
    }
}

void Ledger::Hear(const std::string& host, const std::string& name, const Event& event)
{
    if (!m_parties.contains(name))
        return;
    const auto fail = [&](const std::string& how) {
        throw std::runtime_error(name + " heard " + event.Stream() + " " + std::to_string(event.number) + " " + how);
    };
    Inbox& inbox = m_parties[name].inboxes[event.Stream()];
    if (event.scope != "GLOBAL" && m_hosts[event.sender] != host)
        fail("from another host");
    if (event.number <= inbox.lastHeard)
        fail("after " + std::to_string(inbox.lastHeard));
    // Numbers may be heard that were not owed, but none may be passed over. With 4 and 5 owed,
    // hearing 5 fails because 4 is in front.
    if (!inbox.owed.empty() && inbox.owed.front() < event.number)
        fail("without having heard " + std::to_string(inbox.owed.front()));
    std::erase(inbox.owed, event.number);
    inbox.lastHeard = event.number;
    ++m_heard;
}

void Ledger::Remove(const std::string& name)
{
    // Taken out of the map first, so that the loop at the end visits only the parties that remain.
    const Party gone = std::move(m_parties.at(name));
    m_parties.erase(name);
    for (const auto& [stream, inbox] : gone.inboxes)
        m_waived += inbox.owed.size();
    // Without an unconfirmed event the number is 0 and the stream names nobody, so nothing is
    // erased.
    for (auto& [other, party] : m_parties)
        m_waived += std::erase(party.inboxes[gone.unconfirmed.Stream()].owed, gone.unconfirmed.number);
}

} // namespace soak
