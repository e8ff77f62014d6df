/*
 * Stores producer (Mustahsil) documents, whose notes live in Irsaliye and whose receipts live in
 * Fatura. A new save first checks the input. It then recomputes the totals with the stopaj, SGK
 * and borsa deductions taken off, and writes the Mustahsil rows together with their stock
 * movements. For a receipt it also writes the account row and its balance, and then the header,
 * the sequence and the payment. A change takes the loaded lines' stock back before writing the
 * lines again, and a delete removes the links before the lines. A note of kind 20 or 24 converts
 * into a receipt under the same code: the receipt writes no lines of its own, and
 * MarkProducerNoteConverted closes the note afterwards in the same posting.
 */
#include "stock_docs/ProducerDocuments.h"

#include "accounts/AccountLedger.h"
#include "stock_docs/StockLedger.h"
#include "stock_docs/StockLookup.h"
#include "store/Database.h"
#include "store/Sequences.h"

#include <QByteArray>
#include <stdexcept>

namespace ferlo {

namespace {

// The header statements of the two tables a producer document lives in; the
// table name comes from the fixed table list, never from input.
QByteArray updateHeaderSql(DocumentTable table)
{
    // The row is found by Kod, not ID. Durum and Vade are bound from the header on every change,
    // so statusOf decides them again each time.
    return "update " + documentTableName(table).toUtf8()
           + " set Tarih=:Tarih,Saat=:Saat,Unvan=:Unvan,Aciklama=:Aciklama,Tutar=:Tutar,Durum=:Durum,"
             "Vade=:Vade,CariID=:CariID where Kod=:Kod";
}

void requireProducer(const DocumentState& state, const QString& mode, const char* routine)
{
    // Rejects a kind that is not a producer kind, a mode other than the routine's own, or a table
    // other than Fatura or Irsaliye. The StoreError it raises names the routine, the kind and the
    // mode.
    if (!isProducerKind(state.kind) || state.mode != mode
        || (state.table != DocumentTable::Fatura && state.table != DocumentTable::Irsaliye))
        throw StoreError(QStringLiteral("%1 bu belge için çağrılamaz (tür %2, %3).")
                             .arg(QString::fromUtf8(routine))
                             .arg(state.kind)
                             .arg(state.mode));
}

TStockDirection directionOf(const DocumentState& state)
{
    // Any direction text other than "Cikan", including an empty one, counts as Giren.
    return state.direction == QLatin1String("Cikan") ? TStockDirection::Cikan : TStockDirection::Giren;
}

bool isReceipt(const DocumentState& state)
{
    // The table decides whether a document is a receipt, not its kind: Fatura rows are receipts
    // and Irsaliye rows are notes.
    return state.table == DocumentTable::Fatura;
}

// Only receipts have a due date.
std::optional<QDate> dueDate(const DocumentState& state, const DocumentHeader& header)
{
    return isReceipt(state) ? header.vade : std::nullopt;
}

QString statusOf(const DocumentState& state, const DocumentHeader& header)
{
    // A note always waits ("Bekliyor") so that it can be converted later. A receipt is "Veresiye"
    // when it has a due date, and otherwise gets the empty unpaid text.
    if (!isReceipt(state))
        return DocumentStatus::Bekliyor;
    return dueDate(state, header) ? DocumentStatus::Veresiye : DocumentStatus::Unpaid;
}

// Refuses what was typed, then computes the lines and totals to store.
struct Checked {
    std::vector<DocumentLine> lines;
    ProducerTotals totals;
};
Checked checked(const DocumentState& state, const DocumentHeader& header, const std::vector<DocumentLine>& lines,
                const ProducerRates& rates)
{
    // The refusal comes before anything else, so a refused save computes and writes nothing.
    if (std::optional<QString> refusal = ProducerSaveRefusal(state, header, lines, rates))
        throw DocumentRefused(*refusal);
    // The recompute works on the copy in c.lines, so the caller's lines keep the totals they had.
    Checked c{lines, {}};
    c.totals = RecomputeProducerTotals(c.lines, rates);
    return c;
}

// The Mustahsil rows with the rates and their stock movements under `code`;
// the receipt of a conversion writes neither (it shares its note's).
void writeLinesAndStock(Database& db, const DocumentState& state, const DocumentHeader& header,
                        const std::vector<DocumentLine>& lines, const ProducerRates& rates, qint64 code)
{
    // A conversion's receipt returns here before any Mustahsil row or movement is written, so its
    // note's rows and stock are not counted twice.
    if (state.conversion && isReceipt(state))
        return;
    StockMovementInput move;
    move.cariId = header.cariId;
    move.tarih = header.tarih;
    move.saat = header.saat;
    // Every movement of the code carries the same description, FistKod and FistID. This lets the
    // first reversal in removeLinesAndStock find all of them by the code.
    move.aciklama = ProducerMovementText(code, state.table);
    move.fistKod = code;
    move.fistId = state.kind;
    for (const DocumentLine& line : lines) {
        Query q = db.query("INSERT INTO Mustahsil (Kod,StokID,Miktar,BirimAdi,BirimFiyat,StopajOran,SgkOran,BorsaOran) "
                           "VALUES (:Kod,:StokID,:Miktar,:BirimAdi,:BirimFiyat,:StopajOran,:SgkOran,:BorsaOran)");
        // Each row stores the document's three rates, so every Mustahsil row of a code holds the
        // same rates, and LoadProducerDocument reads them back from the last row.
        q.bind(":Kod", code).bind(":StokID", *line.sn).bind(":Miktar", *line.mi).bind(":BirimAdi", line.bi);
        q.bind(":BirimFiyat", *line.bif).bind(":StopajOran", rates.stopaj).bind(":SgkOran", rates.sgk);
        q.bind(":BorsaOran", rates.borsa);
        q.exec();
        move.stokId = *line.sn;
        move.miktar = *line.mi;
        PostStockMovement(db, move, directionOf(state));
    }
}

// The Mustahsil rows of the edited code and the stock its loaded lines
// moved: the first reversal deletes every movement of the code, each takes
// its own line's quantity back.
void removeLinesAndStock(Database& db, const DocumentState& state, const std::vector<LoadedLine>& loaded)
{
    // With an empty loaded list, only the Mustahsil rows are deleted and ReverseStockMovement is
    // never called.
    Query q = db.query("DELETE FROM Mustahsil WHERE Kod=:Kod");
    q.bind(":Kod", state.editedCode);
    q.exec();
    bool first = true;
    for (const LoadedLine& line : loaded) {
        ReverseStockMovement(db, line.sn, 0, line.mi, first ? state.editedCode : 0, directionOf(state));
        first = false;
    }
}

AccountSide sideOf(const DocumentState& state)
{
    // Producer stock coming in (Giren) credits the account (Alacak). A Cikan document, such as a
    // return, debits it (Borc).
    return directionOf(state) == TStockDirection::Giren ? AccountSide::Alacak : AccountSide::Borc;
}

} // namespace

bool isProducerKind(int kind)
{
    // A kind that documentKind does not know is not a producer kind.
    const DocumentKindInfo* info = documentKind(kind);
    return info && info->window == DocumentWindowKind::Producer;
}

QString ProducerRateText(const Money& rate)
{
    // Four decimals, trailing zeros dropped down to one.
    const std::int64_t units = rate.units() < 0 ? -rate.units() : rate.units();
    // The sign is written separately and the absolute units are formatted, so a negative rate
    // keeps its fraction digits. The decimal separator is a comma.
    QString text = QStringLiteral("%1%2,%3")
                       .arg(rate.units() < 0 ? QStringLiteral("-") : QString())
                       .arg(units / Money::Scale)
                       .arg(units % Money::Scale, 4, 10, QLatin1Char('0'));
    // Example: "2,5000" is chopped to "2,5", while "2,0000" stops at "2,0" because the loop keeps
    // one digit after the comma.
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QStringLiteral(",0")))
        text.chop(1);
    return text;
}

