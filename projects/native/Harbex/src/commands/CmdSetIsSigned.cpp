#include "commands/CmdSetIsSigned.h"

#include "commands/CommandChecks.h"
#include "ui/stagemanager/IStageManagerController.h"

namespace vora::commands {
namespace {

using internal::IStageManagerController;

class CmdSetIsSignedImpl final : public CmdSetIsSigned {
public:
    CmdSetIsSignedImpl(IServiceContext* context, IKZString* callerId, IKZString* targetId, IKZBool* isSigned,
                       IKZBool* isMakerExtension, bool fromStageManager)
        : m_appServices(context->GetService<IAppServices>()),
          m_controller(fromStageManager ? context->GetService<IStageManagerController>() : nullptr),
          m_callerId(callerId),
          m_targetId(targetId),
          m_isSigned(isSigned),
          m_isMakerExtension(isMakerExtension)
    {
    }

    HarbexErrorCode Execute() override
    {
        if (m_controller) {
            Require(m_callerId, "CmdSetIsSigned: m_extensionId must not be NULL");
            Require(m_controller->HasStageManager(m_callerId), "CmdSetIsSigned: Invalid StageManagerId");
        }
        Require(m_targetId, "CmdSetIsSigned: m_targetExtensionId must not be NULL");
        Require(m_isSigned, "CmdSetIsSigned: m_isSigned must not be NULL");
        Require(m_isMakerExtension, "CmdSetIsSigned: m_isOrvelExtension must not be NULL");
        Service& target = RequireRecord(m_appServices, m_targetId);
        target.isSigned = m_isSigned->Value();
        target.isMakerExtension = m_isMakerExtension->Value();
        return HarbexErrorCode_success;
    }

private:
    KZRef<IAppServices> m_appServices;
    // Only when the caller has to be a stage manager.
    KZRef<IStageManagerController> m_controller;
    KZRef<IKZString> m_callerId;
    KZRef<IKZString> m_targetId;
    KZRef<IKZBool> m_isSigned;
    KZRef<IKZBool> m_isMakerExtension;
};

} // namespace

CmdSetIsSigned* CmdSetIsSigned::Command(IServiceContext* context, IKZString* extensionId, IKZString* targetId,
                                        IKZBool* isSigned, IKZBool* isMakerExtension, IKZBool* fromStageManager)
{
    KZNullPtr::ThrowIfNull(context);
    KZNullPtr::ThrowIfNull(fromStageManager);
    return MakeAutoReleased<CmdSetIsSignedImpl>(context, extensionId, targetId, isSigned, isMakerExtension,
                                                fromStageManager->Value());
}

} // namespace vora::commands
