#include "job/IJob.h"

namespace vora::job {
namespace {

class Job final : public IJob {
public:
    Job(IKZString* owner, IKZString* id, IKZString* title, IKZString* text4, IKZString* text5)
        : m_owner(KZNullPtr::CheckNotNull(owner)),
          m_id(KZNullPtr::CheckNotNull(id)),
          m_title(KZNullPtr::CheckNotNull(title)),
          m_text4(text4),
          m_text5(text5)
    {
    }

    void Describe(IKZStringAppender& out) const override
    {
        out.AppendFormat("Job %@ from %@: %@", m_id, m_owner, m_title);
    }

    IKZString* GetOwner() const override { return m_owner; }
    IKZString* GetId() const override { return m_id; }
    IKZString* GetTitle() const override { return m_title; }
    IKZString* GetText4() const override { return m_text4; }
    IKZString* GetText5() const override { return m_text5; }

private:
    KZRef<IKZString> m_owner;
    KZRef<IKZString> m_id;
    KZRef<IKZString> m_title;
    KZRef<IKZString> m_text4;
    KZRef<IKZString> m_text5;
};

} // namespace

IJob* IJob::Job(IKZString* owner, IKZString* id, IKZString* title, IKZString* text4, IKZString* text5)
{
    return MakeAutoReleased<job::Job>(owner, id, title, text4, text5);
}

} // namespace vora::job
