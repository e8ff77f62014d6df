#include "stock_docs/windows/DocumentOpeners.h"

#include "accounts/windows/AccountList.h"
#include "session/Session.h"
#include "stock_docs/DocumentListActions.h"
#include "stock_docs/windows/StockLists.h"
#include "stock_docs/windows/TFormMustahsil.h"
#include "stock_docs/windows/TFormStokSayimFisi.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <map>
#include <vector>

namespace ferlo {

namespace {

Database& companyFile(Shell& shell)
{
    return *shell.session().db();
}

// The user's right over the documents of a table.
const QString& rightOf(Shell& shell, DocumentTable table)
{
    const TCurrentUser& user = shell.session().currentUser();
    switch (table) {
    case DocumentTable::Fatura:
        return user.Fatura;
    case DocumentTable::Irsaliye:
        return user.Irsaliye;
    case DocumentTable::Siparis:
        return user.Siparis;
    case DocumentTable::Teklif:
        break;
    }
    return user.Teklif;
}

// The word of a window caption that names the document: "Faturası" for a
// new one, "Faturasını" for one opened.
QString captionWord(DocumentTable table, bool opened)
{
    switch (table) {
    case DocumentTable::Fatura:
        return opened ? QStringLiteral("Faturasını") : QStringLiteral("Faturası");
    case DocumentTable::Irsaliye:
        return opened ? QStringLiteral("İrsaliyesini") : QStringLiteral("İrsaliyesi");
    default:
        return QString();
    }
}

// The window a stored document opens in, by its kind name.
// The delete action's checks by the current row's status. True when the
// document window is to open for the delete; a converted order or
// quotation is deleted here at once.
bool deleteChecked(Shell& shell, DocumentTable table, const ListTab& list)
{
    const int row = list.currentRow();
    if (row < 0)
        return false;
    const ListModel& m = *list.model();
    const QString status = m.value(row, "Durum").toString();
    const qint64 kod = m.value(row, "Kod").toLongLong();
    QWidget* parent = shell.mainWidget();
    Database& db = companyFile(shell);
    switch (table) {
    case DocumentTable::Fatura:
        if (status == StatusInstalments) {
            Information(DocumentDeleteText::Instalments, parent);
            return false;
        }
        return WarningOkCancel(InvoiceLinksQuestion(db, kod), parent);
    case DocumentTable::Irsaliye:
        if (status == StatusInvoiced) {
            ShowMessage(MessageKind::Information, DocumentDeleteText::InvoicedDispatchNote, parent, true);
            return false;
        }
        return true;
    case DocumentTable::Siparis:
    case DocumentTable::Teklif:
        break;
    }
    if (status == StatusWaiting)
        return true; // the window deletes it and reopens its source
    if (WarningOkCancel(DocumentDeleteText::Converted, parent)) {
        const qint64 id = m.idAt(row), cariId = m.value(row, "CariID").toLongLong();
        runPosting(db, [&] { DeleteConvertedDocument(db, table, kod, id, cariId, shell.session().today()); });
        shell.RefreshViews();
    }
    return false;
}

DocumentWindowKind windowOfKindName(const QString& tur)
{
    if (tur == DocumentKindName(StockCountKind))
        return DocumentWindowKind::Count;
    for (const char* producer : {"Müstahsil Makbuzu", "Müstahsil", "Müstahsil İade Makbuzu", "Müstahsil İade"})
        if (tur == QString::fromUtf8(producer))
            return DocumentWindowKind::Producer;
    return DocumentWindowKind::Document;
}


Shell::MainTab mainTabOf(DocumentTable table)
{
    switch (table) {
    case DocumentTable::Fatura:
        return Shell::TabFatura;
    case DocumentTable::Irsaliye:
        return Shell::TabIrsaliye;
    case DocumentTable::Siparis:
        return Shell::TabSiparis;
    case DocumentTable::Teklif:
        break;
    }
    return Shell::TabTeklif;
}

// The status of the list's current row; nothing for an empty list.
std::optional<QString> currentStatus(const ListTab& list)
{
    const int row = list.currentRow();
    if (row < 0)
        return std::nullopt;
    return list.model()->value(row, "Durum").toString();
}

qint64 currentValue(const ListTab& list, const char* field)
{
    return list.model()->value(list.currentRow(), field).toLongLong();
}

const QString StatusShipped = QStringLiteral("Sevk");
const QString StatusOrdered = QStringLiteral("Siparişte");

// The dispatch note's "Faturaya Aktar": a waiting note into an invoice of
// its own kind (a producer's note into a producer receipt); an invoiced
// one offers to go to its invoice. A stock voucher ("-") has no invoice.
void convertDispatchNote(Shell& shell, const DocumentWindowServices& services, const ListTab& list)
{
    const std::optional<QString> status = currentStatus(list);
    if (!status || *status == QLatin1String("-"))
        return;
    const qint64 kod = currentValue(list, "Kod");
    QWidget* parent = shell.mainWidget();
    if (*status != StatusWaiting) {
        Information(QStringLiteral("Kayıt Faturaya Aktarılmış."), parent);
        if (Confirm(QStringLiteral("Fatura Kaydına Gidilsin Mi?"), parent))
            GoToInvoice(shell, kod);
        return;
    }
    const int kind = int(currentValue(list, "FistID"));
    if (kind == 20 || kind == 24) {
        if (services.convertProducerDispatchNote)
            services.convertProducerDispatchNote();
        else
            ConvertProducerDispatchToReceipt(shell, services);
        return;
    }
    ConvertDocument(shell, services, DocumentTable::Irsaliye, kind);
}

// "Aktarılan Kayıta Git": the document a converted one became, by the
// common code.
void goToConverted(Shell& shell, DocumentTable table, const ListTab& list)
{
    const std::optional<QString> status = currentStatus(list);
    if (!status)
        return;
    const qint64 kod = currentValue(list, "Kod");
    if (*status == StatusInvoiced)
        GoToInvoice(shell, kod);
    else if (table != DocumentTable::Irsaliye && *status == StatusShipped)
        GoToDispatchNote(shell, kod);
    else if (table == DocumentTable::Teklif && *status == StatusOrdered)
        GoToOrder(shell, kod);
}

// The conversion menu of orders and quotations: the target kinds in
// submenus. Received orders and given quotations become sales documents,
// given orders and received quotations purchase documents.
bool salesTarget(int kind)
{
    for (int sales : {2, 3, 5, 18, 19, 32})
        if (kind == sales)
            return true;
    return false;
}

QMenu* conversionMenu(Shell& shell, const DocumentWindowServices& services, ListTab* list, DocumentTable table)
{
    static const std::map<int, const char*> captions = {
        {1, "&Mal Alış Faturasına Aktar"},        {2, "&Toptan Satış Faturasına Aktar"},
        {3, "&Perakende Satış Faturasına Aktar"}, {4, "&Alınan Hizmet Faturasına Aktar"},
        {5, "&Verilen Hizmet Faturasına Aktar"},  {17, "&Mal Alış İrsaliyesine Aktar"},
        {18, "&Toptan Satış İrsaliyesine Aktar"}, {19, "&Perakende Satış İrsaliyesine Aktar"},
        {32, "&Alınan Sipariş Fişine Aktar"},     {33, "&Verilen Sipariş Fişine Aktar"}};
    const bool quotations = table == DocumentTable::Teklif;
    std::vector<std::pair<const char*, std::vector<int>>> groups = {
        {"&Faturaya Aktar", quotations ? std::vector<int>{1, 2, 3, 5, 4} : std::vector<int>{1, 2, 3, 4, 5}},
        {"&İrsaliyeye Aktar", {17, 18, 19}}};
    if (quotations)
        groups.push_back({"&Siparişe Aktar", {32, 33}});
    auto* menu = new QMenu(list);
    menu->setObjectName(quotations ? QStringLiteral("PopTeklifIslem") : QStringLiteral("PopSiparisIslem"));
    for (const auto& [caption, kinds] : groups) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(caption));
        for (int kind : kinds) {
            QAction* item = sub->addAction(QString::fromUtf8(captions.at(kind)), list, [&shell, services, table, kind] {
                ConvertDocument(shell, services, table, kind);
            });
            item->setData(kind);
        }
    }
    return menu;
}