std::optional<Money> ParseProducerRate(const QString& caption)
{
    Money rate;
    // The caption is trimmed first. Any text that Money::parse rejects gives nothing rather than a
    // zero rate.
    if (!Money::parse(caption.trimmed(), &rate))
        return std::nullopt;
    return rate;
}

ProducerTotals RecomputeProducerTotals(std::vector<DocumentLine>& lines, const ProducerRates& rates)
{
    ProducerTotals t;
    t.toplam = RecomputeTotals(lines);
    t.stopaj = PercentOf(t.toplam, rates.stopaj);
    t.sgk = PercentOf(t.toplam, rates.sgk);
    t.borsa = PercentOf(t.toplam, rates.borsa);
    // The three deductions are summed before they are subtracted. Example: a toplam of 1000 with
    // deductions of 20, 10 and 2 gives a genelToplam of 968.
    t.genelToplam = t.toplam - (t.stopaj + t.sgk + t.borsa);
    return t;
}

std::optional<QString> ProducerSaveRefusal(const DocumentState& state, const DocumentHeader& header,
                                           const std::vector<DocumentLine>& lines, const ProducerRates& rates)
{
    if (std::optional<QString> refusal = DocumentSaveRefusal(state, header, lines))
        return refusal;
    // This works on a copy because RecomputeProducerTotals writes each line's total. An overflow
    // in any sum counts as passing the total limit.
    std::vector<DocumentLine> copy = lines;
    try {
        const ProducerTotals totals = RecomputeProducerTotals(copy, rates);
        // A net below zero, which happens when the deductions exceed the total, is refused with
        // its own text before the limit is checked.
        if (totals.net() < Money())
            return ProducerText::NegativeNet;
        if (totals.net() > DocumentLimits::Total)
            return DocumentText::TotalLimit;
    } catch (const std::overflow_error&) {
        return DocumentText::TotalLimit;
    }
    return std::nullopt;
}

