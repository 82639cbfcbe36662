#include "util/IKZStackTrace.h"

#include "base/FreeWith.h"
#include "impl/UTF16Builder.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>

namespace kzfoundation::util {

using namespace base;

class BackTrace final : public IKZStackTrace {
public:
    // Never inlined, so that the number of frames to drop is known.
    [[gnu::noinline]] void Capture(int skip)
    {
        void* frames[48];
        const int count = backtrace(frames, std::size(frames));
        const int first = std::clamp(skip + 1, 0, count);
        m_count = std::min<int>(count - first, std::size(m_frames));
        std::copy_n(frames + first, m_count, m_frames);
    }

    void Describe(data::IKZStringAppender& out) const override
    {
        const Owned<char*[], std::free> symbols(backtrace_symbols(m_frames, m_count));
        for (int i = 0; symbols && i < m_count; ++i)
            out.AppendFormat("%s\n", symbols[i]);
    }

private:
    int m_count = 0;
    void* m_frames[32] = {};
};

KZRef<IKZStackTrace> IKZStackTrace::CreateRef(int skip)
{
    KZRef trace = MakeRef<BackTrace>();
    trace->Capture(skip + 1);
    return trace;
}

data::IKZString* Demangle(const char* name)
{
    impl::UTF16BuilderT<> text;
    Demangle(name, text);
    return text.TakeString();
}

void Demangle(const char* name, data::IKZStringAppender& out)
{
    const Owned<char, std::free> readable(abi::__cxa_demangle(name, nullptr, nullptr, nullptr));
    out.Append(readable ? readable.get() : name);
}

} // namespace kzfoundation::util
