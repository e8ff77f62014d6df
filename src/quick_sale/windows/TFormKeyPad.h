#pragma once

#include "quick_sale/Till.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <array>
#include <functional>

class QPushButton;

namespace ferlo {

class SettingsIni;

// True when `frame` overlaps at least one of the `screens`: a window that
// lies on none of them (a monitor since unplugged) cannot be reached.
bool LiesOnAScreen(const QRect& frame, const QList<QRect>& screens);

// "Numaratör": large keys for a touch screen. It has no box of its own:
// every key is handed to `apply` with the till keypad's key text ("0".."9",
// "00", "000", "Sil", and an empty text after the comma set
// till.keypad.commaPending); the enter key hides the window. Its size and
// place are kept in settings.ini [FrmKP].
class TFormKeyPad : public QDialog {
    Q_OBJECT
public:
    TFormKeyPad(const SettingsIni& ini, Till& till, std::function<void(const QString&)> apply,
                QWidget* parent = nullptr);

    // Shown beside the till without taking the keyboard from it; a click
    // on the keypad activates it as any window.
    void showKeypad();
    // Shown modally; returns when the enter key or the window's close
    // button hides it.
    int execKeypad();

    std::array<QPushButton*, 10> digitKeys{}; // "0".."9", by digit
    QPushButton* commaKey = nullptr;          // ","
    QPushButton* doubleZeroKey = nullptr;     // "00"
    QPushButton* tripleZeroKey = nullptr;     // "000"
    QPushButton* silKey = nullptr;            // "Sil"
    QPushButton* enterKey = nullptr;          // "Enter"

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPushButton* addKey(const QString& caption);
    void layoutKeys();
    // A physical key while the window is active; every press is consumed.
    void keyPressed(int key);

    const SettingsIni& m_ini;
    Till& m_till;
    std::function<void(const QString&)> m_apply;
    QWidget* m_panel = nullptr;
};

} // namespace ferlo
