/*
 * Builds and starts the program. It sets up the Qt application with the Turkish locale and Qt's
 * Turkish translation, finds the program folder, then creates the main window and installs each
 * subsystem's windows on it in a fixed order. The two helpers fill link tables of function
 * objects, so the account statement, payment, cash and bank and invoice windows can open each
 * other's windows. Those lambdas capture the shell, the payment windows and the bundles by
 * reference, so all of them must live on main's stack until the event loop returns.
 */
#include "accounts/windows/AccountList.h"
#include "accounts/windows/MovementLists.h"
#include "accounts/windows/StatementChanges.h"
#include "accounts/windows/StatementList.h"
#include "accounts/windows/StatementOperations.h"
#include "app/windows/MainWindow.h"
#include "app/windows/ShellPages.h"
#include "cash_bank/windows/AccountReceiptsAdapter.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cash_bank/windows/PlaceMovementActions.h"
#include "cash_bank/windows/PlaceTabs.h"
#include "cash_bank/windows/TFormOdeme.h"
#include "cheques_instalments/windows/ChequeOperations.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "platform/ProgramFolder.h"
#include "quick_sale/CampaignBundles.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/TillWindows.h"
#include "session/ProgramInfo.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/StockLists.h"
#include "store/Values.h"

#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace {

// Where the account statement leads into the other subsystems' windows.
void LinkAccountStatement(ferlo::Shell& shell)
{
    using namespace ferlo;
    // `links` is one shared table; each assignment below replaces whatever handler that slot held
    // before.
    StatementLinks& links = AccountStatementLinks();
    links.goToInvoice = [&shell](qint64 kod) { GoToInvoice(shell, kod); };
    // The three optional codes pass through unchanged, and the handler's result goes back to the
    // statement.
    links.goToCashMovement = [&shell](std::optional<qint64> kod, std::optional<qint64> fistKod,
                                      std::optional<qint64> cekSenKod) {
        return GoToCashMovement(shell, kod, fistKod, cekSenKod);
    };
    links.goToBankMovement = [&shell](std::optional<qint64> kod, std::optional<qint64> fistKod,
                                      std::optional<qint64> cekSenKod) {
        return GoToBankMovement(shell, kod, fistKod, cekSenKod);
    };
    links.changeCashMovement = [&shell](qint64 kod) { ChangePlaceMovementByCode(shell, Ledger::Cash, kod); };
    links.deleteCashMovement = [&shell](qint64 kod) { DeletePlaceMovementByCode(shell, Ledger::Cash, kod); };
    links.changeBankMovement = [&shell](qint64 kod) { ChangePlaceMovementByCode(shell, Ledger::Bank, kod); };
    links.deleteBankMovement = [&shell](qint64 kod) { DeletePlaceMovementByCode(shell, Ledger::Bank, kod); };
    links.deleteCashPayment = [&shell](qint64 fistKod) { DeleteDocumentPayment(shell, Ledger::Cash, fistKod); };
    links.deleteBankPayment = [&shell](qint64 fistKod) { DeleteDocumentPayment(shell, Ledger::Bank, fistKod); };
    links.goToSplitPayment = [&shell](qint64 fistKod) { GoToSplitPayment(shell, fistKod); };
    // Unlike the others, this handler captures nothing and works on the shell it is handed at call
    // time; `collection` picks the collection receipt, otherwise the payment receipt.
    links.printReceipt = [](Shell& on, qint64 cariId, Money amount, bool collection) {
        if (collection)
            PrintCollectionReceipt(on, cariId, amount);
        else
            PrintPaymentReceipt(on, cariId, amount);
    };
    links.openAccountSummary = [&shell](qint64 cariId) { OpenAccountSummaryPage(shell, cariId); };
    // "İlgili Dekonta Git" of the movement and due lists: the row in its
    // account's statement.
    StatementGoToMovement() = [&shell](qint64 dataId, qint64 cariId, const QString& unvan) {
        GoToMovement(shell, dataId, cariId, unvan);
    };
    // The bank and cash items open the new-entry items of those tabs.
    links.openPlaceVoucher = [&shell](PlaceVoucherItem item) {
        struct Target {
            Ledger ledger;
            SlipOperation operation;
        };
        // Indexed by the PlaceVoucherItem value, so this order must follow the enum's order:
        // values 0 to 3 are bank entries and 4 and 5 cash entries (item 4 gives Cash with
        // GelenHavaleEft).
        static const Target targets[] = {{Ledger::Bank, SlipOperation::GelenHavaleEft},
                                         {Ledger::Bank, SlipOperation::GonderilenHavaleEft},
                                         {Ledger::Bank, SlipOperation::KKartiIleTahsilat},
                                         {Ledger::Bank, SlipOperation::KKartiIleOdeme},
                                         {Ledger::Cash, SlipOperation::GelenHavaleEft},
                                         {Ledger::Cash, SlipOperation::GonderilenHavaleEft}};
        // Without cash and bank tabs, the item does nothing.
        PlaceTabs* tabs = CashBankTabs(shell);
        if (!tabs)
            return;
        const Target& target = targets[std::size_t(item)];
        QAction* entry = tabs->tab(target.ledger).newEntry.at(target.operation);
        // A disabled entry is not triggered, so the item then does nothing.
        if (entry->isEnabled())
            entry->trigger();
    };
}

