#pragma once

#include "commands/ResultBuilder.h"

#include <memory>

namespace vora::harbex::util {

// Writes the host's skin as a run of properties. The object around them is the caller's to write.
class HarbexSkinInfoResultBuilder {
public:
    HarbexSkinInfoResultBuilder(ResultBuilder* builder, const HarbexSkinInfo* skin);
    HarbexSkinInfoResultBuilder(std::string& target, const HarbexSkinInfo* skin);

    // Throws KZNullPtr, with nothing written, when there is no skin. A skin without a font family gets an empty one.
    void CreateSkinInfo();
    void SetResult() { m_builder->SetResult(); }

private:
    void AddBackgroundColorProperty(IKZString* id, const HarbexUIColor* color);
    void AddColorProperty(const HarbexRGBColor& color);
    void AddGradientProperty(const HarbexGradientColor& gradient);
    void AddGradientStopProperty(const HarbexGradientColor& gradient);
    void AddSystemHighlightColor();

    const HarbexSkinInfo* m_skin;
    std::unique_ptr<ResultBuilder> m_ownBuilder;
    ResultBuilder* m_builder;
};

} // namespace vora::harbex::util
