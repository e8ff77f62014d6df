/*
 * Runs the first-run dialog, which holds two panels in one window and shows one at a time. "Tamam"
 * on the choice panel either switches to the restore panel or creates an empty company file and
 * then opens the users window for the first administrator. A restore takes two steps in order:
 * "Gözat" picks a file and checks it, and only a passing check enables "Yükle", which then copies
 * that file over the company file path. m_done records that the run ended through one of these
 * paths; until it is set, cancelling or closing calls the main window's TerminateNow.
 */
#include "app/windows/TFormUye.h"

#include "app/windows/MainWindow.h"
#include "app/windows/TFormKullanicilar.h"
#include "platform/FileCopy.h"
#include "store/CompanyFile.h"
#include "store/Database.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// Each button has auto-default off, so a button that takes focus does not become the one Enter
// presses in the dialog.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// With no parent given, the dialog is parented to the main window. It opens on the choice panel
// with the new-file option checked; the restore panel is built as well but stays hidden until the
// choice asks for it.
TFormUye::TFormUye(TForm1& main, QWidget* parent) : QDialog(parent ? parent : &main), m_main(main)
{
    setWindowTitle(QStringLiteral("Ferlo Pro İLK KURULUM ( SEÇİM )"));
    auto* layout = new QVBoxLayout(this);

    Panel13 = new QWidget(this);
    auto* choice = new QVBoxLayout(Panel13);
    RadioButton3 = new QRadioButton(QStringLiteral("Elimdeki Firma Dosyasını(Yedeğini) Kurmak İstiyorum"), Panel13);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton4 = new QRadioButton(QStringLiteral("Yeni Bir Firma Dosyası Oluşturmak İstiyorum"), Panel13);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    RadioButton4->setChecked(true);
    choice->addWidget(RadioButton3);
    choice->addWidget(RadioButton4);
    auto* choiceButtons = new QHBoxLayout;
    BitBtn12 = button(QStringLiteral("Tamam"), "BitBtn12", Panel13);
    BitBtn11 = button(QStringLiteral("İptal"), "BitBtn11", Panel13);
    choiceButtons->addStretch();
    choiceButtons->addWidget(BitBtn12);
    choiceButtons->addWidget(BitBtn11);
    choice->addLayout(choiceButtons);
    layout->addWidget(Panel13);

    Panel10 = new QWidget(this);
    auto* restore = new QVBoxLayout(Panel10);
    auto* restoreTitle = new QLabel(QStringLiteral("Yedek Yükle"), Panel10);
    QFont bold = restoreTitle->font();
    bold.setBold(true);
    restoreTitle->setFont(bold);
    restore->addWidget(restoreTitle);
    auto* pathRow = new QHBoxLayout;
    Edit8 = new QLineEdit(Panel10);
    Edit8->setObjectName(QStringLiteral("Edit8"));
    Edit8->setReadOnly(true);
    // Room for a path a person can read.
    Edit8->setMinimumWidth(480);
    BitBtn2 = button(QStringLiteral("Gözat"), "BitBtn2", Panel10);
    pathRow->addWidget(Edit8);
    pathRow->addWidget(BitBtn2);
    restore->addLayout(pathRow);
    auto* restoreButtons = new QHBoxLayout;
    BitBtn7 = button(QStringLiteral("Yükle"), "BitBtn7", Panel10);
    // Stays disabled until a chosen file has passed the check in BitBtn2Click.
    BitBtn7->setEnabled(false);
    BitBtn6 = button(QStringLiteral("İptal"), "BitBtn6", Panel10);
    BackButton = button(QStringLiteral("Geri"), "BackButton", Panel10);
    BackButton->setToolTip(QStringLiteral("İlk Kurulum Seçimine Dön"));
    restoreButtons->addWidget(BackButton);
    restoreButtons->addStretch();
    restoreButtons->addWidget(BitBtn7);
    restoreButtons->addWidget(BitBtn6);
    restore->addLayout(restoreButtons);
    layout->addWidget(Panel10);
    Panel10->hide();

    connect(BitBtn12, &QPushButton::clicked, this, &TFormUye::BitBtn12Click);
    connect(BitBtn11, &QPushButton::clicked, this, &TFormUye::CancelClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormUye::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormUye::BitBtn7Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormUye::CancelClick);
    connect(BackButton, &QPushButton::clicked, this, &TFormUye::BackClick);
}

// Reverses the switch in BitBtn12Click: the panel, title, size and position go back to the choice.
void TFormUye::BackClick()
{
    Panel10->hide();
    Panel13->show();
    setWindowTitle(QStringLiteral("Ferlo Pro İLK KURULUM ( SEÇİM )"));
    adjustSize();
    CentreOnParent(*this);
    RadioButton3->setFocus();
}

// m_done is set before the program is told to end, so a later call to the reject override goes
// straight to QDialog::reject.
void TFormUye::CancelClick()
{
    m_done = true;
    m_main.TerminateNow();
    QDialog::reject();
}

void TFormUye::reject()
{
    // Leaving the first run without a company file ends the program.
    if (m_done)
        QDialog::reject();
    else
        CancelClick();
}

