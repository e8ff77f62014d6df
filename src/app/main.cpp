#include "accounts/windows/AccountList.h"
#include "accounts/windows/MovementLists.h"
#include "app/windows/MainWindow.h"
#include "cash_bank/windows/PlaceMovementActions.h"
#include "cash_bank/windows/PlaceTabs.h"
#include "cash_bank/windows/TFormOdeme.h"
#include "platform/ProgramFolder.h"
#include "quick_sale/CampaignBundles.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "session/ProgramInfo.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/StockLists.h"
#include "store/Values.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ferlo::values::useTurkishLocale();
    QApplication::setApplicationName(QString::fromLatin1(ferlo::ApplicationTitle));

    // Qt's own buttons and dialogs in Turkish ("Tamam", "İptal").
    QTranslator qtTurkish;
    if (qtTurkish.load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTurkish);

    QString error;
    ferlo::StartOptions options;
    options.programFolder =
        ferlo::platform::programFolder(QApplication::arguments(), QApplication::applicationDirPath(), &error);
    if (options.programFolder.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    // A copy started by a restart waits for the old one to end.
    if (QApplication::arguments().contains(QStringLiteral("--wait-lock")))
        options.lockWaitMs = 10000;

    ferlo::TForm1 mainWindow(options);
    ferlo::InstallDocumentLists(mainWindow);
    ferlo::InstallAccountList(mainWindow, mainWindow.accountListLinks());
    ferlo::InstallMovementLists(mainWindow);
    ferlo::InstallCashBankTabs(mainWindow);
    ferlo::StockLists* stockLists = ferlo::InstallStockLists(mainWindow);
    // The till's bundles expand in the document window too; a saved invoice
    // is paid or collected in the payment window.
    ferlo::CampaignBundles bundles([&mainWindow]() -> ferlo::Database& { return *mainWindow.session().db(); });
    ferlo::PaymentWindows payments(mainWindow);
    const std::shared_ptr<ferlo::InvoiceListLinks> invoiceLinks =
        ferlo::InstallDocumentWindows(mainWindow, ferlo::DocumentWindowServices{&payments, &bundles});
    if (invoiceLinks)
        ferlo::LinkCashBankToInvoices(mainWindow, *invoiceLinks);
    ferlo::LinkStockListsToDocuments(mainWindow, *stockLists);
    ferlo::InstallQuickSaleTab(mainWindow);
    if (!mainWindow.FormCreate())
        return 0;
    mainWindow.show();
    return QApplication::exec();
}
