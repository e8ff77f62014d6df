/*
 * Carries out the invoice delete question of the document lists, the delete of a converted order
 * or quotation, and the invoice list's payment button. The payment path opens the payment window
 * inside runPosting and writes the kind it booked to the invoice's Durum in that same posting. An
 * empty answer or a failed booking aborts the posting through a private exception. The other
 * functions run their statements in whatever posting the caller holds.
 */
#include "stock_docs/DocumentListActions.h"

#include "stock_docs/Documents.h"
#include "store/Database.h"
#include "store/Posting.h"

#include <QStringList>

#include <stdexcept>
#include <utility>

namespace ferlo {

namespace {

bool hasRowOfCode(Database& db, const char* sql, qint64 kod)
{
    // True as soon as one row carries the code; no further rows are read.
    Query q = db.query(sql);
    q.bind(":FistKod", kod);
    return q.next();
}

} // namespace

QString InvoiceLinksQuestion(Database& db, qint64 kod)
{
    // The labels keep the blanks that line the words up in the box.
    const std::pair<const char*, const char*> tables[] = {
        {"Çek-Senet    : ", "Select ID From CekSenet where FistKod=:FistKod"},
        {"Cari Hesabı  : ", "Select ID From Data where FistKod=:FistKod"},
        {"Taksit            : ", nullptr},
        {"Stok Hesabı : ", "Select ID From StokData where FistKod=:FistKod"},
        {"Banka           : ", "Select ID From BankaData where FistKod=:FistKod"},
        {"Kasa              : ", "Select ID From KasaData where FistKod=:FistKod"},
    };
    QStringList lines;
    for (const auto& [label, sql] : tables)
        lines << QString::fromUtf8(label) + (sql && hasRowOfCode(db, sql, kod) ? QStringLiteral("VAR") : QString());
    lines << QString() << QStringLiteral("Bulunan Bağlantılı Kayıtlar Silinecek ?");
    // The lines are joined with carriage returns: one label per kind of row, then a blank line
    // before the question.
    return lines.join(QLatin1Char('\r'));
}

void DeleteConvertedDocument(Database& db, DocumentTable table, qint64 kod, qint64 id, qint64 cariId,
                             const QDate& today)
{
    // Only order and quotation tables are accepted, because their lines are then removed by Kod
    // from documentLineTable's AnaDataSi or AnaDataTe.
    if (table != DocumentTable::Siparis && table != DocumentTable::Teklif)
        throw std::invalid_argument("DeleteConvertedDocument: not an order or quotation");
    DeleteDocumentLinks(db, table, kod, id, cariId, false, today);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE Kod=:Kod").arg(documentLineTable(table));
    Query q = db.query(sql);
    q.bind(":Kod", kod);
    q.exec();
}

bool InvoiceAwaitsPayment(const QString& status)
{
    return status.isEmpty() || status == QLatin1String("Veresiye");
}

std::optional<InvoicePaymentKind> InvoicePaymentKindOf(const QString& status)
{
    // Kept in the order of InvoicePaymentKind, so the matched index is the enum value: "Senet" at
    // 4 gives Note.
    static const char* const statuses[InvoicePaymentKindCount] = {"Nakit", "K.Kartı", "Havale/Eft", "Çek",
                                                                  "Senet", "Taksit", "Nakit-K.Kartı"};
    for (std::size_t kind = 0; kind < InvoicePaymentKindCount; ++kind)
        if (status == QString::fromUtf8(statuses[kind]))
            return InvoicePaymentKind(kind);
    return std::nullopt;
}

void WriteInvoicePaymentStatus(Database& db, qint64 id, const QString& status)
{
    // Vade is bound only for the instalment statement, which names it; the other statement has no
    // :Vade.
    Query q = db.query(status == StatusInstalments ? "UPDATE Fatura SET Durum=:Durum,Vade=:Vade WHERE ID=:ID"
                                                   : "UPDATE Fatura SET Durum=:Durum WHERE ID=:ID");
    q.bind(":Durum", status).bind(":ID", id);
    if (status == StatusInstalments)
        q.bind(":Vade", null);
    q.exec();
}

namespace {
// Thrown inside the payment's posting when nothing is to stay, so that the
// posting rolls back whole.
struct NothingPaid {};
} // namespace

DocumentPaymentResult PayInvoiceFromList(Database& db, DocumentPayment& payment,
                                         const DocumentPaymentRequest& request, qint64 id)
{
    DocumentPaymentResult result;
    try {
        // The window books within this posting, so throwing NothingPaid after it undoes the
        // window's rows along with everything else. Result is assigned before the throw, so the
        // caller still gets the window's answer when the posting is undone. Only NothingPaid is
        // caught here.
        runPosting(db, [&] {
            result = payment.OpenDocumentPaymentWindow(request);
            if (result.bookingFailed || result.status.isEmpty())
                throw NothingPaid{};
            WriteInvoicePaymentStatus(db, id, result.status);
        });
    } catch (const NothingPaid&) {
    }
    return result;
}

} // namespace ferlo
