#include "commands/CmdGetHiDPIMode.h"

#include "platform/Screen.h"

namespace vora::commands {
namespace {

class CmdGetHiDPIModeImpl final : public CmdGetHiDPIMode {
public:
    CmdGetHiDPIModeImpl(int x, int y) : m_point{static_cast<double>(x), static_cast<double>(y)} {}

    HarbexErrorCode Execute() override
    {
        m_scale = static_cast<int32_t>(platform::BackingScaleAt(m_point));
        return HarbexErrorCode_success;
    }

    IKZNumber* GetResult() const override { return IKZNumber::Create(m_scale); }

private:
    platform::Point m_point;
    int32_t m_scale = 1;
};

} // namespace

CmdGetHiDPIMode* CmdGetHiDPIMode::Command(IKZNumber* x, IKZNumber* y)
{
    return MakeAutoReleased<CmdGetHiDPIModeImpl>(KZNullPtr::CheckNotNull(x)->IntValue(),
                                                 KZNullPtr::CheckNotNull(y)->IntValue());
}

} // namespace vora::commands
