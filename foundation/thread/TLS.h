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

} // namespace kzfoundation::thread::TLS