ProducerLineResult AddProducerStockLine(Database& db, const DocumentState& state, const FoundStock& stock,
                                        const ProducerRates& rates, std::vector<DocumentLine>& lines)
{
    ProducerLineResult result;
    // A campaign bundle is refused before any line is touched. The campaign flag lets the caller
    // tell this case apart from a limit refusal.
    if (stock.isCampaign) {
        result.outcome = StockLineOutcome::Refused;
        result.campaign = true;
        return result;
    }
    // AddStockLineTo may raise a quantity, append a line or drop the picker's blank lines.
    // Restoring this copy undoes all of these at once when the net total would pass the limit.
    std::vector<DocumentLine> before = lines;
    const StockLineResult added = AddStockLineTo(db, state, stock, lines);
    result.outcome = added.outcome;
    result.row = added.row;
    if (added.outcome == StockLineOutcome::Refused)
        return result;
    // The net total the added line would make.
    bool within = true;
    try {
        std::vector<DocumentLine> copy = lines;
        // Unlike AddStockLineTo's own check, this limit is tested on the net after the deductions,
        // over every line.
        within = RecomputeProducerTotals(copy, rates).genelToplam <= DocumentLimits::Total;
    } catch (const std::overflow_error&) {
        within = false;
    }
    if (!within) {
        lines = std::move(before);
        result.outcome = StockLineOutcome::Refused;
    }
    return result;
}

QString ProducerMovementText(qint64 code, DocumentTable table)
{
    // The movement text has two spaces before the bracket, while the account text below has one,
    // so the two texts differ.
    return QStringLiteral("[ %1 Kodlu  ] %2 İşlemi").arg(code).arg(documentTableName(table));
}

QString ProducerAccountText(qint64 code, DocumentTable table)
{
    return QStringLiteral("[ %1 Kodlu ] %2 İşlemi").arg(code).arg(documentTableName(table));
}

DocumentSaveResult SaveNewProducerDocument(Database& db, const DocumentState& state, const DocumentHeader& header,
                                           const std::vector<DocumentLine>& lines, const ProducerRates& rates,
                                           const DocumentSaveServices& services)
{
    // Both checks raise before anything is written. A new save needs a positive nextCode, which
    // for a conversion is the note's code.
    db.transaction().require("SaveNewProducerDocument");
    requireProducer(state, DocumentWindowMode::New, "SaveNewProducerDocument");
    if (state.nextCode <= 0)
        throw StoreError(QStringLiteral("Belge kodu verilmemiş."));
    const Checked c = checked(state, header, lines, rates);
    const Money net = c.totals.net();
    const qint64 code = state.nextCode;

    writeLinesAndStock(db, state, header, c.lines, rates, code);

    // Only a receipt writes an account row. The cariId is present because DocumentSaveRefusal
    // requires an account for every kind outside 26..31.
    if (isReceipt(state)) {
        AccountMovement m;
        m.tarih = header.tarih;
        m.saat = header.saat;
        m.side = sideOf(state);
        m.tur = m.side == AccountSide::Alacak ? AccountMovementType::AlacakDekontu : AccountMovementType::BorcDekontu;
        m.aciklama = header.accountDescription.trimmed();
        m.amount = net;
        m.vadeTarihi = header.vade;
        m.cariId = *header.cariId;
        m.fistKod = code;
        InsertAccountMovement(db, m);
        RecomputeAccountBalance(db, m.cariId, services.today);
    }

    DocumentSaveResult result;
    result.status = statusOf(state, header);
    // The header stores the net after deductions as Tutar, and Vade only for a receipt.
    InsertDocumentHeader(db, state, header,
                         {code, header.unvan, net, result.status, dueDate(state, header), header.cariId});

    // The receipt of a conversion keeps its note's code: the sequence stays.
    if (state.conversion)
        result.conversionSaved = true;
    else
        writeBackNumber(db, Sequence::Fist, code);

    // Only a receipt goes to the payment window, called as "FormMustahsil". The booked payment
    // kind replaces the status returned to the caller, while the stored Durum stays as written.
    if (isReceipt(state))
        if (std::optional<QString> paid =
                PayNewDocument(services, QStringLiteral("FormMustahsil"), state, header, code, net))
            result.status = *paid;
    return result;
}

