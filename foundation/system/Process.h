#pragma once

#include "data/IKZList.h"

namespace kzfoundation::system {

class Process {
public:
    static constexpr int kCannotStart = 71;
    // The program's end could not be learnt, as in a host that ignores SIGCHLD or reaps every child itself.
    static constexpr int kNotCollected = -1;

    // Runs a program, without a shell and with only the three standard descriptors, and waits for it. Answers its exit
    // code, 128 plus the signal that ended it, kCannotStart or kNotCollected. With `detach` it lets the program run on,
    // and answers 0 once it is on its way, or one of the last two.
    static int Execute(const data::IKZString* path, const data::IKZList* arguments, bool detach = false);
};

} // namespace kzfoundation::system
