#include "thread/TLS.h"

#include "system/Posix.h"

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

pthread_key_t CreateKey()
{
    pthread_key_t key;
    system::posix::CheckThreadCall("pthread_key_create", pthread_key_create(&key, EndRecord));
    return key;
}

} // namespace

Record& Current()
{
    if (!s_watched) {
        static const pthread_key_t key = CreateKey();
        system::posix::CheckThreadCall("pthread_setspecific", pthread_setspecific(key, &s_record));
        s_watched = true;
    }
    return s_record;
}

} // namespace kzfoundation::thread::TLS