// Shows the items of the conversion menu that fit the document's kind.
void showConversionsOf(QMenu& menu, int documentKind)
{
    const bool sales = documentKind == 32 || documentKind == 35;
    const bool purchase = documentKind == 33 || documentKind == 34;
    for (QAction* group : menu.actions()) {
        bool any = false;
        for (QAction* item : group->menu()->actions()) {
            const bool shown = salesTarget(item->data().toInt()) ? sales : purchase;
            item->setVisible(shown);
            any = any || shown;
        }
        group->setVisible(any);
    }
}

// The link to the payment record of the list's current invoice; none for an
// unpaid invoice, a status that names no payment or a kind not linked yet.
const std::function<void(qint64, qint64)>* paymentLink(const InvoiceListLinks& links, const ListTab& list)
{
    const std::optional<InvoicePaymentKind> kind = InvoicePaymentKindOf(currentStatus(list).value_or(QString()));
    if (!kind)
        return nullptr;
    const auto& link = links.goToPayment[std::size_t(*kind)];
    return link ? &link : nullptr;
}

// "Tahsilat/Ödeme İşlemine Git": the record of the current invoice's
// payment, through the link of its payment kind.
void goToPayment(Shell& shell, const InvoiceListLinks& links, const ListTab& list)
{
    const std::optional<QString> status = currentStatus(list);
    if (!status)
        return;
    if (InvoiceAwaitsPayment(*status)) {
        Information(InvoicePaymentText::NoPayment, shell.mainWidget());
        return;
    }
    if (const auto* link = paymentLink(links, list))
        (*link)(currentValue(list, "Kod"), currentValue(list, "CariID"));
}

