#include "thread/TLS.h"

#include "system/Posix.h"

#include <atomic>
#include <pthread.h>
#include <utility>

namespace kzfoundation::thread::TLS {

namespace {

// Neither has a destructor, so both are still there while the thread's other storage is torn down.
thread_local Record s_record;
thread_local bool s_watched;

void Finish(Base* object)
{
    try {
        if (object)
            object->ThreadExit();
    } catch (...) {
        // The thread is ending, and nobody is left to tell.
    }
}

void EndRecord(void*)
{
    // Each runs destructors, which may ask for the thread's object or open a pool and so fill the record again.
    while (s_record.thread || s_record.pool) {
        Finish(std::exchange(s_record.thread, nullptr));
        Finish(s_record.pool);
        s_record.pool = nullptr;
    }
    s_watched = false;
}

// Set once the key has been made, and again once it has been deleted.
std::atomic<bool> s_hasKey{false};
std::atomic<bool> s_isForgotten{false};

pthread_key_t CreateKey()
{
    pthread_key_t key;
    system::posix::CheckThreadCall("pthread_key_create", pthread_key_create(&key, EndRecord));
    s_hasKey = true;
    return key;
}

const pthread_key_t& Key()
{
    static const pthread_key_t s_key = CreateKey();
    return s_key;
}

} // namespace

Record& Current()
{
    // Afterwards, a thread's end no longer calls into this code, and another library may have the key's number.
    if (!s_watched && !s_isForgotten) {
        system::posix::CheckThreadCall("pthread_setspecific", pthread_setspecific(Key(), &s_record));
        s_watched = true;
    }
    return s_record;
}

void ForgetThreads()
{
    if (s_hasKey && !s_isForgotten.exchange(true))
        pthread_key_delete(Key());
}

} // namespace kzfoundation::thread::TLS
