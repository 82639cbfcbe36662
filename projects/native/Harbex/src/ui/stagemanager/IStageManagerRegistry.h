#pragma once

#include "core/IService.h"
#include "extension/IVersion.h"

namespace vora::stagemanager {

// One installed version of the stage-manager movie, with the absolute paths of its two builds.
class IStageManagerBundle : public IKZType {
public:
    static IStageManagerBundle* StageManagerBundle(extension::IVersion* version, IKZString* releasePath,
                                                   IKZString* debugPath);

    virtual extension::IVersion* GetVersion() const = 0;
    virtual IKZString* GetReleasePath() const = 0;
    virtual IKZString* GetDebugPath() const = 0;
};

// Finds the installed bundles at first use. While there is none, both getters throw HarbexException and the
// next call looks again.
class IStageManagerRegistry : public IService {
public:
    static inline IKZString* const ID = "vora.stagemanager.IStageManagerRegistry"_kz;

    static IStageManagerRegistry* StageManagerRegistry();

    // The first bundle found with the highest version.
    virtual IStageManagerBundle* GetStageManagerBundle() = 0;
    // The system's bundles, then the user's.
    virtual IKZMutableList* GetStageManagerBundles() = 0;
};

} // namespace vora::stagemanager
