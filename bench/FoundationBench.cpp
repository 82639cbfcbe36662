#include "Ratio.h"

#include "base/IKZAutoReleasePool.h"
#include "data/IKZString.h"
#include "util/IKZLog.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

using namespace kzfoundation;
using namespace kzfoundation::data::literals;

constexpr int kRepeats = 2'000'000;
std::atomic<long> s_allocations;

template <class Holder>
bench::Work Copying(const Holder& holder)
{
    return [&holder] {
        for (int i = 0; i < kRepeats; ++i) {
            Holder copy = holder;
            benchmark::DoNotOptimize(copy);
        }
    };
}

// The first run may set things up, and is not counted.
double AllocationsIn(const bench::Work& work)
{
    work();
    const long before = s_allocations;
    for (int i = 0; i < 1000; ++i)
        work();
    return static_cast<double>(s_allocations - before);
}

} // namespace

// Every allocation in the process passes through here, on to the C library's own allocator. Parameters are named as
// in <stdlib.h>.
extern "C" {

// NOLINTBEGIN(bugprone-reserved-identifier): the names under which the C library exports its allocator.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t nmemb, size_t size);
void* __libc_realloc(void* ptr, size_t size);
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(size_t size)
{
    ++s_allocations;
    return __libc_malloc(size);
}

void* calloc(size_t nmemb, size_t size)
{
    ++s_allocations;
    return __libc_calloc(nmemb, size);
}

void* realloc(void* ptr, size_t size)
{
    ++s_allocations;
    return __libc_realloc(ptr, size);
}
}

int main()
{
    // std::shared_ptr counts without atomics until the process has started a thread.
    std::thread([] {}).join();
    const base::KZRef object = data::IKZString::CreateRef("text");
    const auto shared = std::make_shared<int>();

    bench::Report report;
    report.AtMost("retain and release / std::shared_ptr copy", bench::Ratio(Copying(object), Copying(shared)), 1.5);
    report.AtLeast("allocations in 1,000 new strings, to show that they are counted",
                   AllocationsIn([] { data::IKZString::CreateRef("text"); }), 1000);
    report.AtMost("allocations in 1,000 log calls below the level",
                  AllocationsIn([&] { util::LogDebug("%@ %@ %d", object, "literal"_kz, 1); }), 0);
    report.AtMost("allocations in 1,000 uses of a pool for 127 objects", AllocationsIn([&] {
                      const base::AutoReleasePoolScope pool;
                      for (int i = 0; i < 127; ++i)
                          object->Retain()->AutoRelease();
                  }),
                  0);
    return report.ExitCode();
}
