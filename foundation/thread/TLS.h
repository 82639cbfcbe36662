#pragma once

namespace kzfoundation::thread::TLS {

// An object that belongs to one thread and is told when that thread ends.
class Base {
public:
    virtual void ThreadExit() = 0;

protected:
    ~Base() = default;
};

struct Record {
    Base* pool;
    Base* thread;
};

// The calling thread's record, made on first use.
Record& Current();

// For code that is being unloaded: no thread's end is told afterwards, and the threads that have not ended yet keep
// what their records hold. Any thread, when no other thread is left that uses the records.
void ForgetThreads();

} // namespace kzfoundation::thread::TLS
