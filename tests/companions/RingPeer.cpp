// Another process that speaks the bus's wire itself, as a broken or hostile one might. It binds a socket, or as many as
// its third argument says, in the folder given first, under a hidden name that it renames once it listens, and then
// says "listening". It answers each connection by handing over its ring as the kind given second makes it, and says
// "handed <pid>" of the process that connected. Some kinds change the ring once a line "turn" comes. A kind that
// writes on and on says "lapped" each time that it has written a ring's worth more. It leaves once its input ends.
//
// Its events are "hostile" events from "hostile", with the data of RingPeer.h. The kinds, each with event 1 first
// unless it says otherwise:
//   unsealed             a ring whose size is not sealed, which it shrinks to nothing at the turn
//   small                a sealed ring smaller than a ring, whose positions point past its end
//   foreign              a ring of another version
//   past-end             event 2 runs past the end, and what lies past the end is not its own
//   too-large            event 2 is larger than the largest event
//   near-the-limit       its positions so near the largest that event 1, which runs past the end, would wrap round
//   backwards            events 1 and 2, and at the turn 3, and 1 again, after moving the beginning past 3
//   skips                events 1, 2 and 5, with nothing overwritten
//   few-fields           then a record of four fields
//   many-fields          then a record of six
//   head-back            at the turn, the end moves back before event 1
//   overfull             events 1 and 2 in a ring whose end says that it holds more than a ring
//   no-descriptor        a hello without a descriptor
//   several-descriptors  a hello with three
//   overwrite            events of all sizes up to 64 KiB round the ring, in bursts of several rings, moving the
//                        beginning first as the bus does, and now and then scribbling over what it passed before it
//                        writes there
//   overwrite-large      events of the size given fourth, or nearly the largest, round the ring, as fast as it can
//   early                empty records stamped before anyone began to listen, as fast as it can
//   stops                then event 2 half written, with the end never moved past it
//   trickle              events of 1 KiB, each written a few bytes at a time, the end moved once it is whole
//   stream               events of 256 KiB as fast as it can, of which it keeps the newest 16 MiB
//   nonsense             random bytes in the ring and in its positions, again and again
#include "RingPeer.h"
#include "Message.h"
#include "Ring.h"
#include "platform/SocketFolder.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <iostream>
#include <poll.h>
#include <random>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace {

using namespace launcher;
using namespace std::string_literals;
using platform::Descriptor;

std::string Fields(uint64_t number, size_t size)
{
    return Encode({"hostile", "0", "hostile", "", ring_peer::Data(number, size)});
}

int Checked(int result, const char* what)
{
    if (result < 0) {
        std::perror(what);
        std::exit(1);
    }
    return result;
}

// The ring, which this process writes as it likes.
class Log {
public:
    Log(bool isSealed, size_t size = ring::kHeaderSize + ring::kDataSize, uint32_t version = ring::kVersion)
        : m_file(Checked(memfd_create("harbex-events", MFD_CLOEXEC | MFD_ALLOW_SEALING), "memfd_create"))
    {
        Checked(ftruncate(m_file.Get(), off_t(size)), "ftruncate");
        if (isSealed)
            Checked(fcntl(m_file.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL), "F_ADD_SEALS");
        const std::string path = "/proc/self/fd/" + std::to_string(m_file.Get());
        m_readOnly = Descriptor(Checked(open(path.c_str(), O_RDONLY | O_CLOEXEC), "open"));
        m_mapping = std::make_unique<ring::Mapping>(m_file.Get(), true);
        const ring::Hello identity{ring::kMagic, version};
        std::memcpy(m_mapping->Header() + ring::kMagicAt, &identity, sizeof identity);
    }

    int ReadOnly() const { return m_readOnly.Get(); }
    int File() const { return m_file.Get(); }
    const ring::Mapping& View() const { return *m_mapping; }

