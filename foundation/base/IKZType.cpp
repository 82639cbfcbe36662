#include "base/IKZType.h"

#include "base/AutoReleasePool.h"
#include "base/FatalError.h"
#include "impl/UTF16Builder.h"

namespace kzfoundation {

uint32_t IKZType::Hash() const
{
    const auto address = reinterpret_cast<uint64_t>(this);
    return static_cast<uint32_t>(address ^ (address >> 32));
}

void IKZType::Describe(data::IKZStringAppender& out) const
{
    out.AppendFormat("<%& %#p>", this, this);
}

data::IKZString* IKZType::Description() const
{
    impl::UTF16BuilderT<> text;
    Describe(text);
    return text.TakeString();
}

IKZType* IKZType::AutoRelease() noexcept
{
    if (IsStatic())
        return this;
    base::RunOrDie(__PRETTY_FUNCTION__, [this] {
        if (auto* pool = base::AutoReleasePool::Current())
            pool->Add(this);
        else
            util::LogError(
                "*** IKZAutoReleasePool: Object %p of class %& autoreleased with no pool in place - just leaking", this,
                this);
    });
    return this;
}

void IKZType::Destroy() noexcept
{
    base::RunOrDie("void kzfoundation::IKZType::Release()", [this] { delete this; });
}

} // namespace kzfoundation