// The invoice list's "Tahsilat/Ödeme": an invoice still to be paid goes to
// the payment window in a posting of its own; the payment kind it leaves
// becomes the invoice's status; a paid one offers to go to its payment.
// Nothing without a payment window.
void payInvoice(Shell& shell, const DocumentWindowServices& services, const InvoiceListLinks& links, ListTab& list)
{
    const qint64 id = list.currentId();
    if (!services.payment || id <= 0 || !MayAddOrChange(rightOf(shell, DocumentTable::Fatura)))
        return;
    const ListModel& m = *list.model();
    const int row = list.currentRow();
    QWidget* parent = shell.mainWidget();
    const QString tur = m.value(row, "Tur").toString();
    if (tur == QLatin1String("Alınan Proforma") || tur == QLatin1String("Verilen Proforma")) {
        Information(InvoicePaymentText::Proforma, parent);
        return;
    }
    if (!InvoiceAwaitsPayment(m.value(row, "Durum").toString())) {
        if (Confirm(InvoicePaymentText::AlreadyPaid, parent))
            goToPayment(shell, links, list);
        return;
    }
    Database& db = companyFile(shell);
    const std::optional<LoadedDocument> document = LoadDocument(db, DocumentTable::Fatura, id);
    if (!document)
        return;
    DocumentPaymentRequest request;
    request.caller = QStringLiteral("Form1");
    request.state = NewDocumentState(document->kind, document->kod);
    request.code = document->kod;
    request.amount = document->total;
    request.cariId = document->header.cariId.value_or(0);
    request.unvan = document->header.unvan;
    try {
        const DocumentPaymentResult result = PayInvoiceFromList(db, *services.payment, request, id);
        // The window's İptal leaves the list as it is.
        if (result.bookingFailed || !result.status.isEmpty()) {
            shell.RefreshViews();
            list.selectId(id);
        }
    } catch (const std::exception& e) {
        list.reopenKeepingRow();
        shell.ReportFailure(QStringLiteral("1tb35c_"), e, parent);
    }
}

// Under the tool bar, 12 pixels in from the window's left edge.
void popUnderToolBar(QMenu* menu, const ListTab& list)
{
    menu->popup(list.toolBar->mapToGlobal(QPoint(12, list.toolBar->height())));
}