    // Writes a record at the end without telling anyone: only Publish moves the end past it. Answers where it begins.
    uint64_t Put(uint64_t sequence, std::string_view fields, uint64_t time = ring::Now())
    {
        const uint64_t at = m_head;
        const ring::Record record{sequence, time, uint32_t(fields.size()), 0};
        std::memcpy(m_mapping->At(at), &record, sizeof record);
        std::memcpy(m_mapping->At(at) + sizeof record, fields.data(), fields.size());
        m_head += ring::RecordSize(fields.size());
        return at;
    }

    // The beginning moves before anything that it passes is overwritten, and nothing written later comes before it.
    void MoveTail() const
    {
        std::atomic_ref(*reinterpret_cast<uint64_t*>(m_mapping->Header() + ring::kTailAt))
            .exchange(m_tail, std::memory_order_acq_rel);
    }

    void Publish() const
    {
        m_mapping->SetTail(m_tail);
        m_mapping->SetHead(m_head);
    }

    // As the bus writes: the beginning moves past what is to be overwritten before anything is written there, so that
    // a reader that copies it learns so. What is passed may first be scribbled over. `fill` writes the fields.
    void Append(uint64_t sequence, size_t length, const std::function<void(char*)>& fill, uint64_t time = ring::Now(),
                bool scribble = false, size_t kept = ring::kDataSize)
    {
        const uint64_t size = ring::RecordSize(length);
        while (m_head + size - m_tail > kept) {
            ring::Record oldest;
            std::memcpy(&oldest, m_mapping->At(m_tail), sizeof oldest);
            m_tail += ring::RecordSize(oldest.length);
        }
        MoveTail();
        for (uint64_t at = 0; scribble && at < size; at += sizeof m_noise) {
            m_noise = m_random();
            std::memcpy(m_mapping->At(m_head + at), &m_noise, std::min<uint64_t>(size - at, sizeof m_noise));
        }
        const ring::Record record{sequence, time, uint32_t(length), 0};
        std::memcpy(m_mapping->At(m_head), &record, sizeof record);
        fill(m_mapping->At(m_head) + sizeof record);
        m_head += size;
        m_mapping->SetHead(m_head);
        if (m_head / ring::kDataSize != (m_head - size) / ring::kDataSize)
            ++m_laps;
    }

    // An event as RingPeer.h has it, written straight into the ring, so that the writer outruns any reader.
    void AppendEvent(uint64_t number, size_t size, bool scribble = false, size_t kept = ring::kDataSize)
    {
        const std::string head = "hostile"s + '\0' + "0" + '\0' + "hostile" + '\0' + '\0' + std::to_string(number) +
                                 " " + std::to_string(size) + " ";
        Append(
            number, head.size() + size + 1,
            [&](char* at) {
                std::memcpy(at, head.data(), head.size());
                std::memset(at + head.size(), 'a' + number % 26, size);
                at[head.size() + size] = '\0';
            },
            ring::Now(), scribble, kept);
    }

    // How many times the writer has gone round the ring.
    std::atomic<uint64_t> m_laps = 0;

    uint64_t m_head = 0, m_tail = 0;

private:
    Descriptor m_file, m_readOnly;
    std::unique_ptr<ring::Mapping> m_mapping;
    std::mt19937_64 m_random{std::random_device()()};
    uint64_t m_noise = 0;
};

// What the kind does to the ring: once at the start, on a thread of its own meanwhile, and when a reader first answers.
struct Behaviour {
    std::unique_ptr<Log> log;
    int descriptors = 1;
    std::function<void(const std::atomic<bool>& stop, const std::function<void()>& wrote)> write;
    std::function<void()> turn;
};

