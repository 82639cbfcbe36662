#include "data/IKZBool.h"
#include "data/IKZNull.h"
#include "data/IKZStringAppender.h"

namespace kzfoundation::data {

class Bool final : public IKZBool {
public:
    explicit Bool(bool value) : m_value(value) {}

    void Describe(IKZStringAppender& out) const override { out.Append(m_value ? "true" : "false"); }
    bool Value() const override { return m_value; }

private:
    bool m_value;
};

class Nil final : public IKZNull {
public:
    void Describe(IKZStringAppender& out) const override { out.Append("null"); }
};

IKZBool* IKZBool::True()
{
    static const KZStatic<Bool> value(true);
    return value.Get();
}

IKZBool* IKZBool::False()
{
    static const KZStatic<Bool> value(false);
    return value.Get();
}

IKZNull* IKZNull::Nil()
{
    return SharedInstance<data::Nil>();
}

} // namespace kzfoundation::data
