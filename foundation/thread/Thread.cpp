#include "thread/IKZThread.h"

#include "base/IKZAutoReleasePool.h"
#include "system/Posix.h"
#include "thread/KZSynchronized.h"
#include "thread/TLS.h"

#include <algorithm>
#include <cmath>
#include <pthread.h>
#include <unistd.h>

namespace kzfoundation::thread {

using namespace base;
using namespace data;
using system::posix::CheckThreadCall;

namespace {

KZRef<IKZString> NextName()
{
    static std::atomic<int> counter;
    return IKZString::FormatRef("KZThread-%d", ++counter);
}

class DetachedAttributes {
public:
    DetachedAttributes() { CheckThreadCall("pthread_attr_init", pthread_attr_init(&m_attributes)); }
    ~DetachedAttributes() { pthread_attr_destroy(&m_attributes); }

    const pthread_attr_t* WithStackSize(size_t size)
    {
        CheckThreadCall("pthread_attr_setdetachstate",
                        pthread_attr_setdetachstate(&m_attributes, PTHREAD_CREATE_DETACHED));
        if (size != 0) {
            size = std::max<size_t>(size, PTHREAD_STACK_MIN);
            CheckThreadCall("pthread_attr_setstacksize", pthread_attr_setstacksize(&m_attributes, size));
        }
        return &m_attributes;
    }

private:
    pthread_attr_t m_attributes;
};

struct Schedule {
    explicit Schedule(pthread_t thread)
    {
        CheckThreadCall("pthread_getschedparam", pthread_getschedparam(thread, &policy, &parameters));
        lowest = sched_get_priority_min(policy);
        span = sched_get_priority_max(policy) - lowest;
    }

    int policy = 0;
    sched_param parameters{};
    int lowest;
    // 0 under the default policy, which has only one priority.
    double span;
};

} // namespace

// While the thread runs, its TLS record holds a reference to this object. The object's monitor guards its fields.
class Thread final : public IKZThread, public TLS::Base {
public:
    Thread(IKZRunnable* runnable, IKZString* name) : m_name(IKZString::CreateRef(name)), m_runnable(runnable) {}

    void Start(size_t stackSize)
    {
        const KZSynchronized lock(this);
        KZRef<Thread> running(this);
        CheckThreadCall("pthread_create",
                        pthread_create(&m_handle, DetachedAttributes().WithStackSize(stackSize), Main, this));
        std::ignore = running.Leak();
    }

    void AdoptCallingThread()
    {
        m_handle = pthread_self();
        TLS::Current().thread = KZRefRetain(this);
    }

    IKZString* GetName() const override
    {
        const KZSynchronized lock(this);
        return IKZString::Create(m_name);
    }

    void SetName(IKZString* name) override
    {
        const KZSynchronized lock(this);
        m_name = IKZString::CreateRef(name);
    }

    bool IsAlive() const override
    {
        const KZSynchronized lock(this);
        return m_isAlive;
    }

    double GetPriority() const override
    {
        const KZSynchronized lock(this);
        const Schedule schedule(LiveHandle());
        return schedule.span > 0 ? (schedule.parameters.sched_priority - schedule.lowest) / schedule.span : 0;
    }

    void SetPriority(double priority) override
    {
        if (std::isnan(priority) || priority < 0 || priority > 1)
            KZIllegalArgument::Throw("Bad priority: %f", priority);
        const KZSynchronized lock(this);
        Schedule schedule(LiveHandle());
        schedule.parameters.sched_priority = static_cast<int>(schedule.lowest + schedule.span * priority);
        CheckThreadCall("pthread_setschedparam",
                        pthread_setschedparam(m_handle, schedule.policy, &schedule.parameters));
    }

    void Join(kz_time_interval_t limit) override
    {
        const kz_absolute_time_t deadline = util::CurrentTime() + limit;
        KZSynchronized lock(this);
        while (m_isAlive && lock.WaitUntil(deadline)) {
        }
    }

    void Join() override
    {
        KZSynchronized lock(this);
        while (m_isAlive && TLS::Current().thread != this)
            lock.Wait();
    }

    IKZRunnable* GetRunnable() const override { return m_runnable; }

    IKZMutableMap* Properties() override
    {
        const KZSynchronized lock(this);
        if (!m_properties)
            m_properties = IKZMutableMap::CreateRef();
        return m_properties;
    }

    void ThreadExit() override
    {
        const KZRef running = KZRef<Thread>::Adopt(this);
        KZSynchronized lock(this);
        m_isAlive = false;
        lock.NotifyAll();
    }

private:
    static void* Main(void* argument)
    {
        auto* thread = static_cast<Thread*>(argument);
        TLS::Current().thread = thread;
        const AutoReleasePoolScope pool;
        try {
            thread->m_runnable->Run();
            thread->ClearProperties();
        } catch (const IKZException& exception) {
            util::LogError("IKZException in thread \"%@\"", thread->GetName());
            exception.Log(util::IKZLog::kError);
        } catch (const std::exception& exception) {
            util::LogError("std::exception in thread \"%@\": %s", thread->GetName(), exception.what());
        } catch (...) {
            util::LogFatal("Unknown uncaught exception in thread \"%@\"", thread->GetName());
            throw;
        }
        return nullptr;
    }

    void ClearProperties()
    {
        const KZSynchronized lock(this);
        if (m_properties)
            m_properties->Clear();
    }

    // The handle of a detached thread that has ended must not be used.
    pthread_t LiveHandle() const
    {
        CheckThreadCall("pthread_getschedparam", m_isAlive ? 0 : ESRCH);
        return m_handle;
    }

    KZRef<IKZString> m_name;
    KZRef<IKZRunnable> m_runnable;
    KZRef<IKZMutableMap> m_properties;
    bool m_isAlive = true;
    pthread_t m_handle{};
};

IKZThread* IKZThread::Create(IKZRunnable* runnable, IKZString* name, size_t stackSize)
{
    KZRef thread = MakeRef<Thread>(KZNullPtr::CheckNotNull(runnable), name);
    thread->Start(stackSize);
    return thread.AutoRelease();
}

IKZThread* IKZThread::Create(IKZRunnable* runnable)
{
    return Create(runnable, NextName());
}

IKZThread* IKZThread::Current()
{
    if (!TLS::Current().thread)
        MakeRef<Thread>(nullptr, gettid() == getpid() ? KZRef("Main"_kz) : NextName())->AdoptCallingThread();
    return static_cast<Thread*>(TLS::Current().thread);
}

} // namespace kzfoundation::thread