// The conversion actions of a list and its "Aktarılan Kayıta Git" (Ctrl+A
// and Ctrl+G); nothing for invoices. Returns the pop-up menu's items of
// them, in the menu's order.
std::vector<QAction*> installConversions(Shell& shell, const DocumentWindowServices& services, ListTab* list,
                                         DocumentTable table)
{
    if (table == DocumentTable::Fatura)
        return {};
    KeyDispatcher& keys = shell.keys();
    const QString context = list->definition().name;
    const auto ctrl = Qt::ControlModifier;
    QAction* convert = nullptr;
    QAction* convertItem = nullptr; // the pop-up menu's own item, enabled by the status
    if (table == DocumentTable::Irsaliye) {
        auto run = [&shell, services, list] {
            try {
                convertDispatchNote(shell, services, *list);
            } catch (const std::exception& e) {
                shell.ReportFailure(QStringLiteral("1tb59c_"), e, shell.mainWidget());
            }
        };
        convert = list->addAction(QStringLiteral("Faturaya Aktar"), QStringLiteral("Faturaya Aktar   Ctrl + A"), run,
                                  true, "go-next");
        list->popup->removeAction(convert);
        convertItem = list->addAction(QStringLiteral("Faturaya Aktar"), QStringLiteral("Faturaya Aktar   Ctrl + A"),
                                      run, false);
        ShowShortcutInMenu(convertItem, QKeySequence(QKeyCombination(ctrl, Qt::Key_A)));
    } else {
        QMenu* menu = conversionMenu(shell, services, list, table);
        convert = list->addAction(QStringLiteral("Aktar"), QStringLiteral("Aktar   Ctrl + A"),
                                  [list, menu] {
                                      if (list->currentRow() < 0)
                                          return;
                                      showConversionsOf(*menu, int(currentValue(*list, "FistID")));
                                      popUnderToolBar(menu, *list);
                                  },
                                  true, "go-next");
        list->popup->removeAction(convert);
    }
    keys.add(context, QKeyCombination(ctrl, Qt::Key_A), [convert] { convert->trigger(); });

    auto goTo = [&shell, table, list] { goToConverted(shell, table, *list); };
    QAction* goToItem =
        list->addAction(QStringLiteral("Aktarılan Kayıta Git"), QStringLiteral("Aktarılan Kayıta Git   Ctrl + G"), goTo,
                        false);
    keys.add(context, QKeyCombination(ctrl, Qt::Key_G), goTo);
    ShowShortcutInMenu(goToItem, QKeySequence(QKeyCombination(ctrl, Qt::Key_G)));
    QObject::connect(list->popup, &QMenu::aboutToShow, list, [list, convertItem, goToItem] {
        const bool waiting = currentStatus(*list).value_or(QString()) == StatusWaiting;
        if (convertItem)
            convertItem->setEnabled(waiting);
        goToItem->setEnabled(!waiting);
    });
    if (convertItem)
        return {convertItem, goToItem};
    return {goToItem};
}

