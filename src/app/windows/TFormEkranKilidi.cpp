/*
 * Covers the main window's screen with a frameless, always-on-top dialog that opens only when the
 * typed password equals the current user's password held in the session. The overridden reject
 * lets the dialog close without unlocking only after m_closing is set, either by "Kapat", which
 * also ends the program, or by a failed company-file check in SpeedTamamClick. The on-screen
 * keyboard opens on F3 or a mouse press on the password box, and its Enter runs the same check as
 * "Tamam". Each time the dialog is shown, showEvent stretches it over the main window's screen and
 * focuses the password box.
 */
#include "app/windows/TFormEkranKilidi.h"

#include "app/windows/MainWindow.h"
#include "ui/Messages.h"
#include "ui/OnScreenKeyboard.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ferlo {

TFormEkranKilidi::TFormEkranKilidi(TForm1& main, QWidget* parent)
    : QDialog(parent ? parent : &main, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_main(main)
{
    setWindowTitle(QStringLiteral("Ekran Kilidi"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* title = new QLabel(QStringLiteral("Ferlo Pro"), this);
    QFont big = title->font();
    big.setPointSize(48);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    EditSifre = new QLineEdit(this);
    EditSifre->setObjectName(QStringLiteral("EditSifre"));
    EditSifre->setEchoMode(QLineEdit::Password);
    EditSifre->setMaxLength(50);
    EditSifre->setPlaceholderText(QStringLiteral("Şifreyi Giriniz"));
    EditSifre->setToolTip(QStringLiteral("Şifreyi Giriniz"));
    EditSifre->setMaximumWidth(300);
    layout->addWidget(EditSifre, 0, Qt::AlignHCenter);

    SpeedTamam = new QPushButton(QStringLiteral("Tamam"), this);
    SpeedTamam->setObjectName(QStringLiteral("SpeedTamam"));
    // Without a default button, Enter in the password box runs SpeedTamamClick once, through
    // returnPressed.
    SpeedTamam->setAutoDefault(false);
    SpeedKapat = new QPushButton(QStringLiteral("Kapat"), this);
    SpeedKapat->setObjectName(QStringLiteral("SpeedKapat"));
    SpeedKapat->setToolTip(QStringLiteral("Programı Kapat"));
    SpeedKapat->setAutoDefault(false);
    layout->addWidget(SpeedTamam, 0, Qt::AlignHCenter);
    layout->addWidget(SpeedKapat, 0, Qt::AlignHCenter);
    layout->addStretch();

    connect(SpeedTamam, &QPushButton::clicked, this, &TFormEkranKilidi::SpeedTamamClick);
    connect(EditSifre, &QLineEdit::returnPressed, this, &TFormEkranKilidi::SpeedTamamClick);
    connect(SpeedKapat, &QPushButton::clicked, this, &TFormEkranKilidi::SpeedKapatClick);

    // The on-screen keyboard: F3, or a click on the password box. It types
    // into the password box, and its Enter tries the password.
    auto* keyboardKey = new QAction(this);
    keyboardKey->setShortcut(QKeySequence(Qt::Key_F3));
    connect(keyboardKey, &QAction::triggered, this, &TFormEkranKilidi::OpenKeyboard);
    addAction(keyboardKey);
    // The dialog watches the box for mouse presses; see eventFilter.
    EditSifre->installEventFilter(this);
    AddKeyboardTarget(this, [this] { return EditSifre; }, [this] { SpeedTamamClick(); });
}

void TFormEkranKilidi::OpenKeyboard()
{
    try {
        ShowOnScreenKeyboard(m_main, this);
    } catch (const std::exception& e) {
        // A failure is reported through the main window so it does not leave the slot as an
        // exception.
        m_main.ReportError(QStringLiteral("fcsgbb4c_"), e);
    }
}

bool TFormEkranKilidi::eventFilter(QObject* watched, QEvent* event)
{
    // The press is not consumed: it still reaches the box, so the cursor lands where the user
    // clicked.
    if (watched == EditSifre && event->type() == QEvent::MouseButtonPress)
        OpenKeyboard();
    return QDialog::eventFilter(watched, event);
}

void TFormEkranKilidi::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The whole screen of the main window, above every other window: the
    // shop's data stays out of sight until the password is given.
    if (const QScreen* screen = m_main.screen())
        setGeometry(screen->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
    raise();
    activateWindow();
    EditSifre->setFocus();
}

void TFormEkranKilidi::SpeedTamamClick()
{
    try {
        // The company file or library is missing: m_closing lets the overridden reject close the
        // dialog, which returns Rejected.
        if (!m_main.RequireCompanyFileAndLibrary()) {
            m_closing = true;
            QDialog::reject();
            return;
        }
        // The typed text is trimmed, then compared exactly, case included, with the password held
        // for the current user.
        if (EditSifre->text().trimmed() == m_main.session().currentUser().KullaniciSifresi) {
            accept();
            return;
        }
        ErrorBox(QStringLiteral("Girilen Şifre Yanlış!"), this);
        // On a wrong password the text stays selected, so the next keystroke replaces it.
        EditSifre->setFocus();
        EditSifre->selectAll();
    } catch (const std::exception& e) {
        m_main.ReportError(QStringLiteral("Fekstc_"), e);
    }
}

void TFormEkranKilidi::SpeedKapatClick()
{
    // Set before TerminateNow so that the reject below is not swallowed by the override.
    m_closing = true;
    m_main.TerminateNow();
    QDialog::reject();
}

void TFormEkranKilidi::reject()
{
    // Escape and the close box arrive here. Only a close started in this class goes through.
    if (m_closing)
        QDialog::reject();
}

} // namespace ferlo
