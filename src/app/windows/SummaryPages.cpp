/*
 * Builds four modal pages opened from the main window and the account list: an account's yearly
 * debit and credit by month, saving an account's HTML summary to a chosen folder, taking a
 * database backup, and the about box. Each Open function builds its page on the stack, runs it,
 * and reports any exception under its own tag. Files and web pages are opened through
 * OpenDocument. OpenDocument uses the opener set by SetDocumentOpener, or the desktop's default
 * handler when none is set. The summary page stores the written path in writtenPath and accepts
 * itself, and its Open function reads that path after run returns.
 */
#include "app/windows/SummaryPages.h"

#include "accounts/AccountSummary.h"
#include "accounts/windows/AccountList.h"
#include "app/windows/MainWindow.h"
#include "app/windows/ShellPages.h"
#include "session/ProgramAddresses.h"
#include "session/ProgramInfo.h"
#include "session/Session.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

namespace ferlo {

namespace {

// A function-local static, so the opener exists on first use whatever the order of static
// initialisation; it stays empty until SetDocumentOpener stores one.
DocumentOpener& documentOpener()
{
    static DocumentOpener opener;
    return opener;
}

// Qt's own folder dialog in the program's language, shown through the one
// modal place; the chosen folder, or nothing when cancelled.
std::optional<QString> askFolder(QWidget* parent, const QString& title, const QString& start)
{
    QFileDialog dialog(parent, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The label texts set below only take effect on Qt's own dialog, so the native one is turned
    // off.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale());
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Konum:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Klasör:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Seç"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("İptal"));
    // An accepted dialog with no selection is treated like a cancel; otherwise the first selection
    // is returned with the platform's separators.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

// A read-only folder box whose hint is the folder it shows.
QLineEdit* folderBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setMinimumWidth(360);
    // The tooltip tracks every text change, so a path too long for the box can be read by
    // hovering; the connection's context is the box itself, so it ends with the box.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) { box->setToolTip(text); });
    return box;
}

// Runs `action` with `buttons` disabled; they are enabled again afterwards,
// whatever happens.
template <class Action>
void withButtonsDisabled(std::initializer_list<QPushButton*> buttons, Action action)
{
    for (QPushButton* b : buttons)
        b->setEnabled(false);
    // The guard re-enables the buttons in its destructor, which also runs during stack unwinding,
    // so an exception thrown by `action` cannot leave them disabled.
    struct Enable {
        std::initializer_list<QPushButton*> buttons;
        ~Enable()
        {
            for (QPushButton* b : buttons)
                b->setEnabled(true);
        }
    } enable{buttons};
    action();
}

} // namespace

void SetDocumentOpener(DocumentOpener opener)
{
    // Replaces any earlier opener; storing an empty one makes OpenDocument fall back to the
    // desktop handler again.
    documentOpener() = std::move(opener);
}

bool OpenDocument(const QUrl& url)
{
    // The installed opener's result is returned as is; without one, QDesktopServices decides and
    // reports success.
    if (documentOpener())
        return documentOpener()(url);
    return QDesktopServices::openUrl(url);
}

// --- yearly movements --------------------------------------------------------

YearlyMovementsPage::YearlyMovementsPage(Shell& shell, qint64 cariId, QWidget* parent)
    : GeneralWindow(QStringLiteral("Cari Senelik Hareketleri"), &shell.session().ini(), parent), m_shell(shell),
      m_cariId(cariId)
{
    // The client area is 550 × 540.
    page()->setFixedSize(550 - 2 * DefaultMargin, 540 - 2 * DefaultMargin);
    auto* layout = new QVBoxLayout(page());
    auto* bar = new QHBoxLayout;
    PreviousYearButton = new QPushButton(QStringLiteral("<< Önceki Yıl"), page());
    NextYearButton = new QPushButton(QStringLiteral("Sonraki Yıl >>"), page());
    YearLabel = new QLabel(page());
    YearLabel->setAlignment(Qt::AlignCenter);
    QFont big = YearLabel->font();
    big.setPointSize(14);
    big.setBold(true);
    YearLabel->setFont(big);
    bar->addWidget(PreviousYearButton);
    bar->addWidget(YearLabel, 1);
    bar->addWidget(NextYearButton);
    layout->addLayout(bar);

    // Twelve rows, one per month, and three columns: month, debit, credit.
    Grid = new QTableWidget(12, 3, page());
    Grid->setHorizontalHeaderLabels({QStringLiteral("AY"), QStringLiteral("BORCU"), QStringLiteral("ALACAĞI")});
    Grid->setColumnWidth(0, 120);
    Grid->setColumnWidth(1, 190);
    Grid->setColumnWidth(2, 190);
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    const SettingsIni& ini = shell.session().ini();
    // Both settings have defaults, so the grid is still coloured when settings.ini lacks the GRS
    // section.
    if (ini.ReadSettingBool(QStringLiteral("GRS"), QStringLiteral("R"), true)) {
        QPalette palette = Grid->palette();
        palette.setColor(QPalette::Base,
                         fromWindowsColor(ini.ReadSettingInt(QStringLiteral("GRS"), QStringLiteral("RR"), 16777215)));
        Grid->setPalette(palette);
    }
    layout->addWidget(Grid, 1);

    connect(NextYearButton, &QPushButton::clicked, this, &YearlyMovementsPage::nextYear);
    connect(PreviousYearButton, &QPushButton::clicked, this, &YearlyMovementsPage::previousYear);

    // The first year shown is the session's today, not the system clock.
    ChartYear = shell.session().today().year();
    YearLabel->setText(QString::number(ChartYear));
    FillYearlyMovements();
}

void YearlyMovementsPage::FillYearlyMovements()
{
    try {
        // Row numbers follow the order of the returned vector, so the vector's first entry fills
        // the top row.
        const std::vector<MonthMovement> months = ferlo::FillYearlyMovements(*m_shell.session().db(), m_cariId, ChartYear);
        const QString currency = m_shell.session().settings().ParaBirimi;
        for (int row = 0; row < int(months.size()); ++row) {
            const MonthMovement& m = months[size_t(row)];
            auto* month = new QTableWidgetItem(m.Tarih.toString(QStringLiteral("dd.MM.yyyy")));
            auto* borc = new QTableWidgetItem(m.Borc.toDisplay(currency));
            auto* alacak = new QTableWidgetItem(m.Alacak.toDisplay(currency));
            borc->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            alacak->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only amounts above zero are coloured; zero and negative amounts keep the default
            // text colour.
            if (m.Borc > Money())
                borc->setForeground(Qt::red);
            if (m.Alacak > Money())
                alacak->setForeground(Qt::darkGreen);
            Grid->setItem(row, 0, month);
            Grid->setItem(row, 1, borc);
            Grid->setItem(row, 2, alacak);
        }
    } catch (const std::exception& e) {
        // On failure the error is reported and the rows set before the throw stay as they are.
        m_shell.ReportError(QStringLiteral("1dgc_"), e);
    }
}

void YearlyMovementsPage::showYear(int year)
{
    // The grid is hidden while it is refilled; clearContents drops the items but keeps the headers
    // and the twelve rows.
    Grid->hide();
    ChartYear = year;
    YearLabel->setText(QString::number(ChartYear));
    Grid->clearContents();
    FillYearlyMovements();
    Grid->show();
}

void YearlyMovementsPage::nextYear()
{
    // NextChartYear weighs the shown year against today's year; when it returns the shown year
    // unchanged, nothing is reloaded.
    const int next = NextChartYear(ChartYear, m_shell.session().today().year());
    if (next != ChartYear)
        showYear(next);
}

void YearlyMovementsPage::previousYear()
{
    // Going back has no lower bound here; each press loads the year before.
    showYear(ChartYear - 1);
}

void OpenYearlyMovements(Shell& shell, qint64 cariId)
{
    // A non-positive account ID, or a user without print permission, returns silently without a
    // window.
    if (cariId <= 0 || !MayPrint(shell.session().currentUser()))
        return;
    try {
        YearlyMovementsPage window(shell, cariId, shell.mainWidget());
        window.run();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tb117c_"), e);
    }
}

// --- the account's HTML summary ------------------------------------------------

AccountSummaryPage::AccountSummaryPage(Shell& shell, qint64 cariId, QWidget* parent)
    : GeneralWindow(QStringLiteral("HESAP ÖZETİ KAYDET"), &shell.session().ini(), parent), m_shell(shell),
      m_cariId(cariId)
{
    auto* layout = new QGridLayout(page());
    FolderBox = folderBox(page());
    // Read-only, so the folder can only come from the dialog.
    FolderBox->setReadOnly(true);
    FolderButton = new QPushButton(QStringLiteral("..."), page());
    FolderButton->setToolTip(QStringLiteral("Hesap Özetinin Kaydedileceği Yeri Seçiniz"));
    SaveButton = new QPushButton(QStringLiteral("Kaydet"), page());
    layout->addWidget(new QLabel(QStringLiteral("Kayıt Yeri :"), page()), 0, 0);
    layout->addWidget(FolderBox, 0, 1);
    layout->addWidget(FolderButton, 0, 2);
    layout->addWidget(SaveButton, 1, 1, 1, 2, Qt::AlignRight);
    connect(FolderButton, &QPushButton::clicked, this, &AccountSummaryPage::chooseFolder);
    connect(SaveButton, &QPushButton::clicked, this, &AccountSummaryPage::save);
}

void AccountSummaryPage::chooseFolder()
{
    // Save is disabled too, so it cannot be pressed while the dialog is open; the dialog starts at
    // the box's current text, and a cancel leaves the text unchanged.
    withButtonsDisabled({FolderButton, SaveButton}, [this] {
        if (const auto folder =
                askFolder(this, QStringLiteral("Hesap Özetinin Kaydedileceği Yeri Seçiniz"), FolderBox->text()))
            FolderBox->setText(*folder);
    });
}

void AccountSummaryPage::save()
{
    // An empty or blank folder shows a notice and opens the folder dialog; saving is not retried
    // after a folder is chosen.
    const QString folder = FolderBox->text().trimmed();
    if (folder.isEmpty()) {
        Information(QStringLiteral("Öncelikle Kayıt Yapılacak Yeri Seçmelisiniz."), this);
        FolderButton->click();
        return;
    }
    // Set only after the file is written, and tested after the lambda, so accept runs once the
    // button has been re-enabled.
    bool written = false;
    withButtonsDisabled({SaveButton}, [&] {
        QString html;
        try {
            html = BuildAccountSummaryHtml(*m_shell.session().db(), m_cariId,
                                           m_shell.session().settings().ParaBirimi, m_shell.session().today());
        } catch (const std::exception& e) {
            // A failed build is reported, and the return leaves the lambda before any file is
            // written.
            m_shell.ReportFailure(QStringLiteral("5ho__"), e, this);
            return;
        }
        try {
            // The path that is returned is kept for OpenAccountSummaryPage, which offers to open
            // it after the page closes.
            writtenPath = WriteAccountSummaryFile(folder, html);
            written = true;
        } catch (const std::exception& e) {
            m_shell.ReportFailure(QStringLiteral("5ss__"), e, this);
        }
    });
    if (written)
        accept();
}

void OpenAccountSummaryPage(Shell& shell, qint64 cariId)
{
    try {
        AccountSummaryPage window(shell, cariId, shell.mainWidget());
        // Any result other than Accepted, such as closing the window, ends here without the
        // question.
        if (window.run() != QDialog::Accepted)
            return;
        if (Confirm(QStringLiteral("Kayıt Başarılı. Kayıt ( HesapOzeti.html ) Açılsın Mı?"), shell.mainWidget()))
            OpenDocument(QUrl::fromLocalFile(window.writtenPath));
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("5bb28c_"), e);
    }
}

// --- backup ------------------------------------------------------------------

BackupPage::BackupPage(TForm1& main)
    : GeneralWindow(QStringLiteral("YEDEK AL"), &main.session().ini(), &main), m_main(main)
{
    auto* layout = new QGridLayout(page());
    FolderBox = folderBox(page());
    // Starts at the Yedek folder under the program folder; the folder is not created here.
    FolderBox->setText(QDir::toNativeSeparators(QDir(main.programFolder()).filePath(QStringLiteral("Yedek"))));
    OtherFolderButton = new QPushButton(QStringLiteral("Başka Bir Yere Yedekle"), page());
    BackupButton = new QPushButton(QStringLiteral("Yedekle"), page());
    layout->addWidget(new QLabel(QStringLiteral("Yedeklenecek Yer :"), page()), 0, 0);
    layout->addWidget(FolderBox, 0, 1, 1, 2);
    layout->addWidget(OtherFolderButton, 1, 1);
    layout->addWidget(BackupButton, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Düzenli olarak her gün yedek almayı unutmayınız."), page()), 2, 0,
                      1, 3);
    layout->addWidget(
        new QLabel(QStringLiteral("Kayıtların yazıcıdan çıktı alınarak saklanması da bir yedekleme türüdür."), page()),
        3, 0, 1, 3);
    connect(OtherFolderButton, &QPushButton::clicked, this, &BackupPage::chooseFolder);
    connect(BackupButton, &QPushButton::clicked, this, &BackupPage::backUp);
}

void BackupPage::chooseFolder()
{
    withButtonsDisabled({OtherFolderButton}, [this] {
        try {
            // The dialog always starts at the default Yedek folder, not at the folder the box now
            // shows.
            const QString start = QDir(m_main.programFolder()).filePath(QStringLiteral("Yedek"));
            if (const auto folder = askFolder(this, QStringLiteral("Yedeklenecek Yer"), start))
                FolderBox->setText(*folder);
        } catch (const std::exception& e) {
            m_main.ReportError(QStringLiteral("5bb1c"), e);
        }
    });
}

// The button stays disabled for the whole backup, so a second press cannot start another; the
// trimmed text is passed on without an emptiness check here.
void BackupPage::backUp()
{
    // BackupDatabase tells the person how it went and reports its failures.
    withButtonsDisabled({BackupButton}, [this] { m_main.BackupDatabase(FolderBox->text().trimmed()); });
}

void OpenBackupPage(TForm1& main)
{
    try {
        BackupPage window(main);
        window.run();
    } catch (const std::exception& e) {
        main.ReportError(QStringLiteral("1bb16c"), e);
    }
}

// --- about ---------------------------------------------------------------------

AboutPage::AboutPage(TForm1& main)
    : GeneralWindow(QStringLiteral("HAKKINDA"), &main.session().ini(), &main), m_main(main)
{
    auto* layout = new QVBoxLayout(page());
    // The web address is a plain label that the event filter below turns into a link.
    TitleLabel = new QLabel(QString::fromUtf8(ProgramTitle), page());
    TitleLabel->setAlignment(Qt::AlignHCenter);
    QFont big = TitleLabel->font();
    big.setPointSize(16);
    big.setBold(true);
    TitleLabel->setFont(big);
    VersionLabel = new QLabel(QStringLiteral("Program Sürümü: ") + QString::fromUtf8(ProgramVersion), page());
    LinkLabel = new QLabel(QString::fromLatin1(ProgramWebAddress), page());
    LinkLabel->setCursor(Qt::PointingHandCursor);
    QFont small = LinkLabel->font();
    small.setPointSize(8);
    LinkLabel->setFont(small);
    // The page filters the label's events, so its eventFilter sees the pointer entering and
    // leaving and the button releases.
    LinkLabel->installEventFilter(this);
    OkButton = new QPushButton(QStringLiteral("Tamam"), page());
    layout->addWidget(TitleLabel);
    layout->addWidget(VersionLabel);
    layout->addWidget(LinkLabel);
    layout->addWidget(OkButton, 0, Qt::AlignRight);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutPage::openWebPage()
{
    // The web page opens only when the connection check passes; otherwise nothing happens here.
    if (m_main.CheckInternetConnection(true))
        OpenDocument(QUrl(QString::fromLatin1(ProgramWebAddress)));
}

bool AboutPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LinkLabel) {
        // Pointed at: larger and blue; left: back to small and black.
        const QEvent::Type type = event->type();
        if (type == QEvent::Enter || type == QEvent::Leave) {
            const bool over = type == QEvent::Enter;
            QFont font = LinkLabel->font();
            font.setPointSize(over ? 9 : 8);
            LinkLabel->setFont(font);
            LinkLabel->setStyleSheet(over ? QStringLiteral("color: blue;") : QStringLiteral("color: black;"));
        } else if (type == QEvent::MouseButtonRelease) {
            openWebPage();
            return true;
        }
    }
    // Every other event, and every event of other objects, goes on to the base class.
    return GeneralWindow::eventFilter(watched, event);
}

void OpenAboutPage(TForm1& main)
{
    try {
        AboutPage window(main);
        window.run(8);
    } catch (const std::exception& e) {
        main.ReportError(QStringLiteral("1mi21c"), e);
    }
}

} // namespace ferlo