// The invoice list's payment actions: the "Tahsilat/Ödeme" button (Ctrl+H)
// and, in the pop-up menu, "Tahsilat / Ödeme" for an unpaid invoice,
// "Tahsilat/Ödeme İşlemine Git" (Ctrl+G) for a paid one whose kind is
// linked, and the administrator's "Günlük Gelir Tablosu" (Ctrl+K).
// Returns the pop-up menu's items of them, in the menu's order.
std::vector<QAction*> installInvoicePayments(Shell& shell, const DocumentWindowServices& services,
                                             const std::shared_ptr<InvoiceListLinks>& links, ListTab* list)
{
    KeyDispatcher& keys = shell.keys();
    const QString context = list->definition().name;
    const auto ctrl = Qt::ControlModifier;
    auto pay = [&shell, services, links, list] { payInvoice(shell, services, *links, *list); };
    QAction* button =
        list->addAction(QStringLiteral("Tahsilat/Ödeme"), QStringLiteral("Tahsilat/Ödeme   Ctrl + H"), pay, true,
                        "wallet-open");
    list->popup->removeAction(button);
    QAction* payItem =
        list->addAction(QStringLiteral("Tahsilat / Ödeme"), QStringLiteral("Tahsilat / Ödeme   Ctrl + H"), pay, false);
    keys.add(context, QKeyCombination(ctrl, Qt::Key_H), [button] { button->trigger(); });
    ShowShortcutInMenu(payItem, QKeySequence(QKeyCombination(ctrl, Qt::Key_H)));

    auto goTo = [&shell, links, list] { goToPayment(shell, *links, *list); };
    QAction* goToItem = list->addAction(QStringLiteral("Tahsilat/Ödeme İşlemine Git"),
                                        QStringLiteral("Tahsilat/Ödeme İşlemine Git   Ctrl + G"), goTo, false);
    keys.add(context, QKeyCombination(ctrl, Qt::Key_G), goTo);
    ShowShortcutInMenu(goToItem, QKeySequence(QKeyCombination(ctrl, Qt::Key_G)));

    auto administrator = [&shell] { return shell.session().currentUser().isAdministrator(); };
    auto dailyIncome = [links, administrator] {
        if (administrator() && links->openDailyIncome)
            links->openDailyIncome();
    };
    // The list owns the separator: it outlives a rearranged menu.
    auto* separator = new QAction(list);
    separator->setSeparator(true);
    QAction* incomeItem = list->addAction(QStringLiteral("Günlük Gelir Tablosu"),
                                          QStringLiteral("Günlük Gelir Tablosu   Ctrl + K"), dailyIncome, false);
    keys.add(context, QKeyCombination(ctrl, Qt::Key_K), dailyIncome);
    ShowShortcutInMenu(incomeItem, QKeySequence(QKeyCombination(ctrl, Qt::Key_K)));

    QObject::connect(list->popup, &QMenu::aboutToShow, list,
                     [links, list, payItem, goToItem, separator, incomeItem, administrator] {
                         const bool unpaid = InvoiceAwaitsPayment(currentStatus(*list).value_or(QString()));
                         payItem->setEnabled(unpaid);
                         goToItem->setEnabled(!unpaid && paymentLink(*links, *list));
                         const bool shown = administrator();
                         separator->setVisible(shown);
                         incomeItem->setVisible(shown);
                         incomeItem->setEnabled(bool(links->openDailyIncome));
                     });
    return {separator, incomeItem, payItem, goToItem};
}

// A reminder in a pop-up menu: a caption that does nothing.
QAction* reminder(ListTab* list, const QString& text)
{
    auto* item = new QAction(text, list);
    item->setEnabled(false);
    return item;
}

} // namespace

ListTab* DocumentList(Shell& shell, DocumentTable table)
{
    return shell.list(documentTableName(table));
}

void RelocateDocumentList(Shell& shell, DocumentTable table, RelocatePosition position, qint64 code, qint64 id)
{
    ListTab* list = DocumentList(shell, table);
    // A list that is not open loads when its tab is next shown.
    if (!list || !list->model()->isOpen())
        return;
    Database& db = companyFile(shell);
    switch (position) {
    case RelocatePosition::Last:
        list->model()->toEnd();
        if (list->model()->rowCount() > 0)
            list->selectId(list->model()->idAt(list->model()->rowCount() - 1));
        return;
    case RelocatePosition::Refresh:
        if (code > 0)
            id = DocumentIdOfCode(db, table, code);
        break;
    case RelocatePosition::Deleted:
        code = NearestRemainingCode(db, table, code);
        id = code > 0 ? DocumentIdOfCode(db, table, code) : 0;
        break;
    }
    if (id > 0)
        list->selectId(id);
}