// Where the payment window, the cash and bank lists and the invoice list
// lead into the instalment windows.
void LinkInstalments(ferlo::Shell& shell, ferlo::PaymentWindows& payments, ferlo::InvoiceListLinks* invoiceLinks)
{
    using namespace ferlo;
    payments.instalmentPlan = [&shell](const DocumentPaymentRequest& request, const QString& side) {
        InstalmentPlanOpening opening;
        // Only the exact text "Alacak" gives the Alacak side; any other text, including an empty
        // one, gives Borc.
        opening.side = side == QLatin1String("Alacak") ? PlanSide::Alacak : PlanSide::Borc;
        opening.cariId = request.cariId;
        opening.invoiceKod = request.code;
        opening.invoiceAmount = request.amount;
        return OpenInstalmentPlan(shell, opening);
    };
    // A cash or bank row of a settlement names its settlement code.
    CashBankPaperLinks().goToInstalment = [&shell](qint64 taksitlerKod) {
        // Here only the settlement code is known: no invoice code and account 0.
        GoToInstalment(shell, std::nullopt, taksitlerKod, 0);
    };
    // When the document windows installed no invoice links, the invoice list gets no instalment
    // target.
    if (invoiceLinks)
        invoiceLinks->goToPayment[std::size_t(InvoicePaymentKind::Instalments)] = [&shell](qint64 kod, qint64 cariId) {
            GoToInstalment(shell, kod, std::nullopt, cariId);
        };
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ferlo::values::useTurkishLocale();
    QApplication::setApplicationName(QString::fromLatin1(ferlo::ApplicationTitle));

    // Qt's own buttons and dialogs in Turkish ("Tamam", "İptal").
    QTranslator qtTurkish;
    // A missing translation file is not an error; Qt's texts then stay untranslated and startup
    // goes on.
    if (qtTurkish.load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTurkish);

    QString error;
    ferlo::StartOptions options;
    // An empty folder means failure, and `error` then holds the reason.
    options.programFolder =
        ferlo::platform::programFolder(QApplication::arguments(), QApplication::applicationDirPath(), &error);
    if (options.programFolder.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        // Exit code 2 tells a missing program folder apart from a normal end.
        return 2;
    }

    // A copy started by a restart waits for the old one to end.
    if (QApplication::arguments().contains(QStringLiteral("--wait-lock")))
        options.lockWaitMs = 10000;

    ferlo::TForm1 mainWindow(options);
    ferlo::InstallDocumentLists(mainWindow);
    ferlo::InstallAccountList(mainWindow, mainWindow.accountListLinks());
    ferlo::InstallAccountStatement(mainWindow);
    LinkAccountStatement(mainWindow);
    ferlo::InstallMovementLists(mainWindow);
    ferlo::InstallInstalmentTab(mainWindow);
    ferlo::InstallInstalmentMovements(mainWindow);
    ferlo::InstallCashBankTabs(mainWindow);
    ferlo::InstallChequeCardItems(mainWindow);
    // Before the invoice links: they take the cheque links it fills.
    ferlo::InstallChequeTab(mainWindow);
    // Follows the cheque tab, whose links it works with.
    ferlo::LinkChequeSettlement(mainWindow);
    // Takes the address of the account receipts, which must outlive the program's windows.
    ferlo::SetVoucherReceipts(&ferlo::AccountVoucherReceipts());
    // The returned lists are used later by the document and campaign links, so they are installed
    // first.
    ferlo::StockLists* stockLists = ferlo::InstallStockLists(mainWindow);
    // The till's bundles expand in the document window too; a saved invoice
    // is paid or collected in the payment window.
    ferlo::CampaignBundles bundles([&mainWindow]() -> ferlo::Database& { return *mainWindow.session().db(); });
    ferlo::PaymentWindows payments(mainWindow);
    // May be null; both uses below check it first.
    const std::shared_ptr<ferlo::InvoiceListLinks> invoiceLinks =
        ferlo::InstallDocumentWindows(mainWindow, ferlo::DocumentWindowServices{&payments, &bundles});
    if (invoiceLinks)
        ferlo::LinkCashBankToInvoices(mainWindow, *invoiceLinks);
    LinkInstalments(mainWindow, payments, invoiceLinks.get());
    ferlo::LinkStockListsToDocuments(mainWindow, *stockLists);
    // The till is needed by the customer window, the type-ahead picker and the shortcut editors
    // that follow.
    ferlo::QuickSaleTab* till = ferlo::InstallQuickSaleTab(mainWindow);
    ferlo::InstallCustomerWindow(mainWindow, *till);
    ferlo::InstallTypeAheadPicker(mainWindow, *till);
    ferlo::InstallShortcutEditors(mainWindow, *till);
    ferlo::InstallCampaignWindow(mainWindow, *stockLists);
    // When FormCreate fails, the program ends with 0 without showing the window.
    if (!mainWindow.FormCreate())
        return 0;
    mainWindow.show();
    // The window, translator, bundles and payment windows stay alive until this returns, which the
    // by-reference captures above rely on.
    return QApplication::exec();
}