void SaveChangedProducerDocument(Database& db, const DocumentState& state, const DocumentHeader& header,
                                 const std::vector<DocumentLine>& lines, const ProducerRates& rates,
                                 const std::vector<LoadedLine>& loaded, bool headerChanged, bool linesChanged,
                                 const DocumentSaveServices& services)
{
    db.transaction().require("SaveChangedProducerDocument");
    requireProducer(state, DocumentWindowMode::Change, "SaveChangedProducerDocument");
    // The refusal by the loaded Durum is checked first. When nothing changed, the input itself is
    // never checked.
    if (std::optional<QString> refusal = DocumentChangeRefusal(state.table, state.editedStatus))
        throw DocumentRefused(*refusal);
    if (!headerChanged && !linesChanged)
        return;
    // The input is checked even for a header-only change, because the net written to Data and to
    // the header comes from these lines.
    const Checked c = checked(state, header, lines, rates);
    const Money net = c.totals.net();
    const qint64 code = state.editedCode;

    // A header-only change leaves the Mustahsil rows and the stock untouched.
    if (linesChanged) {
        removeLinesAndStock(db, state, loaded);
        writeLinesAndStock(db, state, header, c.lines, rates, code);
    }
    if (!headerChanged)
        return;

    if (isReceipt(state)) {
        const bool alacak = sideOf(state) == AccountSide::Alacak;
        // The Data row is found by FistKod, and only the column of the document's side is
        // rewritten.
        Query q = db.query(alacak ? "update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Alacak=:Alacak,"
                                    "VadeTarihi=:VadeTarihi,CariID=:CariID where FistKod=:FistKod"
                                  : "update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Borc=:Borc,"
                                    "VadeTarihi=:VadeTarihi,CariID=:CariID where FistKod=:FistKod");
        q.bind(":Tarih", header.tarih).bind(":Saat", header.saat);
        q.bind(":Aciklama", header.accountDescription.trimmed()).bind(alacak ? ":Alacak" : ":Borc", net);
        q.bind(":VadeTarihi", header.vade).bind(":CariID", *header.cariId).bind(":FistKod", code);
        q.exec();
        // When the receipt moved to another account, the old account is recomputed as well, so it
        // drops the amount.
        if (state.editedCariId > 0 && state.editedCariId != *header.cariId)
            RecomputeAccountBalance(db, state.editedCariId, services.today);
        RecomputeAccountBalance(db, *header.cariId, services.today);
    }
    Query q = db.query(updateHeaderSql(state.table).constData());
    q.bind(":Tarih", header.tarih).bind(":Saat", header.saat).bind(":Unvan", header.unvan);
    q.bind(":Aciklama", header.description.trimmed()).bind(":Tutar", net);
    q.bind(":Durum", statusOf(state, header)).bind(":Vade", dueDate(state, header));
    q.bind(":CariID", header.cariId).bind(":Kod", code);
    // When no header row matches, StoreError rolls back the whole posting, including the lines
    // already rewritten.
    if (q.exec() == 0)
        throw StoreError(QStringLiteral("Değiştirilecek belge bulunamadı (Kod %1).").arg(code));
}

void DeleteProducerDocument(Database& db, const DocumentState& state, const std::vector<LoadedLine>& loaded,
                            const QDate& today)
{
    db.transaction().require("DeleteProducerDocument");
    requireProducer(state, DocumentWindowMode::Delete, "DeleteProducerDocument");
    if (std::optional<QString> refusal = DocumentDeleteRefusal(state.table, state.editedStatus))
        throw DocumentRefused(*refusal);
    // The links and the header row go first. If the header row is gone, DeleteDocumentLinks raises
    // before any line or stock is touched.
    DeleteDocumentLinks(db, state.table, state.editedCode, state.editedId, state.editedCariId, true, today);
    removeLinesAndStock(db, state, loaded);
}