void OpenNewDocument(Shell& shell, const DocumentWindowServices& services, int kind)
{
    const DocumentKindInfo* info = documentKind(kind);
    if (info && info->window == DocumentWindowKind::Count) {
        OpenNewStockCountSlip(shell);
        return;
    }
    if (info && info->window == DocumentWindowKind::Producer) {
        OpenNewProducerDocument(shell, services, kind);
        return;
    }
    if (!info || info->window != DocumentWindowKind::Document)
        return;
    // The document lists' totals would be out of date.
    for (DocumentTable table :
         {DocumentTable::Fatura, DocumentTable::Irsaliye, DocumentTable::Siparis, DocumentTable::Teklif})
        if (ListTab* list = DocumentList(shell, table))
            list->hideTotals();
    try {
        const DocumentState state = NewDocumentState(kind, 0); // the window reads the next code
        OpenerPosting posting(companyFile(shell));
        TForm11 window(shell, state, posting, services);
        // "Mal Alış Faturası Ekle"; orders and quotations have no word, so
        // two blanks stand before "Ekle".
        window.setWindowTitle(state.kindName + QLatin1Char(' ') + captionWord(state.table, false) +
                              QStringLiteral(" Ekle"));
        // Opened over the account list, the document is for its account.
        const ListTab* active = shell.activeList();
        if (!isStockVoucherKind(kind) && active && active->definition().name == QLatin1String(AccountListName) &&
            active->currentId() > 0)
            window.setAccount(shell.session().CurrentAccountID, shell.session().CurrentAccountUnvan);
        ExecModal(window);
        if (window.cancelled()) {
            // Nothing of the document stays: a cancelled save was rolled back.
            shell.RefreshViews();
            return;
        }
        posting.commit(); // the lists follow the committed posting by themselves
        RelocateDocumentList(shell, state.table, RelocatePosition::Last, 0, 0);
    } catch (const std::exception& e) {
        shell.ReportFailure(QStringLiteral("1fistis__"), e, shell.mainWidget());
    }
}

void OpenExistingDocument(Shell& shell, const DocumentWindowServices& services, DocumentTable table,
                          const QString& mode)
{
    ListTab* list = DocumentList(shell, table);
    if (!list || list->currentId() <= 0)
        return;
    Database& db = companyFile(shell);
    const std::optional<LoadedDocument> document = LoadDocument(db, table, list->currentId());
    if (!document)
        return;
    // A saved count is shown in its own window, never changed or deleted.
    if (windowOfKindName(document->kindName) == DocumentWindowKind::Count) {
        OpenSavedStockCountSlip(shell, *document, mode);
        return;
    }
    // The producer documents have a window of their own.
    if (windowOfKindName(document->kindName) == DocumentWindowKind::Producer) {
        OpenExistingProducerDocument(shell, services, table, document->id, mode);
        return;
    }

    const DocumentState state = ExistingDocumentState(*document, table, mode);

    OpenerPosting posting(db);
    TForm11 window(shell, state, posting, services);
    window.setWindowTitle(state.kindName + QLatin1Char(' ') + captionWord(table, true) + QLatin1Char(' ') + mode);
    window.loadDocument(*document);
    ExecModal(window);
    if (window.cancelled())
        return; // the posting rolls back whatever it holds
    posting.commit();
    RelocateDocumentList(shell, table,
                         mode == DocumentWindowMode::Delete ? RelocatePosition::Deleted : RelocatePosition::Refresh,
                         document->kod, 0);
}

void ConvertDocument(Shell& shell, const DocumentWindowServices& services, DocumentTable source, int targetKind)
{
    const Converter converter = converterFor(source, targetKind);
    const bool toInvoice = converter == Converter::ToInvoice;
    try {
        ListTab* list = DocumentList(shell, source);
        if (!list || list->currentId() <= 0)
            return;
        Database& db = companyFile(shell);
        const std::optional<LoadedDocument> document = LoadDocument(db, source, list->currentId());
        if (!document)
            return;
        if (const std::optional<QString> refusal = ConversionRefusal(document->status)) {
            Information(*refusal, shell.mainWidget());
            return;
        }
        OpenerPosting posting(db);
        TForm11 window(shell, ConversionState(*document, source, targetKind), posting, services);
        window.setWindowTitle(ConversionCaption(converter, targetKind));
        window.loadConversion(*document, ConversionDescription(converter, source, document->kod));
        ExecModal(window);
        if (window.cancelled() && !window.closedBySave())
            return;
        if (window.conversionSaved()) {
            // The source is marked in the same posting as the new document.
            posting.run([&] { MarkConvertedSource(db, converter, source, document->kod); });
            posting.commit();
        } else {
            // Closed by its save without the document stored: nothing was
            // written, the source stays as it was.
            shell.ReportError(toInvoice ? QStringLiteral("1ffaAktrHata_") : QStringLiteral("1fiaAktrHata_"));
        }
        RelocateDocumentList(shell, source, RelocatePosition::Refresh, 0, document->id);
    } catch (const DocumentRefused& refused) {
        Information(refused.message(), shell.mainWidget());
    } catch (const std::exception& e) {
        shell.ReportFailure(toInvoice ? QStringLiteral("1ffa_") : QStringLiteral("1fia_"), e, shell.mainWidget());
    }
}

