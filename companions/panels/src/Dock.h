#pragma once

#include "EventTarget.h"
#include "TitleBar.h"

#include <QDockWidget>
#include <QMainWindow>

namespace panels {

// A dock with its tab pane, tab group and palette.
class Dock final : public QDockWidget {
public:
    // The living dock that `widget` is, or is one of the three parts of. Any pointer may be asked about.
    static Dock* Find(const void* widget);

    // Without a main window the dock floats.
    explicit Dock(QMainWindow* mainWindow);
    ~Dock() override;
    void Dispose();

    QWidget* TabPane() const { return widget(); }
    QWidget* Palette() const { return m_palette; }
    TitleBar& Title() const { return *m_title; }
    EventTarget& Events() { return m_events; }

    bool IsClosed() const { return m_isClosed; }
    void SetClosed(bool isClosed);
    bool IsPaletteVisible() const;

    bool IsMinimized() const { return m_isMinimized; }
    void SetMinimized(bool isMinimized);

    void SetLimits(QSize minimum, QSize maximum);
    void SetPreferredSize(QSize size);

private:
    class PaletteWidget;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QSize ChromeSize() const;
    void ApplyLimits();
    void ApplyPreferredSize();
    void ReportVisibility();

    TitleBar* m_title;
    QWidget* m_palette;
    EventTarget m_events;
    QSize m_preferredSize{200, 200};
    bool m_wasShown = false;
    bool m_isClosed = false;
    bool m_isMinimized = false;
    // Visible and closed, as the handlers last heard.
    std::pair<bool, bool> m_reported{false, false};
};

} // namespace panels