std::optional<LoadedProducerDocument> LoadProducerDocument(Database& db, DocumentTable table, qint64 id)
{
    // The generic lines from LoadDocument are discarded. The producer lines are read from
    // Mustahsil in ID order.
    std::optional<LoadedDocument> doc = LoadDocument(db, table, id);
    if (!doc)
        return std::nullopt;
    LoadedProducerDocument out{std::move(*doc), ProducerRates{}};
    LoadedDocument& d = out.document;
    d.lines.clear();
    d.loaded.clear();
    Query q = db.query("select StokID,Miktar,BirimAdi,BirimFiyat,StopajOran,SgkOran,BorsaOran from Mustahsil "
                       "where Kod=:Kod order by ID");
    q.bind(":Kod", d.kod);
    std::vector<std::pair<DocumentLine, qint64>> rows;
    while (q.next()) {
        DocumentLine line;
        if (!q.isNull("StokID"))
            line.sn = q.integer("StokID");
        if (!q.isNull("Miktar"))
            line.mi = q.quantity("Miktar");
        line.bi = q.text("BirimAdi");
        if (!q.isNull("BirimFiyat"))
            line.bif = q.money("BirimFiyat");
        // The rates of the last line are those in force.
        out.rates = {q.money("StopajOran"), q.money("SgkOran"), q.money("BorsaOran")};
        // A line with a null StokID or Miktar is loaded as stock 0 or a zero quantity.
        d.loaded.push_back({line.sn.value_or(0), line.mi.value_or(Quantity())});
        d.lines.push_back(std::move(line));
    }
    // Each name is looked up separately. A stock that has been deleted leaves an empty name.
    for (DocumentLine& line : d.lines) {
        if (!line.sn)
            continue;
        Query name = db.query("select StokAdi from Stok where ID=:ID");
        name.bind(":ID", *line.sn);
        line.ac = name.next() ? name.text("StokAdi") : QString();
    }
    // When there are no rows, the rates stay default-constructed.
    d.total = RecomputeProducerTotals(d.lines, out.rates).net();
    return out;
}

DocumentState ProducerConversionState(const LoadedDocument& note)
{
    // Only notes of kind 20 or 24 convert here. Any other kind raises invalid_argument, and a note
    // that no longer waits raises DocumentRefused.
    if (note.kind != 20 && note.kind != 24)
        throw std::invalid_argument("ProducerConversionState: not a producer dispatch note");
    if (std::optional<QString> refusal = ConversionRefusal(note.status))
        throw DocumentRefused(*refusal);
    // A return note becomes a return receipt.
    DocumentState state = NewDocumentState(note.kind == 20 ? 6 : 14, note.kod);
    // The conversion flag makes the save skip the lines, the stock and the sequence write-back, so
    // the receipt reuses the note's code.
    state.conversion = true;
    return state;
}

QString ProducerConversionCaption(int receiptKind)
{
    // Kind 14 is the return receipt, and every other kind gets the plain receipt caption.
    return receiptKind == 14 ? QStringLiteral("Mustahsil İade Makbuzu Ekle ( AKTAR )")
                             : QStringLiteral("Mustahsil Makbuzu Ekle ( AKTAR )");
}

void MarkProducerNoteConverted(Database& db, qint64 code)
{
    db.transaction().require("MarkProducerNoteConverted");
    {
        // Durum is read again inside the posting, so a note converted in the meantime is refused,
        // and a note that is gone raises StoreError before anything is updated.
        Query q = db.query("select Durum from Irsaliye where Kod=:Kod");
        q.bind(":Kod", code);
        if (!q.next())
            throw StoreError(QStringLiteral("Aktarılan kayıt bulunamadı (Kod %1).").arg(code));
        if (ConversionRefusal(q.text("Durum")))
            throw DocumentRefused(DocumentText::ConvertedSource);
    }
    {
        Query q = db.query("update Irsaliye set Durum=:Durum,Aciklama=:Aciklama where Kod=:Kod");
        q.bind(":Durum", DocumentStatus::Faturali);
        q.bind(":Aciklama", QStringLiteral("[%1 Kodlu  Faturaya Aktarıldı]").arg(code)).bind(":Kod", code);
        q.exec();
    }
    MarkStockMovementsConverted(db, code, QStringLiteral("[Faturaya Aktarıldı]"));
}

} // namespace ferlo
