#pragma once

#include <Harbex.h>
#include <QColor>

namespace sketch {

struct Skin {
    const char* name;
    QRgb bar;
    QRgb panel;
    QRgb desk;
    QRgb text;

    // Gives the application's own windows this look.
    void Apply() const;
};

inline constexpr Skin kDarkSkin{"&Dark", 0x20232B, 0x2A2E38, 0x15171C, 0xE6E8EE};
inline constexpr Skin kLightSkin{"&Light", 0xE4E7ED, 0xF5F6F9, 0xCDD2DC, 0x20232B};

// A skin as Harbex wants it.
class SkinInfo {
public:
    explicit SkinInfo(const Skin& skin);
    SkinInfo(const SkinInfo&) = delete;
    SkinInfo& operator=(const SkinInfo&) = delete;

    const HarbexSkinInfo* Get() const { return &m_info; }

private:
    HarbexUIColor m_bar;
    HarbexUIColor m_panel;
    HarbexSkinInfo m_info;
};

} // namespace sketch
