#pragma once

#include "stock_docs/DocumentKinds.h"
#include "stock_docs/Documents.h"

#include <QDate>
#include <QString>

#include <cstddef>
#include <optional>

namespace ferlo {

class Database;

// The checks of the document lists' delete actions and the delete of a
// converted order or quotation.

namespace DocumentDeleteText {
// An invoice paid in instalments: the instalments go first.
inline const QString Instalments = QStringLiteral("Kayıt Taksitlendirilmiş. Öncelikle Taksit Silinmelidir.");
// A dispatch note that was invoiced is deleted with its invoice.
inline const QString InvoicedDispatchNote =
    QStringLiteral("Bu İrsaliye Faturalanmış. Silme İşlemi Fatura Üzerinden Yapılmalıdır. ");
// A converted order or quotation.
inline const QString Converted = QStringLiteral("Kayıt Silinecek ?");
} // namespace DocumentDeleteText

// The statuses the delete actions read.
inline const QString StatusInstalments = QStringLiteral("Taksit");
inline const QString StatusInvoiced = QStringLiteral("Faturalı");
inline const QString StatusWaiting = QStringLiteral("Bekliyor");

// The question before an invoice is deleted: which kinds of rows carry
// its code ("VAR" beside each one found), then "Bulunan Bağlantılı
// Kayıtlar Silinecek ?". Errors raise.
QString InvoiceLinksQuestion(Database& db, qint64 kod);

// The invoice list's payment button.
namespace InvoicePaymentText {
inline const QString Proforma = QStringLiteral("Proforma Faturalara Tahsilat / Ödeme İşlemi Yapılamaz.");
inline const QString AlreadyPaid = QStringLiteral("Tahsilat/Ödeme Yapılmış. Tahsilat/Ödeme İşlemine Gidilsin Mi?");
inline const QString NoPayment = QStringLiteral("Seçilen Kayıda Ait Tahsilat/Ödeme Yok.");
} // namespace InvoicePaymentText

// An invoice that is still to be collected or paid: no status or
// "Veresiye".
bool InvoiceAwaitsPayment(const QString& status);

// How a paid invoice was collected or paid: its status "Nakit", "K.Kartı",
// "Havale/Eft", "Çek", "Senet", "Taksit" or "Nakit-K.Kartı", in that order.
enum class InvoicePaymentKind { Cash, CreditCard, Transfer, Cheque, Note, Instalments, CashAndCard };
inline constexpr std::size_t InvoicePaymentKindCount = 7;
// The payment kind of an invoice's status; nothing for an unpaid invoice or
// a status that names no payment.
std::optional<InvoicePaymentKind> InvoicePaymentKindOf(const QString& status);

// After a payment from the invoice list: the invoice of header row `id`
// gets the payment kind as its status; instalments clear its due date
// (the instalments carry their own). In the caller's posting.
void WriteInvoicePaymentStatus(Database& db, qint64 id, const QString& status);

// The payment button of the invoice list: the payment window books inside
// one posting, then the invoice of header row `id` gets the kind it left
// (WriteInvoicePaymentStatus) and the posting commits. A failed booking or
// the window's "İptal" (no kind) leaves nothing of the posting. Returns
// what the window answered; other errors raise, with nothing stored.
DocumentPaymentResult PayInvoiceFromList(Database& db, DocumentPayment& payment,
                                         const DocumentPaymentRequest& request, qint64 id);

// A converted order or quotation (`table` Siparis or Teklif): its links
// and header row `id` (DeleteDocumentLinks) and its lines, in the
// caller's posting. No stock moves and no source document is reopened.
void DeleteConvertedDocument(Database& db, DocumentTable table, qint64 kod, qint64 id, qint64 cariId,
                             const QDate& today = QDate::currentDate());

} // namespace ferlo
