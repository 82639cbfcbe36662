#pragma once

#include "data/IKZList.h"

namespace kzfoundation::system {

class Process {
public:
    static constexpr int kCannotStart = 71;

    // Runs a program, without a shell and with only the three standard descriptors, and waits for it. Answers its exit
    // code, 128 plus the signal that ended it, or kCannotStart. With `detach` it answers 0 and lets the program run on.
    static int Execute(const data::IKZString* path, const data::IKZList* arguments, bool detach = false);
};

} // namespace kzfoundation::system
