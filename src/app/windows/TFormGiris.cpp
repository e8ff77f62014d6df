/*
 * Runs the login step before anything else is loaded. The constructor loads the settings record,
 * fills the user list from the database and, while no user exists, opens the users window, giving
 * up and ending the program after two tries. "Giriş", or Enter in the password box, checks that a
 * user and a password are given, checks the company file again, then asks CheckLogin. A matching
 * user is copied into the session as the current user, and the dialog is accepted with loggedIn()
 * true. Errors are reported through the main window.
 */
#include "app/windows/TFormGiris.h"

#include "app/windows/MainWindow.h"
#include "app/windows/TFormKullanicilar.h"
#include "session/ProgramInfo.h"
#include "session/Users.h"
#include "ui/Messages.h"
#include "ui/WindowParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ferlo {

// With no parent given, the dialog is parented to the main window.
TFormGiris::TFormGiris(TForm1& main, QWidget* parent) : QDialog(parent ? parent : &main), m_main(main)
{
    auto* layout = new QVBoxLayout(this);
    setMinimumWidth(340);
    LabelTitle = new QLabel(this);
    LabelTitle->setAlignment(Qt::AlignRight);
    layout->addWidget(LabelTitle);

    auto* form = new QFormLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Kullanıcı Adı"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setMaxLength(15);
    form->addRow(QStringLiteral("Kullanıcı :"), ComboBox1);
    form->addRow(QStringLiteral("Şifre :"), Edit1);
    layout->addLayout(form);

    BitBtn4 = PlainButton(QStringLiteral("Giriş"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    layout->addWidget(BitBtn4);

    connect(BitBtn4, &QPushButton::clicked, this, &TFormGiris::BitBtn4Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormGiris::BitBtn4Click);
    // Choosing a user moves on to the password.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        // Index 0 is the "Kullanıcı Adı" placeholder, so choosing it leaves the focus where it is.
        // The focus moves only once the box is on screen.
        if (index > 0 && Edit1->isVisible())
            Edit1->setFocus();
    });

    // This runs inside the constructor, so creating the first user, or ending the program, happens
    // before the dialog is shown.
    FormCreate();
}

void TFormGiris::FormCreate()
{
    try {
        m_main.session().LoadSettingsRecord();
        LabelTitle->setText(QString::fromUtf8(ProgramTitle));
        // No user yet: the users window is offered twice at most.
        for (int attempt = 0; !loadUsers(); ++attempt) {
            if (attempt == 2) {
                Information(QStringLiteral("Kullanıcı Oluşturulmadığı İçin Programa Giriş Yapılamıyor"), this);
                m_main.TerminateNow();
                return;
            }
            TFormKullanicilar users(m_main);
            users.showNewUserPage(false);
            // The modal run blocks until the users window closes; any user added there is found by
            // the next loadUsers.
            ExecModal(users);
        }
    } catch (const std::exception& e) {
        m_main.ReportError(QStringLiteral("tfgfc_"), e);
        // Any failure while reading the settings or the users ends the program, after the error is
        // reported and a warning is shown.
        Warning(QStringLiteral("Program Açılamıyor!"), this);
        m_main.TerminateNow();
    }
}

bool TFormGiris::loadUsers()
{
    // Cleared first so repeated calls from the retry loop do not stack entries. An empty result
    // returns before the placeholder is added, leaving the combo empty.
    ComboBox1->clear();
    const std::vector<UserRow> users = LoadUsers(*m_main.session().db());
    if (users.empty())
        return false;
    // The placeholder carries an empty QVariant. Each user carries its id, which BitBtn4Click
    // reads back with currentData().toLongLong().
    ComboBox1->addItem(QStringLiteral("Kullanıcı Adı"), QVariant());
    for (const UserRow& u : users)
        ComboBox1->addItem(u.userName, u.id);
    ComboBox1->setCurrentIndex(0);
    return true;
}

void TFormGiris::BitBtn4Click()
{
    // Covers both the placeholder (0) and an empty combo (-1).
    if (ComboBox1->currentIndex() <= 0) {
        Information(QStringLiteral("Kullanıcı Seçilmemiş"), this);
        return;
    }
    // Only the emptiness check trims; CheckLogin receives the text as typed.
    if (Edit1->text().trimmed().isEmpty()) {
        Information(QStringLiteral("Şifre Girilmemiş."), this);
        return;
    }
    if (!m_main.RequireCompanyFileAndLibrary()) {
        // Closes as rejected, so loggedIn() stays false.
        reject();
        return;
    }
    try {
        const std::optional<TCurrentUser> user =
            CheckLogin(*m_main.session().db(), ComboBox1->currentData().toLongLong(), Edit1->text());
        if (!user) {
            ErrorBox(QStringLiteral("Girilen Şifre Yanlış!"), this);
            Edit1->setFocus();
            Edit1->selectAll();
            return;
        }
        // The lock screen later compares against the password stored in this copy.
        m_main.session().currentUser() = *user;
        m_loggedIn = true;
        accept();
    } catch (const std::exception& e) {
        m_main.ReportError(QStringLiteral("6bb4c_"), e);
    }
}

} // namespace ferlo
