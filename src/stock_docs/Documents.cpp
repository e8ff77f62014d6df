/*
 * Saves, changes, deletes, loads and converts documents whose header rows sit in one table and
 * whose line rows sit in a matching line table keyed by the document code (Kod). Each table's
 * statements are built once and picked by DocumentTable. A new save runs in this order: mode
 * check, refusal and line recomputation, the risk question, then line rows with stock movements,
 * the account row, the header row, the code sequence and the payment window. A change reverses the
 * loaded lines' stock before writing the new lines. A delete also removes account, bank, cash and
 * cheque rows and reopens a source order or quotation. The public writing routines require an open
 * transaction on the database.
 */
#include "stock_docs/Documents.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "stock_docs/StockCard.h"
#include "stock_docs/StockLedger.h"
#include "stock_docs/StockLookup.h"
#include "store/Database.h"
#include "store/RecordColumns.h"
#include "store/Sequences.h"

#include <QByteArray>
#include <array>
#include <set>
#include <stdexcept>

namespace ferlo {

namespace {

// The statements of one header table and its line table. The names come
// from the fixed table list (DocumentKinds), never from input.
struct TableSql {
    QByteArray insertLine, deleteLines, selectLines;
    QByteArray insertHeader, updateHeader, deleteHeader, selectHeader;
    QByteArray idOfCode, nearestCode;
    QByteArray selectSource, markSource;
};

// Only the two table names vary between documents. Line rows are selected and deleted by the
// document code (Kod). Header rows are selected and deleted by ID, but updated by Kod.
TableSql buildSql(DocumentTable table)
{
    const QByteArray t = documentTableName(table).toUtf8();
    const QByteArray l = documentLineTable(table).toUtf8();
    TableSql s;
    s.insertLine = "INSERT INTO " + l
                   + " (Kod,StokID,Miktar,BirimAdi,BirimFiyat,Indirim,KDV,SatisKDV) VALUES "
                     "(:Kod,:StokID,:Miktar,:BirimAdi,:BirimFiyat,:Indirim,:KDV,:SatisKDV)";
    s.deleteLines = "DELETE FROM " + l + " WHERE Kod=:Kod";
    s.selectLines = "select * from " + l + " where Kod=:Kod";
    s.insertHeader = "INSERT INTO " + t
                     + " (Kod,Tarih,Saat,Tur,Unvan,Aciklama,Tutar,Durum,Vade,CariID,FistID) VALUES "
                       "(:Kod,:Tarih,:Saat,:Tur,:Unvan,:Aciklama,:Tutar,:Durum,:Vade,:CariID,:FistID)";
    s.updateHeader = "update " + t
                     + " set Tarih=:Tarih,Saat=:Saat,Unvan=:Unvan,Aciklama=:Aciklama,Tutar=:Tutar,Durum=:Durum,"
                       "Vade=:Vade,CariID=:CariID where Kod=:Kod";
    s.deleteHeader = "DELETE FROM " + t + " WHERE ID=:ID";
    s.selectHeader = "select * from " + t + " where ID=:ID";
    s.idOfCode = "select ID from " + t + " where Kod=:Kod";
    // Gives the largest code at or below the given one. For example, with codes 3, 5 and 9 present
    // and :Kod 7, the result is 5.
    s.nearestCode = "select max(Kod) from " + t + " where Kod<=:Kod";
    s.selectSource = "select Durum,Aciklama from " + t + " where Kod=:Kod";
    s.markSource = "update " + t + " set Durum=:Durum,Aciklama=:Aciklama where Kod=:Kod";
    return s;
}

const TableSql& sqlOf(DocumentTable table)
{
    // Built on the first call only. The index is the enum's integer value, so the array order
    // Fatura, Irsaliye, Siparis, Teklif must match the enum's values 0 to 3.
    static const std::array<TableSql, 4> all = {buildSql(DocumentTable::Fatura), buildSql(DocumentTable::Irsaliye),
                                                buildSql(DocumentTable::Siparis), buildSql(DocumentTable::Teklif)};
    return all[static_cast<int>(table)];
}

// Any text other than the two exact words, including an empty one, yields nullopt. The helpers
// below treat that as a document that posts neither stock nor an account row.
std::optional<TStockDirection> stockDirectionOf(const QString& direction)
{
    if (direction == QLatin1String("Giren"))
        return TStockDirection::Giren;
    if (direction == QLatin1String("Cikan"))
        return TStockDirection::Cikan;
    return std::nullopt;
}

// An invoice that is not a proforma: it has an account row (and is paid).
bool hasAccountRow(const DocumentState& s)
{
    // Requires the invoice table, a kind that is not proforma and a direction of Giren or Cikan.
    // This same test decides both the account row and the payment on save.
    return s.table == DocumentTable::Fatura && !isProformaKind(s.kind) && stockDirectionOf(s.direction);
}

// Whether the lines move stock: invoices other than proforma unless made
// from a dispatch note (whose movements stand), every dispatch note and
// stock voucher, and what is made from an order or quotation.
bool movesStock(const DocumentState& s)
{
    if (!stockDirectionOf(s.direction))
        return false;
    switch (s.table) {
    case DocumentTable::Irsaliye:
        return true;
    case DocumentTable::Fatura:
        // An invoice converted from a dispatch note has conversion set and
        // conversionFromOrderOrQuotation false. It therefore moves no stock, because the note's
        // movements already stand.
        return !isProformaKind(s.kind) && (!s.conversion || s.conversionFromOrderOrQuotation);
    default:
        return false;
    }
}

// Stock taken back on change and delete: the stock the lines moved.
bool linesMovedStock(const DocumentState& s)
{
    // Unlike movesStock, this does not look at the conversion flags. ExistingDocumentState never
    // sets those flags on a loaded document.
    return (s.table == DocumentTable::Fatura || s.table == DocumentTable::Irsaliye) && !isProformaKind(s.kind)
           && stockDirectionOf(s.direction);
}

// An invoice made from a dispatch note shares the note's lines.
bool writesLines(const DocumentState& s)
{
    // Returns false only for an invoice converted from a dispatch note. Every other case,
    // including any non-converted document, writes its own line rows.
    return !(s.conversion && s.table == DocumentTable::Fatura && !s.conversionFromOrderOrQuotation);
}

// The account the document's rows carry: none for stock vouchers.
std::optional<qint64> documentCariId(const DocumentState& s, const DocumentHeader& h)
{
    return isStockVoucherKind(s.kind) ? std::nullopt : h.cariId;
}

QString documentUnvan(const DocumentState& s, const DocumentHeader& h)
{
    return isStockVoucherKind(s.kind) ? QString() : h.unvan;
}

// Only invoices have a due date.
std::optional<QDate> documentVade(const DocumentState& s, const DocumentHeader& h)
{
    return s.table == DocumentTable::Fatura ? h.vade : std::nullopt;
}

// DocumentStatusText of a saved header.
QString documentStatus(const DocumentState& s, const DocumentHeader& h)
{
    // An invoice with a due date is Veresiye, and one without is Unpaid. Stock vouchers get
    // Voucher. Orders, quotations and other notes get Bekliyor, which is the status that
    // conversion and deletion checks look for.
    if (s.table == DocumentTable::Fatura)
        return documentVade(s, h) ? DocumentStatus::Veresiye : DocumentStatus::Unpaid;
    if (isStockVoucherKind(s.kind))
        return DocumentStatus::Voucher;
    return DocumentStatus::Bekliyor;
}

// The side of the account a document's direction fills.
AccountSide accountSide(const DocumentState& s)
{
    // Giren fills the Alacak side. Cikan, or an unknown direction, fills Borc.
    return stockDirectionOf(s.direction) == TStockDirection::Giren ? AccountSide::Alacak : AccountSide::Borc;
}

struct ComputedLines {
    std::vector<DocumentLine> lines; // lines with a stock, their totals computed
    Money total;
};

// Refuses what was typed, then computes the lines and the total to store.
ComputedLines checkedLines(const DocumentState& state, const DocumentHeader& header,
                           const std::vector<DocumentLine>& lines)
{
    // The refusal is thrown as DocumentRefused before any row is written.
    if (std::optional<QString> refusal = DocumentSaveRefusal(state, header, lines))
        throw DocumentRefused(*refusal);
    // Works on a copy. RecomputeTotals drops lines without a stock and fills in each remaining
    // line's quantity, price and total. This is why later code may dereference sn, mi and bif.
    ComputedLines c{lines, Money()};
    c.total = RecomputeTotals(c.lines);
    return c;
}

// The risk question, for documents that make the account owe (the "Borç
// Dekontu" side), when the account's CLimit is above 0 and the total above
// it. Cancel, or no one to ask, cancels the whole posting.
void confirmRiskLimit(Database& db, const DocumentState& state, const DocumentHeader& header, Money total,
                      const DocumentSaveServices& services)
{
    const std::optional<qint64> cariId = documentCariId(state, header);
    // Only an outgoing (Cikan) document with an account is checked.
    if (!cariId || stockDirectionOf(state.direction) != TStockDirection::Cikan)
        return;
    Query q = db.query("select CLimit from Cari where ID=:ID");
    q.bind(":ID", *cariId);
    // If no Cari row matches, the question is skipped.
    if (!q.next())
        return;
    const Money limit = q.money("CLimit");
    // A limit of zero or below means no limit. For example, with CLimit 1000.00 and a total of
    // 1200.00, the question is asked. A false answer, or a missing confirmRisk callback, throws
    // DocumentSaveCancelled.
    if (limit > Money() && total > limit && !(services.confirmRisk && services.confirmRisk()))
        throw DocumentSaveCancelled();
}

// The line rows and their stock movements under `code`.
void writeLinesAndStock(Database& db, const DocumentState& state, const DocumentHeader& header,
                        const std::vector<DocumentLine>& lines, qint64 code)
{
    const TableSql& sql = sqlOf(state.table);
    const bool rows = writesLines(state);
    // Stays empty when the document moves no stock, so the loop below then writes line rows only.
    const std::optional<TStockDirection> direction =
        movesStock(state) ? stockDirectionOf(state.direction) : std::nullopt;
    StockMovementInput move;
    move.cariId = documentCariId(state, header);
    move.tarih = header.tarih;
    move.saat = header.saat;
    // For code 42 this gives "[42 Kodlu] " followed by the table name and " İşlemi". Every
    // movement of the document carries this same text.
    move.aciklama = QStringLiteral("[%1 Kodlu] %2 İşlemi").arg(code).arg(documentTableName(state.table));
    move.fistKod = code;
    move.fistId = state.kind;

    for (const DocumentLine& line : lines) {
        if (rows) {
            Query q = db.query(sql.insertLine.constData());
            // Dereferencing sn and mi is safe only because the lines come from checkedLines, where
            // RecomputeTotals removed empty stocks and set each quantity.
            q.bind(":Kod", code).bind(":StokID", *line.sn).bind(":Miktar", *line.mi).bind(":BirimAdi", line.bi);
            q.bind(":BirimFiyat", *line.bif).bind(":Indirim", line.in).bind(":KDV", line.k);
            q.bind(":SatisKDV", line.kd);
            q.exec();
        }
        if (direction) {
            move.stokId = *line.sn;
            move.miktar = *line.mi;
            // A single movement input is reused for every line. Only the stock and quantity change
            // per call.
            PostStockMovement(db, move, *direction);
        }
    }
}

// The line rows of the edited document and the stock its loaded lines
// moved. The first reversal deletes every movement of the code; the others
// only take their line's quantity back.
void removeLinesAndStock(Database& db, const DocumentState& state, const std::vector<LoadedLine>& loaded)
{
    const qint64 code = state.editedCode;
    // The line rows go in every case. The stock is handled only when linesMovedStock holds.
    Query q = db.query(sqlOf(state.table).deleteLines.constData());
    q.bind(":Kod", code);
    q.exec();
    if (!linesMovedStock(state))
        return;
    // The dereference cannot fail, because linesMovedStock has already required a known direction.
    const TStockDirection direction = *stockDirectionOf(state.direction);
    bool first = true;
    for (const LoadedLine& line : loaded) {
        // With no loaded lines, nothing is reversed, so the code's movements stay as they are.
        ReverseStockMovement(db, line.sn, 0, line.mi, first ? code : 0, direction);
        first = false;
    }
}

// The routines serve the document window's kinds in their own mode; the
// producer documents and the count keep other line tables.
void requireMode(const DocumentState& state, const QString& mode, const char* routine)
{
    // The mode must equal the expected text exactly. Otherwise a StoreError with a Turkish message
    // is thrown.
    if (state.mode != mode)
        throw StoreError(QStringLiteral("%1 \"%2\" kipinde çağrılamaz.").arg(QString::fromUtf8(routine), state.mode));
    const DocumentKindInfo* kind = documentKind(state.kind);
    // A kind that is unknown, or that belongs to another window, is refused in the same way.
    if (!kind || kind->window != DocumentWindowKind::Document)
        throw StoreError(
            QStringLiteral("%1 bu belge türü için çağrılamaz (%2).").arg(QString::fromUtf8(routine)).arg(state.kind));
}

// Every distinct non-zero value of the first column of `sql` run with :FistKod.
std::set<qint64> idsOfCode(Database& db, const char* sql, qint64 kod)
{
    // The set removes duplicate ids and yields them in ascending order. Null and zero values are
    // skipped.
    std::set<qint64> ids;
    Query q = db.query(sql);
    q.bind(":FistKod", kod);
    while (q.next())
        if (!q.isNull(0) && q.integer(0) != 0)
            ids.insert(q.integer(0));
    return ids;
}

void execWithCode(Database& db, const char* sql, const char* parameter, qint64 kod)
{
    Query q = db.query(sql);
    q.bind(parameter, kod);
    q.exec();
}

bool codeExists(Database& db, const char* sql, qint64 kod)
{
    Query q = db.query(sql);
    q.bind(":Kod", kod);
    // True when the query returns at least one row.
    return q.next();
}

} // namespace

std::optional<QString> DocumentSaveRefusal(const DocumentState& state, const DocumentHeader& header,
                                           const std::vector<DocumentLine>& lines)
{
    // Refusals are checked in order: account, then each line's product, then "no lines", then the
    // total. Stock vouchers need no account. All other kinds need a non-blank title and an account
    // id.
    if (!isStockVoucherKind(state.kind) && (header.unvan.trimmed().isEmpty() || !header.cariId))
        return DocumentText::AccountEmpty;
    bool anyLine = false;
    for (const DocumentLine& line : lines) {
        if (!line.sn)
            continue;
        anyLine = true;
        // Uses the same default as RecomputeLineTotal, so the product checked here is the product
        // that will be stored. For example, an empty quantity with price 5.00 checks 1 × 5.00.
        const Quantity mi = line.mi && !line.mi->isZero() ? *line.mi : Quantity::fromInt(1);
        // Checks each line's own product against LineProduct, before any discount.
        if (!LineAmountWithin(mi, line.bif.value_or(Money()), DocumentLimits::LineProduct))
            return DocumentText::LineProductLimit;
    }
    if (!anyLine)
        return DocumentText::NoLines;
    try {
        // Uses a copy so the caller's lines are not changed. An overflow raised by LineTotal
        // during the sum is reported as TotalLimit too.
        std::vector<DocumentLine> copy = lines;
        if (RecomputeTotals(copy) > DocumentLimits::Total)
            return DocumentText::TotalLimit;
    } catch (const std::overflow_error&) {
        return DocumentText::TotalLimit;
    }
    return std::nullopt;
}

DocumentSaveResult SaveNewDocument(Database& db, const DocumentState& state, const DocumentHeader& header,
                                   const std::vector<DocumentLine>& lines, const DocumentSaveServices& services)
{
    // Every check runs before the first write. The lines and stock are written first, then the
    // account row, then the header.
    db.transaction().require("SaveNewDocument");
    requireMode(state, DocumentWindowMode::New, "SaveNewDocument");
    // The code must already have been assigned and be positive. It becomes Kod on every row
    // written below.
    if (state.nextCode <= 0)
        throw StoreError(QStringLiteral("Belge kodu verilmemiş."));
    const ComputedLines c = checkedLines(state, header, lines);
    confirmRiskLimit(db, state, header, c.total, services);

    const qint64 code = state.nextCode;
    writeLinesAndStock(db, state, header, c.lines, code);

    if (hasAccountRow(state)) {
        AccountMovement m;
        m.tarih = header.tarih;
        m.saat = header.saat;
        m.side = accountSide(state);
        m.tur = m.side == AccountSide::Alacak ? AccountMovementType::AlacakDekontu : AccountMovementType::BorcDekontu;
        m.aciklama = header.accountDescription.trimmed();
        m.amount = c.total;
        m.vadeTarihi = header.vade;
        m.cariId = *header.cariId;
        m.fistKod = code;
        InsertAccountMovement(db, m);
        // The account balance is recomputed after its new row is inserted, using services.today.
        RecomputeAccountBalance(db, m.cariId, services.today);
    }

    DocumentSaveResult result;
    result.status = documentStatus(state, header);
    // Stock vouchers store no title and no account, and only invoices keep a due date. The status
    // is chosen by documentStatus.
    InsertDocumentHeader(db, state, header,
                         {code, documentUnvan(state, header), c.total, result.status, documentVade(state, header),
                          documentCariId(state, header)});

    // A converted document keeps its source's code: the sequence stays.
    if (state.conversion)
        result.conversionSaved = true;
    else
        writeBackNumber(db, Sequence::Fist, code);

    // The payment runs after every row is written. Its returned status replaces only
    // result.status, while the header row keeps the status written above.
    if (hasAccountRow(state))
        if (std::optional<QString> paid = PayNewDocument(services, QStringLiteral("Form11"), state, header, code, c.total))
            result.status = *paid;
    return result;
}

void InsertDocumentHeader(Database& db, const DocumentState& state, const DocumentHeader& header,
                          const NewDocumentHeaderRow& row)
{
    Query q = db.query(sqlOf(state.table).insertHeader.constData());
    // Tur stores the kind's name and FistID its number. The description is stored trimmed.
    q.bind(":Kod", row.kod).bind(":Tarih", header.tarih).bind(":Saat", header.saat).bind(":Tur", state.kindName);
    q.bind(":Unvan", row.unvan).bind(":Aciklama", header.description.trimmed()).bind(":Tutar", row.tutar);
    q.bind(":Durum", row.durum).bind(":Vade", row.vade).bind(":CariID", row.cariId).bind(":FistID", state.kind);
    q.exec();
}

std::optional<QString> PayNewDocument(const DocumentSaveServices& services, const QString& caller,
                                      const DocumentState& state, const DocumentHeader& header, qint64 kod,
                                      Money amount)
{
    // There is no payment when the document has a due date, when payment on save is off, when no
    // payment service is given, or when there is no account.
    if (header.vade || !services.paymentOnSave || !services.payment || !header.cariId)
        return std::nullopt;
    DocumentPaymentRequest request;
    request.caller = caller;
    request.state = state;
    request.code = kod;
    request.amount = amount;
    request.cariId = *header.cariId;
    request.unvan = header.unvan;
    const DocumentPaymentResult paid = services.payment->OpenDocumentPaymentWindow(request);
    // A failed booking throws DocumentPaymentFailed. Otherwise the window's status is passed back,
    // even when it is empty.
    if (paid.bookingFailed)
        throw DocumentPaymentFailed();
    return paid.status;
}

std::optional<QString> DocumentChangeRefusal(DocumentTable table, const QString& status)
{
    // An invoice that was paid, collected or put on instalments; the other
    // tables refuse a change as they refuse a delete.
    if (table != DocumentTable::Fatura)
        return DocumentDeleteRefusal(table, status);
    // Only an empty status or Veresiye lets an invoice change.
    if (!status.isEmpty() && status != DocumentStatus::Veresiye)
        return DocumentText::PaidInvoice;
    return std::nullopt;
}

std::optional<QString> DocumentDeleteRefusal(DocumentTable table, const QString& status)
{
    switch (table) {
    case DocumentTable::Fatura:
        // Invoices are never refused here. DocumentChangeRefusal applies its own invoice rule.
        return std::nullopt;
    case DocumentTable::Irsaliye:
        // A dispatch note is refused only once it is Faturali.
        if (status == DocumentStatus::Faturali)
            return DocumentText::InvoicedNote;
        return std::nullopt;
    default:
        // Orders and quotations may be deleted only while they are Bekliyor.
        if (status != DocumentStatus::Bekliyor)
            return DocumentText::ConvertedDocument;
        return std::nullopt;
    }
}

void SaveChangedDocument(Database& db, const DocumentState& state, const DocumentHeader& header,
                         const std::vector<DocumentLine>& lines, const std::vector<LoadedLine>& loaded,
                         bool headerChanged, bool linesChanged, const DocumentSaveServices& services)
{
    db.transaction().require("SaveChangedDocument");
    requireMode(state, DocumentWindowMode::Change, "SaveChangedDocument");
    // The status refusal is checked even when nothing has changed.
    if (std::optional<QString> refusal = DocumentChangeRefusal(state.table, state.editedStatus))
        throw DocumentRefused(*refusal);
    // With nothing changed, the lines are not checked and nothing is written.
    if (!headerChanged && !linesChanged)
        return;
    const ComputedLines c = checkedLines(state, header, lines);
    const qint64 code = state.editedCode;

    // The risk question is asked only when the lines change. The old rows and their stock are
    // removed before the new ones are written under the same code.
    if (linesChanged) {
        confirmRiskLimit(db, state, header, c.total, services);
        removeLinesAndStock(db, state, loaded);
        writeLinesAndStock(db, state, header, c.lines, code);
    }
    // Work on the account row and the header row happens only when the header has changed.
    if (!headerChanged)
        return;

    if (hasAccountRow(state)) {
        const bool alacak = accountSide(state) == AccountSide::Alacak;
        // The two statements differ only in the amount column, Alacak or Borc. The side chosen
        // matches the one used for the insert.
        Query q = db.query(alacak ? "update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Alacak=:Alacak,"
                                    "VadeTarihi=:VadeTarihi,CariID=:CariID where FistKod=:FistKod"
                                  : "update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Borc=:Borc,"
                                    "VadeTarihi=:VadeTarihi,CariID=:CariID where FistKod=:FistKod");
        q.bind(":Tarih", header.tarih).bind(":Saat", header.saat);
        q.bind(":Aciklama", header.accountDescription.trimmed()).bind(alacak ? ":Alacak" : ":Borc", c.total);
        q.bind(":VadeTarihi", header.vade).bind(":CariID", *header.cariId).bind(":FistKod", code);
        q.exec();
        // When the account was switched, the old account is recomputed as well. An editedCariId of
        // 0 means the loaded document had no account.
        if (state.editedCariId > 0 && state.editedCariId != *header.cariId)
            RecomputeAccountBalance(db, state.editedCariId, services.today);
        RecomputeAccountBalance(db, *header.cariId, services.today);
    }

    Query q = db.query(sqlOf(state.table).updateHeader.constData());
    q.bind(":Tarih", header.tarih).bind(":Saat", header.saat).bind(":Unvan", documentUnvan(state, header));
    q.bind(":Aciklama", header.description.trimmed()).bind(":Tutar", c.total);
    q.bind(":Durum", documentStatus(state, header)).bind(":Vade", documentVade(state, header));
    q.bind(":CariID", documentCariId(state, header)).bind(":Kod", code);
    // The exec result is taken as the number of rows changed. Zero means no header has this code,
    // and a StoreError is thrown.
    if (q.exec() == 0)
        throw StoreError(QStringLiteral("Değiştirilecek belge bulunamadı (Kod %1).").arg(code));
}

void DeleteDocument(Database& db, const DocumentState& state, const std::vector<LoadedLine>& loaded,
                    const QDate& today)
{
    db.transaction().require("DeleteDocument");
    // In Delete mode the whole document goes. A call in Change mode only removes the lines and
    // their stock.
    const bool deleteMode = state.mode == DocumentWindowMode::Delete;
    requireMode(state, deleteMode ? DocumentWindowMode::Delete : DocumentWindowMode::Change, "DeleteDocument");
    // The delete refusal applies only in Delete mode.
    if (deleteMode)
        if (std::optional<QString> refusal = DocumentDeleteRefusal(state.table, state.editedStatus))
            throw DocumentRefused(*refusal);
    removeLinesAndStock(db, state, loaded);
    if (!deleteMode)
        return;
    // deleteMode is passed as true, so a dispatch note under the same code is removed too.
    DeleteDocumentLinks(db, state.table, state.editedCode, state.editedId, state.editedCariId, true, today);
    ReopenSourceDocument(db, state.editedCode);
}

void DeleteDocumentLinks(Database& db, DocumentTable table, qint64 kod, qint64 id, qint64 cariId, bool deleteMode,
                         const QDate& today)
{
    db.transaction().require("DeleteDocumentLinks");
    if (table == DocumentTable::Fatura) {
        // The accounts are collected before the rows are deleted, so that every affected account,
        // plus the document's own, can be recomputed afterwards.
        std::set<qint64> accounts = idsOfCode(db, "select CariID From Data where FistKod=:FistKod", kod);
        if (cariId > 0)
            accounts.insert(cariId);
        execWithCode(db, "DELETE FROM Data WHERE FistKod=:FistKod", ":FistKod", kod);
        for (qint64 account : accounts)
            RecomputeAccountBalance(db, account, today);

        // Bank and cash rows are deleted only when at least one id with that code is found. Each
        // affected balance is then recomputed.
        const std::set<qint64> banks = idsOfCode(db, "select BankaID From BankaData where FistKod=:FistKod", kod);
        if (!banks.empty()) {
            execWithCode(db, "DELETE FROM BankaData WHERE FistKod=:FistKod", ":FistKod", kod);
            for (qint64 bank : banks)
                RecomputeBankBalance(db, bank);
        }
        const std::set<qint64> boxes = idsOfCode(db, "select KasaID From KasaData where FistKod=:FistKod", kod);
        if (!boxes.empty()) {
            execWithCode(db, "DELETE FROM KasaData WHERE FistKod=:FistKod", ":FistKod", kod);
            for (qint64 box : boxes)
                RecomputeCashBoxBalance(db, box);
        }
        // Cheque and note rows of the code are deleted without any balance step.
        execWithCode(db, "DELETE FROM CekSenet WHERE FistKod=:FistKod", ":FistKod", kod);

        // The dispatch note the invoice was made from goes with it.
        if (deleteMode && codeExists(db, "select Kod from Irsaliye where Kod=:Kod", kod))
            execWithCode(db, "DELETE FROM Irsaliye WHERE Kod=:Kod", ":Kod", kod);
    }
    // The header is deleted by ID for every table. Zero affected rows throws a StoreError.
    Query q = db.query(sqlOf(table).deleteHeader.constData());
    q.bind(":ID", id);
    if (q.exec() == 0)
        throw StoreError(QStringLiteral("Silinecek belge bulunamadı (ID %1).").arg(id));
}

void ReopenSourceDocument(Database& db, qint64 code)
{
    db.transaction().require("ReopenSourceDocument");
    const char* update = nullptr;
    // When the code exists in both tables, Siparis is tested first and wins. Setting the status
    // back to Bekliyor lets the source be converted again.
    if (codeExists(db, "select Kod from Siparis where Kod=:Kod", code))
        update = "Update Siparis set Durum=:Durum  WHERE Kod=:Kod";
    else if (codeExists(db, "select Kod from Teklif where Kod=:Kod", code))
        update = "Update Teklif set Durum=:Durum  WHERE Kod=:Kod";
    else
        return;
    Query q = db.query(update);
    q.bind(":Durum", DocumentStatus::Bekliyor).bind(":Kod", code);
    q.exec();
}

namespace {

// Field names match the column names so that nextRecord can fill them through the ColumnField
// lists in LoadDocument.
struct HeaderRow {
    qint64 ID = 0, Kod = 0, FistID = 0;
    QDate Tarih;
    QTime Saat;
    QString Tur, Unvan, Aciklama, Durum;
    std::optional<QDate> Vade;
    std::optional<qint64> CariID;
};

struct LineRow {
    std::optional<qint64> StokID;
    std::optional<Quantity> Miktar, Indirim;
    QString BirimAdi, SatisKDV;
    std::optional<Money> BirimFiyat;
    qint64 KDV = 0;
};

QString stockName(Database& db, qint64 stokId)
{
    Query q = db.query("select StokAdi from Stok where ID=:ID");
    q.bind(":ID", stokId);
    return q.next() ? q.text("StokAdi") : QString();
}

} // namespace

std::optional<LoadedDocument> LoadDocument(Database& db, DocumentTable table, qint64 id)
{
    // The column maps are built once, on the first call.
    static const ColumnField<HeaderRow> headerColumns[] = {
        {"ID", &HeaderRow::ID},         {"Kod", &HeaderRow::Kod},       {"FistID", &HeaderRow::FistID},
        {"Tarih", &HeaderRow::Tarih},   {"Saat", &HeaderRow::Saat},     {"Tur", &HeaderRow::Tur},
        {"Unvan", &HeaderRow::Unvan},   {"Aciklama", &HeaderRow::Aciklama}, {"Durum", &HeaderRow::Durum},
        {"Vade", &HeaderRow::Vade},     {"CariID", &HeaderRow::CariID},
    };
    static const ColumnField<LineRow> lineColumns[] = {
        {"StokID", &LineRow::StokID},     {"Miktar", &LineRow::Miktar},         {"Indirim", &LineRow::Indirim},
        {"BirimAdi", &LineRow::BirimAdi}, {"SatisKDV", &LineRow::SatisKDV},     {"BirimFiyat", &LineRow::BirimFiyat},
        {"KDV", &LineRow::KDV},
    };
    const TableSql& sql = sqlOf(table);

    std::optional<HeaderRow> row;
    {
        Query q = db.query(sql.selectHeader.constData());
        q.bind(":ID", id);
        row = nextRecord(q, headerColumns);
    }
    if (!row)
        return std::nullopt;

    LoadedDocument doc;
    doc.id = row->ID;
    doc.kod = row->Kod;
    doc.kind = int(row->FistID);
    doc.kindName = row->Tur;
    doc.status = row->Durum;
    doc.header.tarih = row->Tarih;
    doc.header.saat = row->Saat;
    doc.header.cariId = row->CariID;
    doc.header.unvan = row->Unvan;
    doc.header.description = row->Aciklama;
    doc.header.vade = row->Vade;
    // For invoices, the account description is taken from the first Data row with the document's
    // code. It stays empty when there is none.
    if (table == DocumentTable::Fatura) {
        Query q = db.query("select Aciklama from Data where FistKod=:FistKod");
        q.bind(":FistKod", doc.kod);
        if (q.next())
            doc.header.accountDescription = q.text("Aciklama");
    }

    // All line rows are read before stockName runs its own queries. The line query's scope ends
    // first.
    std::vector<LineRow> rows;
    {
        Query q = db.query(sql.selectLines.constData());
        q.bind(":Kod", doc.kod);
        while (std::optional<LineRow> line = nextRecord(q, lineColumns))
            rows.push_back(std::move(*line));
    }
    for (const LineRow& r : rows) {
        DocumentLine line;
        line.sn = r.StokID;
        line.ac = r.StokID ? stockName(db, *r.StokID) : QString();
        line.mi = r.Miktar;
        line.bi = r.BirimAdi;
        line.bif = r.BirimFiyat;
        line.in = r.Indirim;
        line.k = r.KDV;
        line.kd = r.SatisKDV;
        doc.lines.push_back(line);
        // loaded keeps the raw stored values, with 0 for a missing stock and a zero quantity for a
        // missing amount. removeLinesAndStock later reverses exactly these.
        doc.loaded.push_back({r.StokID.value_or(0), r.Miktar.value_or(Quantity())});
    }
    // RecomputeTotals drops lines without a stock and fills in defaults, so doc.lines can be
    // shorter than doc.loaded.
    doc.total = RecomputeTotals(doc.lines);
    return doc;
}

DocumentState ExistingDocumentState(const LoadedDocument& document, DocumentTable table, const QString& mode)
{
    DocumentState state;
    state.kind = document.kind;
    state.kindName = document.kindName;
    state.table = table;
    state.direction = DocumentKindDirection(document.kind);
    state.mode = mode;
    state.editedCode = document.kod;
    // An editedCariId of 0 stands for "no account" in the checks in SaveChangedDocument and
    // DeleteDocumentLinks.
    state.editedCariId = document.header.cariId.value_or(0);
    state.editedId = document.id;
    state.editedStatus = document.status;
    return state;
}

qint64 DocumentIdOfCode(Database& db, DocumentTable table, qint64 kod)
{
    Query q = db.query(sqlOf(table).idOfCode.constData());
    q.bind(":Kod", kod);
    // Returns 0 when no header has that code.
    return q.next() ? q.integer("ID") : 0;
}

qint64 NearestRemainingCode(Database& db, DocumentTable table, qint64 kod)
{
    Query q = db.query(sqlOf(table).nearestCode.constData());
    q.bind(":Kod", kod);
    return q.next() ? q.integer(0) : 0;
}

// --- conversions -------------------------------------------------------------

Converter converterFor(DocumentTable source, int targetKind)
{
    // Both bounds of each range are included.
    const auto in = [targetKind](int first, int last) { return targetKind >= first && targetKind <= last; };
    switch (source) {
    case DocumentTable::Irsaliye:
        if (in(17, 19) || in(21, 23))
            return Converter::ToInvoice;
        break;
    case DocumentTable::Teklif:
        if (in(32, 33))
            return Converter::QuotationToOrder;
        // A quotation that is not converted to an order falls through to the order rules below, so
        // it can also become an invoice or a dispatch note.
        [[fallthrough]];
    case DocumentTable::Siparis:
        if (in(1, 5))
            return Converter::ToInvoice;
        if (in(17, 19))
            return Converter::ToDispatchNote;
        break;
    case DocumentTable::Fatura:
        break;
    }
    // Any other pair throws, including every pair with an invoice as its source.
    throw std::invalid_argument("converterFor: no such conversion");
}

namespace {

DocumentTable targetTable(Converter converter)
{
    switch (converter) {
    case Converter::ToInvoice:
        return DocumentTable::Fatura;
    case Converter::QuotationToOrder:
        return DocumentTable::Siparis;
    case Converter::ToDispatchNote:
        return DocumentTable::Irsaliye;
    }
    // Reached only for a value outside the enum.
    return DocumentTable::Fatura;
}

// "Tekliften", "Siparişten", "İrsaliyeden".
QString sourceWord(DocumentTable source)
{
    switch (source) {
    case DocumentTable::Teklif:
        return QStringLiteral("Tekliften");
    case DocumentTable::Siparis:
        return QStringLiteral("Siparişten");
    case DocumentTable::Irsaliye:
        return QStringLiteral("İrsaliyeden");
    case DocumentTable::Fatura:
        break;
    }
    throw std::invalid_argument("no conversion from invoices");
}

} // namespace

QString ConversionCaption(Converter converter, int targetKind)
{
    const QString name = DocumentKindName(targetKind);
    switch (converter) {
    case Converter::ToInvoice:
        return name + QStringLiteral(" Faturası Ekle  ( AKTAR )");
    case Converter::QuotationToOrder:
        return name + QStringLiteral(" Ekle");
    case Converter::ToDispatchNote:
        return name + QStringLiteral(" İrsaliyesi Ekle");
    }
    return name;
}

// Every converter names its source the same way.
QString ConversionDescription([[maybe_unused]] Converter converter, DocumentTable source, qint64 code)
{
    // For example, code 42 from Siparis gives "[42 Kodlu Siparişten Aktarıldı]". An invoice source
    // throws inside sourceWord.
    return QStringLiteral("[%1 Kodlu %2 Aktarıldı]").arg(code).arg(sourceWord(source));
}

std::optional<QString> ConversionRefusal(const QString& sourceStatus)
{
    // Only a source that is still Bekliyor may be converted.
    if (sourceStatus != DocumentStatus::Bekliyor)
        return DocumentText::ConvertedSource;
    return std::nullopt;
}

DocumentState ConversionState(const LoadedDocument& source, DocumentTable sourceTable, int targetKind)
{
    if (std::optional<QString> refusal = ConversionRefusal(source.status))
        throw DocumentRefused(*refusal);
    const Converter converter = converterFor(sourceTable, targetKind);
    DocumentState state;
    state.kind = targetKind;
    state.kindName = DocumentKindName(targetKind);
    state.table = targetTable(converter);
    state.direction = DocumentKindDirection(targetKind);
    state.mode = DocumentWindowMode::New;
    // The target reuses the source's code. Because conversion is set, SaveNewDocument then leaves
    // the code sequence alone.
    state.nextCode = source.kod;
    state.conversion = true;
    // True for an order or quotation converted to an invoice or dispatch note. False for a
    // dispatch note source and for QuotationToOrder. For example, Teklif with kind 33 gives
    // QuotationToOrder, so the flag is false.
    state.conversionFromOrderOrQuotation = sourceTable != DocumentTable::Irsaliye && converter != Converter::QuotationToOrder;
    return state;
}

void MarkConvertedSource(Database& db, Converter converter, DocumentTable source, qint64 code)
{
    db.transaction().require("MarkConvertedSource");
    const TableSql& sql = sqlOf(source);
    QString aciklama;
    {
        // The status is read again inside the transaction, so a source already converted is
        // refused here as well.
        Query q = db.query(sql.selectSource.constData());
        q.bind(":Kod", code);
        if (!q.next())
            throw StoreError(QStringLiteral("Aktarılan kayıt bulunamadı (Kod %1).").arg(code));
        if (ConversionRefusal(q.text("Durum")))
            throw DocumentRefused(DocumentText::ConvertedSource);
        aciklama = q.text("Aciklama");
    }

    QString status;
    switch (converter) {
    case Converter::ToInvoice:
        status = DocumentStatus::Faturali;
        // The new text is appended to the stored description; it does not replace it.
        aciklama += QStringLiteral("[%1 Kodlu  Faturaya Aktarıldı]").arg(code);
        break;
    case Converter::QuotationToOrder:
        status = DocumentStatus::Sipariste;
        aciklama += QStringLiteral("[%1 Kodlu  Siparişe Aktarıldı]").arg(code);
        break;
    case Converter::ToDispatchNote:
        status = DocumentStatus::Sevk;
        aciklama += QStringLiteral("[%1 Kodlu İrsaliyeye Aktarıldı]").arg(code);
        break;
    }
    {
        Query q = db.query(sql.markSource.constData());
        q.bind(":Durum", status).bind(":Aciklama", aciklama).bind(":Kod", code);
        q.exec();
    }
    // Only a conversion to an invoice marks the source's stock movements.
    if (converter != Converter::ToInvoice)
        return;

    MarkStockMovementsConverted(db, code, QStringLiteral(" [Faturaya Aktarıldı]"));
}

void MarkStockMovementsConverted(Database& db, qint64 code, const QString& mark)
{
    QString movement;
    {
        // Takes the description of the lowest-ID movement, adds the mark, and writes that text to
        // every movement of the code.
        Query q = db.query("select Aciklama from StokData where FistKod=:Kod order by ID");
        q.bind(":Kod", code);
        // When the code has no movements, nothing is changed.
        if (!q.next())
            return;
        movement = q.text("Aciklama");
    }
    Query q = db.query("update StokData set Aciklama=:Aciklama where FistKod=:Kod");
    q.bind(":Aciklama", movement + mark).bind(":Kod", code);
    q.exec();
}

bool TakesCriticalStock(const DocumentState& state, const FoundStock& stock)
{
    // For example, KritikAdet 5 with Kalan 5 returns true. An unknown Kalan or a KritikAdet of 0
    // returns false.
    return state.direction == QLatin1String("Cikan") && stock.KritikAdet > 0 && stock.Kalan &&
           *stock.Kalan <= Quantity::fromInt(stock.KritikAdet);
}

StockLineResult AddStockLineTo(Database& db, const DocumentState& state, const FoundStock& stock,
                               std::vector<DocumentLine>& lines)
{
    StockLineResult result;
    // A stock already on a line raises that line's quantity by one instead of adding a new line.
    for (size_t i = 0; i < lines.size(); ++i) {
        DocumentLine& line = lines[i];
        if (line.sn != stock.ID)
            continue;
        const Quantity raised = line.mi.value_or(Quantity()) + Quantity::fromInt(1);
        result.row = int(i);
        // The raised product is checked against the document's total limit, not LineProduct. For
        // example, quantity 2 at 10.00 is checked as 3 × 10.00. A refusal leaves the line
        // unchanged.
        if (!LineAmountWithin(raised, line.bif.value_or(Money()), DocumentLimits::Total)) {
            result.outcome = StockLineOutcome::Refused;
            return result;
        }
        line.mi = raised;
        result.outcome = StockLineOutcome::Raised;
        return result;
    }
    DocumentLine line;
    line.sn = stock.ID;
    line.ac = stock.StokAdi;
    line.mi = Quantity::fromInt(1);
    line.bi = stock.Birim;
    line.k = stock.KdvOrani;
    // For kind 1, the price and VAT text come from the stock card. Without a card, the price is 0
    // and the VAT text is empty.
    if (state.kind == 1) {
        // Found by barcode or number, the purchase price is read from the card.
        const std::optional<StockCard> card = LoadStockCard(db, stock.ID);
        line.bif = card ? card->AlisFiyati.value_or(Money()) : Money();
        line.kd = card ? card->AlisKDV : QString();
    } else {
        line.bif = stock.SatisFiyati;
        line.kd = stock.SatisKDV;
    }
    // Unfilled lines are removed before the new one is appended, so the new line's row is always
    // the last index.
    std::erase_if(lines, [](const DocumentLine& l) { return !l.sn; });
    lines.push_back(line);
    result.row = int(lines.size()) - 1;
    return result;
}

} // namespace ferlo
