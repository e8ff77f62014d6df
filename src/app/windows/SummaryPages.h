#pragma once

#include "ui/GeneralWindow.h"

#include <QtGlobal>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QUrl;

namespace ferlo {

class Shell;
class TForm1;

// How a written file or a web page is opened: the desktop's own program
// for it (QDesktopServices::openUrl). Tests put their own in place; an empty
// opener restores the desktop's.
using DocumentOpener = std::function<bool(const QUrl&)>;
void SetDocumentOpener(DocumentOpener opener);
bool OpenDocument(const QUrl& url);

// "Cari Senelik Hareketleri": the twelve monthly debit and credit totals of
// one account's year, stepping year by year.
class YearlyMovementsPage : public GeneralWindow {
    Q_OBJECT
public:
    YearlyMovementsPage(Shell& shell, qint64 cariId, QWidget* parent = nullptr);

    // The chart year's months into the grid; a failure is reported and the
    // grid keeps what it showed.
    void FillYearlyMovements();
    // The year buttons: the next one stops at the current year.
    void nextYear();
    void previousYear();

    int ChartYear = 0;
    QLabel* YearLabel = nullptr;
    QTableWidget* Grid = nullptr;
    QPushButton* PreviousYearButton = nullptr;
    QPushButton* NextYearButton = nullptr;

private:
    void showYear(int year);

    Shell& m_shell;
    qint64 m_cariId;
};

// "HESAP ÖZETİ KAYDET": the account's HTML summary written into a chosen
// folder. The window closes (accepted) once the file is written.
class AccountSummaryPage : public GeneralWindow {
    Q_OBJECT
public:
    AccountSummaryPage(Shell& shell, qint64 cariId, QWidget* parent = nullptr);

    void chooseFolder(); // the folder button
    void save();         // "Kaydet"

    QLineEdit* FolderBox = nullptr;
    QPushButton* FolderButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QString writtenPath; // the file written by the last save

private:
    Shell& m_shell;
    qint64 m_cariId;
};

// "YEDEK AL": a backup of the company file by hand, into the folder shown.
class BackupPage : public GeneralWindow {
    Q_OBJECT
public:
    explicit BackupPage(TForm1& main);

    void chooseFolder(); // "Başka Bir Yere Yedekle"
    void backUp();       // "Yedekle"

    QLineEdit* FolderBox = nullptr;
    QPushButton* OtherFolderButton = nullptr;
    QPushButton* BackupButton = nullptr;

private:
    TForm1& m_main;
};

// "HAKKINDA": the program's title, version and web page.
class AboutPage : public GeneralWindow {
    Q_OBJECT
public:
    explicit AboutPage(TForm1& main);

    void openWebPage(); // the link

    QLabel* TitleLabel = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* LinkLabel = nullptr;
    QPushButton* OkButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1& m_main;
};

} // namespace ferlo
