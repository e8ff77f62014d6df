#pragma once

#include "session/ErrorReport.h"
#include "session/SettingsIni.h"
#include "session/SettingsRecord.h"
#include "session/SqlCatalogue.h"
#include "session/Users.h"
#include "store/Money.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace ferlo {

class BackgroundReader;
class Database;

// The current and selected cash box and bank account. Current: the place
// shown on the cash-box and bank tabs (1 until the settings give the
// defaults). Selected: the place last chosen in a picker or loaded by a
// window; the voucher, payment and settlement saves post to it.
struct PlaceSelection {
    qint16 CurrentCashBoxID = 1;
    qint16 CurrentBankID = 1;
    qint64 SelectedCashBoxID = 0;
    QString SelectedCashBoxName;
    qint64 SelectedBankID = 0;
    QString SelectedBankName;
};

// What a working session knows: the program folder and its settings.ini,
// the one connection to the company file, the settings record, the
// logged-in user, the SQL catalogue, the error report, and the program-wide
// current and selected values that several windows share. Every window
// reaches them here; none of it belongs to a window.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QString programFolder, QObject* parent = nullptr);
    ~Session() override;

    const QString& programFolder() const { return m_programFolder; }
    QString companyFilePath() const;

    // --- the company file -------------------------------------------------
    Database* db() const { return m_db.get(); }
    // Opens (or re-opens) the connection on the company file; raises when
    // the file cannot be opened. Every posting committed on it is announced
    // by postingCommitted.
    void openCompanyFile();
    void closeCompanyFile();
    // Reads that may take long (a list's search): on a read-only connection
    // of their own, off the window's thread. Every posting on db() stops
    // them until it has ended. Null while no company file is open.
    BackgroundReader* reader() const { return m_reader.get(); }

    SettingsIni& ini() { return m_ini; }
    TProgramSettings& settings() { return m_settings; }
    TCurrentUser& currentUser() { return m_currentUser; }
    SqlCatalogue& catalogue() { return m_catalogue; }
    ErrorReporter& reporter() { return *m_reporter; }

    // --- the error report -------------------------------------------------
    // How the error report shows a text when its show flag is on (a message
    // box of the main window); nothing is shown until it is set.
    void setReportDisplay(std::function<void(const QString&)> show) { m_reportDisplay = std::move(show); }
    // `alreadyShown`: see ErrorReporter::ReportError.
    void ReportError(const QString& text, bool alreadyShown = false);
    // The tag of the handler followed by the error's text.
    void ReportError(const QString& tag, const std::exception& error);
    // The report's text of an error caught by the handler `tag`.
    static QString ReportText(const QString& tag, const std::exception& error);

    // Reloads the settings record; an error is reported as "1Qays_".
    void LoadSettingsRecord();

    // --- program-wide values ----------------------------------------------
    // The current account: the account list's current row (1 before the
    // list has one), kept up to date by the account list.
    qint64 CurrentAccountID = 1;
    QString CurrentAccountUnvan;
    QString CurrentAccountHesap; // "Aktif" or "Pasif"
    // The account chosen last in the picker or set by an opener for a posting.
    qint64 SelectedCariID = 0;
    QString SelectedCariUnvan;
    // The stock chosen last in the picker, and the stock list's current card.
    qint64 SelectedStockID = 0;
    QString SelectedStockName;
    Money SelectedStockSalePrice;
    qint64 CurrentStockID = 1;
    // Set when a stock card or a price changed: the till's shortcut panel
    // is built again the next time the till is shown.
    bool ShortcutPanelStale = true;
    PlaceSelection places;
    // The instalment plan in view does not add up (its instalments differ
    // from its amount, or it is over-settled): closing, locking and leaving
    // its tab are refused until it is corrected. Set and cleared by the
    // instalment tab.
    bool InstalmentPlanUnbalanced = false;
    static inline const QString UnbalancedPlanMessage =
        QStringLiteral("Bu Kaydın Tutarı İle Taksitleri Toplamı Eşit Değil!");

    // --- the machine, replaceable by tests ----------------------------------
    // Today (today's movements, the Monday re-index).
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // Starts a program detached from this one (the restart, the
    // barcode-label program); false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;

signals:
    // A posting was committed on the company file: open lists show it.
    void postingCommitted();

private:
    QString m_programFolder;
    SettingsIni m_ini;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<BackgroundReader> m_reader;
    TProgramSettings m_settings;
    TCurrentUser m_currentUser;
    SqlCatalogue m_catalogue;
    std::unique_ptr<ErrorReporter> m_reporter;
    std::function<void(const QString&)> m_reportDisplay;
};

} // namespace ferlo