void GoToDocument(Shell& shell, DocumentTable table, qint64 kod)
{
    ListTab* list = DocumentList(shell, table);
    if (!list)
        return;
    shell.showMainTab(mainTabOf(table));
    list->narrow(BoundSql{QStringLiteral("select * from ") + documentTableName(table) + QStringLiteral(" where Kod=:Kod"),
                          {{":Kod", kod}}});
    list->stale = false; // a later visit of the tab keeps the document in view
    QString missing;
    switch (table) {
    case DocumentTable::Fatura:
        if (list->showAllAction)
            list->showAllAction->setToolTip(QStringLiteral("Bütün Faturaları Yeniden Yükle"));
        missing = QStringLiteral("Bu Fatura Kaydı Henüz Oluşturulmamış ya da Silinmiş.");
        break;
    case DocumentTable::Irsaliye:
        missing = QStringLiteral("Bu İrsaliye Kaydı Silinmiş.");
        break;
    case DocumentTable::Siparis:
    case DocumentTable::Teklif:
        missing = QStringLiteral("Bu Sipariş Kaydı Silinmiş.");
        break;
    }
    if (list->model()->rowCount() == 0)
        Information(missing, shell.mainWidget());
}

void LinkStockListsToDocuments(Shell& shell, StockLists& lists)
{
    lists.GoToInvoice = [&shell](qint64 kod) { GoToInvoice(shell, kod); };
    lists.GoToDispatchNote = [&shell](qint64 kod) { GoToDispatchNote(shell, kod); };
}

