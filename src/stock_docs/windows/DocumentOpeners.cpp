#include "stock_docs/windows/DocumentOpeners.h"

#include "accounts/windows/AccountList.h"
#include "session/Session.h"
#include "stock_docs/DocumentListActions.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QMenu>
#include <map>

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
    if (tur == QLatin1String("Stok Sayım Fişi"))
        return DocumentWindowKind::Count;
    for (const char* producer : {"Müstahsil Makbuzu", "Müstahsil", "Müstahsil İade Makbuzu", "Müstahsil İade"})
        if (tur == QString::fromUtf8(producer))
            return DocumentWindowKind::Producer;
    return DocumentWindowKind::Document;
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
            posting.rollback();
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
    // The producer and count documents have windows of their own, which
    // this program does not have yet: nothing opens for them.
    if (windowOfKindName(document->kindName) != DocumentWindowKind::Document)
        return;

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
            posting.rollback();
            shell.ReportError(toInvoice ? QStringLiteral("1ffaAktrHata_") : QStringLiteral("1fiaAktrHata_"));
        }
        RelocateDocumentList(shell, source, RelocatePosition::Refresh, 0, document->id);
    } catch (const DocumentRefused& refused) {
        Information(refused.message(), shell.mainWidget());
    } catch (const std::exception& e) {
        shell.ReportFailure(toInvoice ? QStringLiteral("1ffa_") : QStringLiteral("1fia_"), e, shell.mainWidget());
    }
}

void InstallDocumentWindows(Shell& shell, const DocumentWindowServices& services)
{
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
            if (!info || info->table != table || info->window != DocumentWindowKind::Document)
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
            if (info->shortcut) {
                const QKeyCombination key(ctrl, Qt::Key(Qt::Key_A + (info->shortcut - 'A')));
                item->setShortcut(QKeySequence(key));
                item->setShortcutContext(Qt::WidgetShortcut); // the dispatcher runs it
                item->setShortcutVisibleInContextMenu(true);
                keys.add(context, key, open);
            }
        }
        QAction* add = list->addAction(QStringLiteral("Ekle"), QStringLiteral("Ekle"), [list, menu] {
            // Under the tool bar, 12 pixels in from the window's left edge.
            menu->popup(list->toolBar->mapToGlobal(QPoint(12, list->toolBar->height())));
        }, true, "document-new");
        Q_UNUSED(add);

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
}

} // namespace ferlo
