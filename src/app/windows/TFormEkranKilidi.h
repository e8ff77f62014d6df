#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ferlo {

class TForm1;

// TFormEkranKilidi: the screen lock. It covers the screen until the
// logged-in user's password (as it was at login) is typed, or "Kapat" ends
// the program.
class TFormEkranKilidi : public QDialog {
    Q_OBJECT
public:
    explicit TFormEkranKilidi(TForm1& main, QWidget* parent = nullptr);

    void SpeedTamamClick();
    void SpeedKapatClick();
    // The on-screen keyboard over the window, its box the password box.
    void OpenKeyboard();

    QLineEdit* EditSifre = nullptr;
    QPushButton* SpeedTamam = nullptr;
    QPushButton* SpeedKapat = nullptr;

public slots:
    // Escape and the window's close box do not unlock.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1& m_main;
    bool m_closing = false;
};

} // namespace ferlo