std::shared_ptr<InvoiceListLinks> InstallDocumentWindows(Shell& shell, const DocumentWindowServices& services)
{
    std::shared_ptr<InvoiceListLinks> links;
    struct ListActions {
        DocumentTable table;
        const char* menu; // the new-document menu's object name
        const char* changeTag;
        const char* deleteTag;
    };
    const ListActions lists[] = {
        {DocumentTable::Fatura, "PopFaturaMenu", "1tb32c_", "1tb33c_"},
        {DocumentTable::Irsaliye, "PopIrsaliyeMenu", "1tb40c_", "1tb41c_"},
        {DocumentTable::Siparis, "PopSiparisMenu", "1tb48c_", "1tb49c_"},
        {DocumentTable::Teklif, "PopTeklifMenu", "1tb56c_", "1tb57c_"},
    };
    KeyDispatcher& keys = shell.keys();
    const auto ctrl = Qt::ControlModifier;
    for (const ListActions& l : lists) {
        ListTab* list = DocumentList(shell, l.table);
        if (!list)
            continue;
        const DocumentTable table = l.table;
        const QString context = list->definition().name;
        auto mayAdd = [&shell, table] { return MayAddOrChange(rightOf(shell, table)); };

        // The new-document menu: every kind of the table that this window
        // enters, in submenus as the kind table groups them.
        auto* menu = new QMenu(list);
        menu->setObjectName(QString::fromLatin1(l.menu));
        std::map<QString, QMenu*> submenus;
        for (int kind = 1; kind <= 35; ++kind) {
            const DocumentKindInfo* info = documentKind(kind);
            if (!info || info->table != table)
                continue;
            QMenu* into = menu;
            const QString submenu = QString::fromUtf8(info->submenu);
            if (!submenu.isEmpty()) {
                QMenu*& sub = submenus[submenu];
                if (!sub)
                    sub = menu->addMenu(submenu);
                into = sub;
            }
            auto open = [&shell, services, kind, mayAdd] {
                if (mayAdd())
                    OpenNewDocument(shell, services, kind);
            };
            QAction* item = into->addAction(QString::fromUtf8(info->command), list, open);
            // On orders and quotations Ctrl+A opens the conversion menu.
            const bool converting = table == DocumentTable::Siparis || table == DocumentTable::Teklif;
            if (info->shortcut && !(converting && info->shortcut == 'A')) {
                const QKeyCombination key(ctrl, Qt::Key(Qt::Key_A + (info->shortcut - 'A')));
                ShowShortcutInMenu(item, QKeySequence(key));
                keys.add(context, key, open);
            }
        }
        QAction* add = list->addAction(QStringLiteral("Ekle"), QStringLiteral("Ekle"),
                                       [list, menu] { popUnderToolBar(menu, *list); }, true, "document-new");

        auto existing = [&shell, services, table](const QString& mode, const char* tag) {
            try {
                OpenExistingDocument(shell, services, table, mode);
            } catch (const std::exception& e) {
                shell.RefreshViews();
                shell.ReportFailure(QString::fromLatin1(tag), e, shell.mainWidget());
            }
        };
        QAction* change = list->addAction(
            QStringLiteral("Değiştir"), QStringLiteral("Değiştir   Ctrl + D"),
            [existing, mayAdd, tag = l.changeTag] {
                if (mayAdd())
                    existing(DocumentWindowMode::Change, tag);
            },
            true, "document-edit");
        QAction* remove = list->addAction(
            QStringLiteral("Sil"), QStringLiteral("Sil   Ctrl + S"),
            [&shell, services, table, list, tag = l.deleteTag] {
                if (!MayDelete(rightOf(shell, table)))
                    return;
                try {
                    if (deleteChecked(shell, table, *list))
                        OpenExistingDocument(shell, services, table, DocumentWindowMode::Delete);
                } catch (const std::exception& e) {
                    shell.RefreshViews();
                    shell.ReportFailure(QString::fromLatin1(tag), e, shell.mainWidget());
                }
            },
            true, "edit-delete");
        list->setEditAction(change);
        keys.add(context, QKeyCombination(ctrl, Qt::Key_D), [change] { change->trigger(); });
        keys.add(context, QKeyCombination(ctrl, Qt::Key_S), [remove] { remove->trigger(); });
        ShowShortcutInMenu(change, QKeySequence(QKeyCombination(ctrl, Qt::Key_D)));
        ShowShortcutInMenu(remove, QKeySequence(QKeyCombination(ctrl, Qt::Key_S)));

        // The pop-up menu: the document actions, what the list's own
        // actions lead to, the totals, the first and last row, the columns.
        std::vector<QAction*> popup = {add, change, remove, list->printAction};
        const std::vector<QAction*> own = installConversions(shell, services, list, table);
        popup.insert(popup.end(), own.begin(), own.end());
        if (table == DocumentTable::Fatura) {
            links = std::make_shared<InvoiceListLinks>();
            const std::vector<QAction*> payments = installInvoicePayments(shell, services, links, list);
            popup.insert(popup.end(), payments.begin(), payments.end());
        }
        popup.insert(popup.end(), {list->totalsAction, nullptr, list->firstRowAction, list->lastRowAction, nullptr,
                                   list->resetColumnsAction});
        if (table == DocumentTable::Fatura)
            popup.insert(popup.end(),
                         {nullptr, reminder(list, QStringLiteral("Yazı Büyüklüğü İçin   Ctrl + Fare Tekerlek")),
                          reminder(list, QStringLiteral("Gösterilen Kayıt Sayısı İçin  Ctrl + Space"))});
        list->arrangePopup(popup);
    }

    // The account list's "Fatura İşlemleri": the invoices of its account.
    if (ListTab* accounts = shell.list(QString::fromLatin1(AccountListName))) {
        QMenu* invoices = accounts->popup->addMenu(QStringLiteral("Fatura İşlemleri"));
        const std::pair<int, const char*> items[] = {{1, "Mal Alış Faturası"},
                                                     {2, "Toptan Satış Faturası"},
                                                     {3, "Perakende Satış Faturası"},
                                                     {4, "Alınan Hizmet Faturası"},
                                                     {5, "Verilen Hizmet Faturası"}};
        for (const auto& [kind, caption] : items)
            invoices->addAction(QString::fromUtf8(caption), accounts, [&shell, services, kind = kind] {
                if (MayAddOrChange(shell.session().currentUser().Fatura))
                    OpenNewDocument(shell, services, kind);
            });
    }
    return links;
}

} // namespace ferlo
