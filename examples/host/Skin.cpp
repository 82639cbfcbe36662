/*
 * Turns one set of skin colours into two forms: a Qt palette, style and font for the application,
 * and the structure that Harbex reads. Both use the same font constants, so the extensions are
 * told the size and family that the host uses.
 */
#include "Skin.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace sketch {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans";
constexpr int kFontPixels = 13;
constexpr QRgb kAccent = 0x4F7DF3;

HarbexUIColor ToUIColor(const QColor& color)
{
    HarbexUIColor result{HarbexColorType_RGB, HarbexAntialiasLevel_None};
    // The components run from 0 to 1, so a red of 0x20 becomes about 0.125; the last value makes
    // the colour opaque.
    result.rgbColor = {color.redF(), color.greenF(), color.blueF(), 1};
    return result;
}

} // namespace

void Skin::Apply() const
{
    QPalette palette{QColor(bar), QColor(bar)};
    palette.setColor(QPalette::Base, panel);
    palette.setColor(QPalette::Dark, desk);
    palette.setColor(QPalette::Highlight, kAccent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(role, text);
        // The call above sets the role for all colour groups, so the gray for disabled text has to
        // follow it.
        palette.setColor(QPalette::Disabled, role, Qt::gray);
    }

    QFont font(kFontFamily);
    font.setPixelSize(kFontPixels);

    QApplication::setStyle("Fusion");
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}

// m_info points at the two colour members of this same object, which is why a SkinInfo cannot be
// copied.
SkinInfo::SkinInfo(const Skin& skin)
    : m_bar(ToUIColor(skin.bar)), m_panel(ToUIColor(skin.panel)), m_info{kFontPixels, kFontFamily, &m_bar, &m_panel}
{
}

} // namespace sketch
