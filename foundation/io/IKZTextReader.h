#pragma once

#include "data/IKZMutableString.h"
#include "io/IKZChannel.h"

namespace kzfoundation::io {

class IKZTextReader : public IKZType {
public:
    enum Encoding : int { kUTF8, kUTF16, kUTF16BE, kUTF16LE, kOneBytePerUnit };
    static constexpr int kEnd = -1;

    // `hint` counts only where the first bytes do not show the encoding.
    static IKZTextReader* Create(IKZChannel* channel, int hint = kUTF8);
    static IKZTextReader* Create(data::IKZString* string);

    // The next UTF-16 unit, or kEnd.
    virtual int Read() = 0;
    // A line ends in CR, LF or CR LF, which is left out. False at the end of the input.
    virtual bool ReadLine(data::IKZMutableString* line) = 0;
    virtual void Close() = 0;
};

} // namespace kzfoundation::io
