#pragma once

#include <QDialog>

namespace ferlo {

class GradientPanel;
class SettingsIni;

// The general window's frame, shared by its many pages (working settings,
// backup, about, feedback, yearly movements, the account summary, the
// account totals, the description editor...): one page per opening, on a
// panel painted with the panel gradient; the window fits the page, stands in
// the middle of the screen, is modal and closes once Esc is released.
class GeneralWindow : public QDialog {
    Q_OBJECT
public:
    // `ini`: the settings the panel's gradient is read from (none: a plain
    // panel).
    GeneralWindow(const QString& caption, const SettingsIni* ini, QWidget* parent = nullptr);

    // The page's panel: a page builds its controls on it.
    QWidget* page() const;

    // The client area the page's size plus `margin` pixels each way, in the
    // middle of the screen.
    void fitToPage(int margin = DefaultMargin);
    // Fits, then shows modally through ExecModal; the result code.
    int run(int margin = DefaultMargin);

    static constexpr int DefaultMargin = 7;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GradientPanel* m_page;
};

} // namespace ferlo