// With the restore option this only switches panels; otherwise it creates the company file at
// once.
void TFormUye::BitBtn12Click()
{
    if (RadioButton3->isChecked()) {
        Panel13->hide();
        Panel10->show();
        setWindowTitle(QStringLiteral("YEDEK YÜKLE"));
        adjustSize();
        CentreOnParent(*this);
        BitBtn2->setFocus();
        return;
    }
    // The button stays disabled while the creation, its message boxes and the first-password
    // window run. It is enabled again whatever the outcome, so the user can retry if the dialog
    // stays open.
    BitBtn12->setEnabled(false);
    createCompanyFile();
    BitBtn12->setEnabled(true);
}

void TFormUye::BitBtn2Click()
{
    // Disabled while the file dialog is open and during the check; every path below enables it
    // again.
    BitBtn2->setEnabled(false);
    QFileDialog dialog(this, QStringLiteral("Yedek Dosyasını Bul"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog, in Turkish with the program's locale (dates
    // "dd.MM.yyyy"); a desktop's native one would follow the machine.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale());
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Konum:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dosya Adı:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dosya Türü:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Aç"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("İptal"));
    // The type and date columns come from the machine in its own language:
    // the name and the size are what a backup is chosen by.
    if (auto* view = dialog.findChild<QTreeView*>()) {
        // In Qt's file list, column 2 is the type and column 3 the date, which leaves the name (0)
        // and the size (1).
        view->hideColumn(2);
        view->hideColumn(3);
    }
    dialog.setNameFilters({QStringLiteral("Firma Yedeği (*.pmdyedek)"), QStringLiteral("*.pmd (*.pmd)")});
    // Cancelling, or accepting with nothing selected, leaves the earlier path and the state of
    // "Yükle" as they were.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        BitBtn2->setEnabled(true);
        return;
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    Edit8->setText(chosen);
    try {
        // Proven readable with the key, with its settings row and accounts,
        // before it can be copied over the company file.
        m_main.closeCompanyFile();
        CheckCompanyFile(chosen);
        BitBtn2->setEnabled(true);
        BitBtn7->setEnabled(true);
    } catch (const std::exception&) {
        // A file that fails the check is forgotten. The path is cleared and "Yükle" disabled, so
        // an earlier good choice cannot be loaded either.
        Edit8->clear();
        BitBtn2->setEnabled(true);
        BitBtn7->setEnabled(false);
        ErrorBox(QStringLiteral("7bb2c Hata! Yüklemeye Çalışılan Yedek Dosyası Değil !"), this);
        m_main.ReportError(QStringLiteral("7bb2c"));
    }
}

void TFormUye::BitBtn7Click()
{
    BitBtn7->setEnabled(false);
    // Only emptiness is checked here; the file's content was checked when it was chosen.
    if (Edit8->text().trimmed().isEmpty()) {
        Warning(QStringLiteral("Yüklenecek Dosya Yok!"), this);
        BitBtn7->setEnabled(true);
        return;
    }
    try {
        m_main.closeCompanyFile();
        // The Data folder is made first, as createCompanyFile also does, before the file is
        // copied.
        QDir().mkpath(QDir(m_main.programFolder()).filePath(QStringLiteral("Data")));
        if (platform::copyFileReplacing(Edit8->text().trimmed(), m_main.session().companyFilePath())) {
            Information(QStringLiteral("Yedek Yükleme Başarılı"), this);
            m_done = true;
            accept();
        } else {
            Warning(QStringLiteral("Yedek Yüklenemedi ! "), this);
            BitBtn7->setEnabled(true);
        }
    } catch (const std::exception& e) {
        BitBtn7->setEnabled(true);
        Warning(QStringLiteral("bb7c-Balantı Yapılamadı!"), this);
        m_main.ReportError(QStringLiteral("7bb7c_"), e);
    }
}

void TFormUye::createCompanyFile()
{
    const QString path = m_main.session().companyFilePath();
    try {
        QDir().mkpath(QDir(m_main.programFolder()).filePath(QStringLiteral("Data")));
        m_main.closeCompanyFile();
        // An existing file is never overwritten here. The user is told, and the dialog stays open
        // without m_done.
        if (QFile::exists(path)) {
            Information(QStringLiteral("Kayıtlı Firma Dosyası Zaten Mevcut."), this);
            return;
        }
        // The new file is closed straight after creation and then opened again through the main
        // window.
        CreateCompanyFile(path)->close();
        m_main.openCompanyFile();
    } catch (const std::exception& e) {
        // A failed creation has already removed its half-made file.
        m_main.ReportError(QStringLiteral("7yvto_"), e);
        m_main.closeCompanyFile();
        Warning(QStringLiteral("Bağlantı Yapılamıyor.Sonra Tekrar Deneyiniz."), this);
        return;
    }
    m_main.ReportError(QStringLiteral("ykypdi"));
    Information(QStringLiteral("Firma Oluşturma Başarılı."), this);
    // The first administrator is created before the dialog closes, and the dialog accepts however
    // that window was closed.
    CreateFirstPassword();
    m_done = true;
    accept();
}

void TFormUye::CreateFirstPassword()
{
    TFormKullanicilar users(m_main);
    users.showNewUserPage(true);
    ExecModal(users);
}

} // namespace ferlo