void Sleep(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

std::unique_ptr<Log> MakeLog(const std::string& kind)
{
    if (kind == "small")
        return std::make_unique<Log>(true, ring::kHeaderSize + (64 << 10));
    if (kind == "foreign")
        return std::make_unique<Log>(true, ring::kHeaderSize + ring::kDataSize, ring::kVersion + 1);
    return std::make_unique<Log>(kind != "unsealed");
}

Behaviour Prepare(const std::string& kind, size_t size)
{
    Behaviour behaviour{MakeLog(kind)};
    Log* log = behaviour.log.get();
    const auto first = [&] {
        log->Put(1, Fields(1, 100));
        log->Publish();
    };
    if (kind == "unsealed") {
        first();
        behaviour.turn = [log] { ftruncate(log->File(), 0); };
    } else if (kind == "small") {
        log->m_tail = 1 << 20;
        log->m_head = log->m_tail + 64;
        log->Publish();
    } else if (kind == "foreign") {
        first();
    } else if (kind == "past-end") {
        first();
        const std::string fields = Fields(2, 200);
        const uint64_t at = log->Put(2, fields);
        // The end cuts the data short, and past it the data is not what the peer writes.
        const uint64_t end = at + sizeof(ring::Record) + fields.size() - 1;
        log->m_head = end - 50;
        std::memset(log->View().At(log->m_head), '#', end - log->m_head);
        log->Publish();
    } else if (kind == "too-large") {
        first();
        log->Put(2, Fields(2, kLargestMessage + 1));
        log->Publish();
    } else if (kind == "near-the-limit") {
        log->m_tail = log->m_head = ~uint64_t(0) - (64 << 10);
        log->Put(1, Fields(1, 100 << 10));
        log->m_head = ~uint64_t(0) - 8;
        log->Publish();
    } else if (kind == "backwards") {
        first();
        log->Put(2, Fields(2, 100));
        log->Publish();
        // A reader that has read up to 3 finds it passed, and then one that it has read before.
        behaviour.turn = [log] {
            log->Put(3, Fields(3, 100));
            log->m_tail = log->Put(1, Fields(1, 100));
            log->Publish();
        };
    } else if (kind == "skips") {
        first();
        log->Put(2, Fields(2, 100));
        log->Put(5, Fields(5, 100));
        log->Publish();
    } else if (kind == "few-fields" || kind == "many-fields") {
        first();
        const std::string fields = Fields(2, 100);
        log->Put(2, kind == "few-fields" ? "hostile\0"s
                                           "0\0"
                                           "hostile\0" +
                                               ring_peer::Data(2, 100) + '\0'
                                         : fields + "extra"s + '\0');
        log->Publish();
    } else if (kind == "head-back") {
        first();
        behaviour.turn = [log] { log->View().SetHead(0); };
    } else if (kind == "overfull") {
        first();
        log->Put(2, Fields(2, 100));
        log->m_head = ring::kDataSize + 4096;
        log->Publish();
    } else if (kind == "no-descriptor") {
        first();
        behaviour.descriptors = 0;
    } else if (kind == "several-descriptors") {
        first();
        behaviour.descriptors = 3;
    } else if (kind == "overwrite") {
        behaviour.write = [log](const std::atomic<bool>& stop, const std::function<void()>& wrote) {
            std::mt19937 random(std::random_device{}());
            for (uint64_t number = 1; !stop;) {
                // A few rings at once, and then a pause in which readers catch up.
                for (const uint64_t until = log->m_head + 3 * ring::kDataSize; log->m_head < until; ++number)
                    log->AppendEvent(number, random() % (64 << 10), number % 8 == 0);
                wrote();
                Sleep(std::chrono::milliseconds(50));
            }
        };
    } else if (kind == "overwrite-large") {
        behaviour.write = [log, size](const std::atomic<bool>& stop, const std::function<void()>& wrote) {
            for (uint64_t number = 1; !stop; ++number) {
                log->AppendEvent(number, size ? size : kLargestMessage - (1 << 20));
                wrote();
            }
        };
    } else if (kind == "early") {
        // A thousand at a time, moved past before they are overwritten, as the bus does with one.
        behaviour.write = [log](const std::atomic<bool>& stop, const std::function<void()>& wrote) {
            constexpr uint64_t kSize = ring::RecordSize(0), kBytes = 1000 * kSize;
            for (uint64_t number = 1; !stop;) {
                const uint64_t end = log->m_head + kBytes, overwritten = end - std::min(end, ring::kDataSize);
                log->m_tail = std::max(log->m_tail, (overwritten + kSize - 1) / kSize * kSize);
                log->MoveTail();
                while (log->m_head < end)
                    log->Put(number++, "", 1);
                log->View().SetHead(log->m_head);
                if (end / ring::kDataSize != (end - kBytes) / ring::kDataSize)
                    ++log->m_laps;
                wrote();
            }
        };
    } else if (kind == "stops") {
        first();
        const std::string fields = Fields(2, 1000);
        log->Put(2, std::string_view(fields).substr(0, fields.size() / 2));
    } else if (kind == "trickle") {
        behaviour.write = [log](const std::atomic<bool>& stop, const std::function<void()>& wrote) {
            for (uint64_t number = 1; !stop; ++number) {
                const std::string fields = Fields(number, 1000);
                const ring::Record record{number, ring::Now(), uint32_t(fields.size()), 0};
                const std::string bytes = std::string(reinterpret_cast<const char*>(&record), sizeof record) + fields;
                for (size_t at = 0; at < bytes.size() && !stop; at += 16) {
                    std::memcpy(log->View().At(log->m_head + at), bytes.data() + at,
                                std::min<size_t>(16, bytes.size() - at));
                    Sleep(std::chrono::milliseconds(20));
                }
                log->m_head += ring::RecordSize(fields.size());
                log->Publish();
                wrote();
            }
        };
    } else if (kind == "stream") {
        behaviour.write = [log](const std::atomic<bool>& stop, const std::function<void()>& wrote) {
            constexpr uint64_t kKept = 16 << 20;
            uint64_t punched = 0;
            for (uint64_t number = 1; !stop; ++number) {
                log->AppendEvent(number, 256 << 10, false, kKept);
                wrote();
                // What lies behind the beginning goes back to the system, a block at a time.
                for (; punched + kKept <= log->m_tail; punched += kKept) {
                    fallocate(log->File(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                              off_t(ring::kHeaderSize + punched % ring::kDataSize), off_t(kKept));
                }
            }
        };
    } else if (kind == "nonsense") {
        behaviour.write = [log](const std::atomic<bool>& stop, const std::function<void()>& wrote) {
            std::mt19937_64 random(std::random_device{}());
            std::vector<uint64_t> noise(16 << 10);
            while (!stop) {
                for (uint64_t& word : noise)
                    word = random();
                std::memcpy(log->View().At(random() % ring::kDataSize), noise.data(), noise.size() * sizeof noise[0]);
                const uint64_t tail = random() % 4 == 0 ? random() : random() % ring::kDataSize;
                log->View().SetTail(tail);
                log->View().SetHead(random() % 4 == 0 ? random() : tail + random() % (2 * ring::kDataSize));
                wrote();
                Sleep(std::chrono::milliseconds(20));
            }
        };
    } else {
        std::cerr << "no kind " << kind << std::endl;
        std::exit(2);
    }
    return behaviour;
}

struct Connection {
    Descriptor socket;
    pid_t process = 0;
};

void HandOver(const Behaviour& behaviour, Connection& connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    getsockopt(connection.socket.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size);
    connection.process = peer.pid;

    const ring::Hello hello{ring::kMagic, ring::kVersion};
    iovec bytes{const_cast<ring::Hello*>(&hello), sizeof hello};
    alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
    msghdr message{.msg_iov = &bytes, .msg_iovlen = 1};
    if (behaviour.descriptors > 0) {
        const size_t length = behaviour.descriptors * sizeof(int);
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(length);
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        *rights = {.cmsg_len = CMSG_LEN(length), .cmsg_level = SOL_SOCKET, .cmsg_type = SCM_RIGHTS};
        for (int index = 0; index < behaviour.descriptors; ++index) {
            const int ring = behaviour.log->ReadOnly();
            std::memcpy(CMSG_DATA(rights) + index * sizeof ring, &ring, sizeof ring);
        }
    }
    sendmsg(connection.socket.Get(), &message, MSG_NOSIGNAL);
    std::cout << "handed " << connection.process << std::endl;
}

} // namespace

int main(int count, char** arguments)
{
    if (count < 3) {
        std::cerr << "usage: ring_peer <folder> <kind> [<sockets> [<size>]]" << std::endl;
        return 2;
    }
    Behaviour behaviour = Prepare(arguments[2], count > 4 ? std::stoul(arguments[4]) : 0);
    const std::optional folder = platform::SocketFolder::Open(arguments[1]);
    if (!folder) {
        std::perror(arguments[1]);
        return 1;
    }
    std::vector<Descriptor> listeners;
    for (int index = 0; index < (count > 3 ? std::stoi(arguments[3]) : 1); ++index) {
        const std::string name = std::to_string(getpid()) + "-hostile-" + std::to_string(index);
        const Descriptor& listener =
            listeners.emplace_back(Checked(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "socket"));
        Checked(folder->Bind(listener, "." + name), "bind");
        Checked(listen(listener.Get(), SOMAXCONN), "listen");
        Checked(rename(folder->PathOf("." + name).c_str(), folder->PathOf(name).c_str()), "rename");
    }
    std::cout << "listening" << std::endl;

    const Descriptor wrote(Checked(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "eventfd"));
    std::atomic<bool> stop = false;
    std::thread writer;
    if (behaviour.write)
        writer = std::thread(behaviour.write, std::cref(stop), [&] { eventfd_write(wrote.Get(), 1); });

    std::vector<Connection> connections;
    uint64_t told = 0;
    const auto wake = [&] {
        for (const Connection& connection : connections) {
            const char byte = 0;
            send(connection.socket.Get(), &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        }
    };
    for (bool hasInput = true; hasInput;) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN}, {wrote.Get(), POLLIN}};
        for (const Descriptor& listener : listeners)
            watched.push_back({listener.Get(), POLLIN});
        for (const Connection& connection : connections)
            watched.push_back({connection.socket.Get(), POLLIN});
        poll(watched.data(), watched.size(), -1);

        char bytes[4096];
        if (watched[0].revents) {
            const ssize_t read = ::read(STDIN_FILENO, bytes, sizeof bytes);
            hasInput = read > 0;
            if (std::string_view(bytes, std::max<ssize_t>(read, 0)).find("turn") != std::string_view::npos &&
                behaviour.turn) {
                behaviour.turn();
                wake();
            }
        }
        if (eventfd_t written; eventfd_read(wrote.Get(), &written) == 0) {
            wake();
            for (const uint64_t laps = behaviour.log->m_laps; laps > told; ++told)
                std::cout << "lapped" << std::endl;
        }
        // What the readers say is of no interest.
        for (size_t index = 0; index < connections.size(); ++index) {
            if (!watched[2 + listeners.size() + index].revents)
                continue;
            const ssize_t read = recv(connections[index].socket.Get(), bytes, sizeof bytes, MSG_DONTWAIT);
            if (read == 0 || (read < 0 && errno != EAGAIN))
                connections[index].socket = Descriptor();
        }
        std::erase_if(connections, [](const Connection& connection) { return !connection.socket; });
        for (size_t index = 0; index < listeners.size(); ++index) {
            if (!watched[2 + index].revents)
                continue;
            for (int socket;
                 (socket = accept4(listeners[index].Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
                Connection& connection = connections.emplace_back(Connection{Descriptor(socket)});
                HandOver(behaviour, connection);
            }
        }
    }
    stop = true;
    if (writer.joinable())
        writer.join();
    for (int index = 0; index < int(listeners.size()); ++index)
        folder->Remove(std::to_string(getpid()) + "-hostile-" + std::to_string(index));
}
