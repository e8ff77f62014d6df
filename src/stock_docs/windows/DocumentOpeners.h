#pragma once

#include "stock_docs/DocumentKinds.h"
#include "stock_docs/DocumentListActions.h"
#include "stock_docs/windows/TForm11.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace ferlo {

class ListTab;
class Shell;
class StockLists;

// The list of a document table on its main tab ("Fatura", "Irsaliye",
// "Siparis", "Teklif"); null before the lists are installed.
ListTab* DocumentList(Shell& shell, DocumentTable table);

// How RelocateDocumentList moves a list after a document window.
enum class RelocatePosition {
    Last,    // "Son": the last row
    Refresh, // "Yenile": the row of the code (or, for a code of 0, of the ID)
    Deleted, // "Sil": the nearest lower code that is still there
};
// RelocateDocumentList: moves the list of `table`; when no row matches it
// stays where it is.
void RelocateDocumentList(Shell& shell, DocumentTable table, RelocatePosition position, qint64 code, qint64 id);

// OpenNewDocument: the document window for a new document of `kind`; after
// it closes, the opener commits what it saved (nothing when cancelled) and
// the kind's list stands on the new document.
void OpenNewDocument(Shell& shell, const DocumentWindowServices& services, int kind);

// OpenExistingDocument: the current document of `table`'s list in the
// window for change or delete (`mode`); after it closes, the opener commits
// and moves the list. Nothing with an empty list. Errors raise to the
// list's action.
void OpenExistingDocument(Shell& shell, const DocumentWindowServices& services, DocumentTable table,
                          const QString& mode);

// The converters: the current document of `source`'s list entered again as
// a document of `targetKind` under the same code (ConvertToInvoice,
// ConvertQuotationToOrder, ConvertToDispatchNote by the target). The
// converted document, its payment and the source's mark are committed
// together.
void ConvertDocument(Shell& shell, const DocumentWindowServices& services, DocumentTable source, int targetKind);

// The go-to routines: the document of `kod` in its own list, on its main
// tab, the list narrowed to it (green, the show-all action enabled); when
// there is none, "Bu Fatura Kaydı Henüz Oluşturulmamış ya da Silinmiş."
// (invoices), "Bu İrsaliye Kaydı Silinmiş." or "Bu Sipariş Kaydı
// Silinmiş.". Nothing before the lists are installed.
void GoToDocument(Shell& shell, DocumentTable table, qint64 kod);
inline void GoToInvoice(Shell& shell, qint64 kod) { GoToDocument(shell, DocumentTable::Fatura, kod); }
inline void GoToDispatchNote(Shell& shell, qint64 kod) { GoToDocument(shell, DocumentTable::Irsaliye, kod); }
inline void GoToOrder(Shell& shell, qint64 kod) { GoToDocument(shell, DocumentTable::Siparis, kod); }

// The stock lists' go-to links (the stock account's go-to button and the
// stock voucher's reference to its document) lead to these routines.
void LinkStockListsToDocuments(Shell& shell, StockLists& lists);

// Where the invoice list leads into the windows of other subsystems, which
// fill these links when they are installed.
struct InvoiceListLinks {
    // The record of a paid invoice's payment, by the payment kind (its
    // status); called with the invoice's Kod and CariID. A kind without a
    // link: its "Tahsilat/Ödeme İşlemine Git" stays disabled.
    std::array<std::function<void(qint64 kod, qint64 cariId)>, InvoicePaymentKindCount> goToPayment;
    // The daily income table (the administrator's "Günlük Gelir Tablosu");
    // unset: the item is shown disabled.
    std::function<void()> openDailyIncome;
};

// The windows of the commercial documents on the main window: the
// new-document menus of the four lists and of the account list, change and
// delete on the lists, the conversion actions (the dispatch note's
// "Faturaya Aktar", the conversion menus of orders and quotations, Ctrl+A),
// "Aktarılan Kayıta Git" (Ctrl+G) in the lists' pop-up menus and the
// invoice list's payment items. Returns the invoice list's links (none
// without an invoice list).
std::shared_ptr<InvoiceListLinks> InstallDocumentWindows(Shell& shell, const DocumentWindowServices& services);

} // namespace ferlo
