/*
 * Reads the link columns of one cash or bank movement row and sorts the row by exactly which links
 * hold a value. From that pattern it decides where a change is sent and which linked rows a delete
 * removes. patternOf turns MovementLinks into a bit mask, and DecideChange and DecideDelete
 * compare that mask for exact equality. DeleteMovementWithLinks reads the row again inside
 * runPosting and runs its case's statements through deleteRows, which notes in Touched every place
 * and account the deleted rows name; those balances are recomputed afterwards. ComputeDailyIncome,
 * which stands apart from the rest, lists sales invoice lines with their profit and rounds the
 * discount with percentTo2.
 */
#include "cash_bank/PlaceMovementChanges.h"

#include "accounts/AccountLedger.h"
#include "store/Database.h"
#include "store/Posting.h"

#include <set>

namespace ferlo {

namespace {

// The table and column names of one ledger and of its partner ledger. Every
// SQL text below is made from these fixed names only.
struct LedgerNames {
    const char* table;         // KasaData / BankaData
    const char* placeColumn;   // KasaID / BankaID
    const char* transferColumn; // VirKasaID / VirBankaID
    const char* otherPlaceColumn; // BankaID / KasaID
    const char* otherKodColumn;   // BankaKod / KasaKod: the other ledger's voucher code
    const char* otherTable;       // BankaData / KasaData
    // The column of the other ledger and of Data that carries this ledger's
    // voucher code: KasaKod for cash, BankaKod for bank.
    const char* ownKodColumn;
};

const LedgerNames& namesOf(Ledger ledger)
{
    // The initialisers follow the field order: table, placeColumn, transferColumn,
    // otherPlaceColumn, otherKodColumn, otherTable, ownKodColumn.
    static const LedgerNames cash{"KasaData", "KasaID", "VirKasaID", "BankaID", "BankaKod", "BankaData", "KasaKod"};
    static const LedgerNames bank{"BankaData", "BankaID", "VirBankaID", "KasaID", "KasaKod", "KasaData", "BankaKod"};
    // Any ledger other than Ledger::Cash gets the bank names.
    return ledger == Ledger::Cash ? cash : bank;
}

// The link slots as bits, to match a row's pattern exactly.
enum Slot : unsigned {
    // Each slot is its own power of two, so every combination of links gives one distinct number.
    // For example SCari | SFist is 4 + 64 = 68.
    SKod = 1,
    STransfer = 2,
    SCari = 4,
    SCekSen = 8,
    SOtherPlace = 16,
    SOtherKod = 32,
    SFist = 64,
    STaksit = 128,
};

// A slot counts as present whenever its optional holds a value, whatever that value is, so a
// stored 0 still sets the bit. A row with kod and cariId gives 1 | 4 = 5, which DecideDelete reads
// as AccountVoucher.
unsigned patternOf(const MovementLinks& l)
{
    unsigned p = 0;
    const std::pair<const std::optional<qint64>*, Slot> bits[] = {
        {&l.kod, SKod},           {&l.transferPlaceId, STransfer}, {&l.cariId, SCari},
        {&l.cekSenKod, SCekSen},  {&l.otherPlaceId, SOtherPlace},  {&l.otherKod, SOtherKod},
        {&l.fistKod, SFist},      {&l.taksitlerKod, STaksit},
    };
    for (const auto& [value, slot] : bits)
        if (value->has_value())
            p |= slot;
    return p;
}

bool isInstalmentRow(Database& db, const MovementLinks& links)
{
    // The && stops early, so *links.taksitlerKod is read only after the pattern has shown that the
    // STaksit slot holds a value.
    return patternOf(links) == (SCari | STaksit) && InstalmentLineExists(db, *links.taksitlerKod);
}

// The places and accounts named on deleted rows, recomputed after the
// deletes.
struct Touched {
    // Sets keep each ID once, so each balance is recomputed only once, however many deleted rows
    // name it.
    std::set<qint64> cashBoxes, banks, accounts;

    void take(const Query& q, const char* column, std::set<qint64>& into)
    {
        // Null columns are skipped, so a missing place or account adds nothing.
        if (!q.isNull(column))
            into.insert(q.integer(column));
    }
};

// Deletes the rows of `table` that `where` selects (`name` bound to
// `value`), after noting every place and account they name. Returns the
// number of rows deleted.
int deleteRows(Database& db, const QString& table, const QString& where, const char* name, qint64 value,
               Touched& touched)
{
    // Data rows carry only CariID. Ledger rows carry both place columns and their own transfer
    // column, and any table other than KasaData is given VirBankaID.
    const bool data = table == QLatin1String("Data");
    const QString columns = data ? QStringLiteral("CariID")
                                 : QStringLiteral("KasaID,BankaID,CariID,") +
                                       (table == QLatin1String("KasaData") ? QStringLiteral("VirKasaID")
                                                                           : QStringLiteral("VirBankaID"));
    // The select uses the same where text and bound value as the delete below, so the IDs it notes
    // belong to exactly the rows that are about to go.
    Query named = db.query(QStringLiteral("select ") + columns + QStringLiteral(" from ") + table +
                           QStringLiteral(" where ") + where);
    named.bind(name, value);
    while (named.next()) {
        touched.take(named, "CariID", touched.accounts);
        if (data)
            continue;
        touched.take(named, "KasaID", touched.cashBoxes);
        touched.take(named, "BankaID", touched.banks);
        if (table == QLatin1String("KasaData"))
            touched.take(named, "VirKasaID", touched.cashBoxes);
        else
            touched.take(named, "VirBankaID", touched.banks);
    }
    Query gone = db.query(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where);
    gone.bind(name, value);
    // The result of exec is returned as the number of rows deleted.
    return gone.exec();
}

// A document's payment is gone: the invoice is not paid any more.
void clearDocumentStatus(Database& db, qint64 fistKod)
{
    Query q = db.query("update Fatura set Durum=:Durum where Kod=:Kod");
    // Durum is set to null.
    q.bind(":Durum", null).bind(":Kod", fistKod);
    q.exec();
}

// The statements of a posting case; returns the rows deleted.
int runDeleteCase(Database& db, Ledger ledger, DeleteCase c, const MovementLinks& l, Touched& touched)
{
    const LedgerNames& n = namesOf(ledger);
    const QString own = QString::fromLatin1(n.table);
    const QString other = QString::fromLatin1(n.otherTable);
    const QString data = QStringLiteral("Data");
    const QString ownKod = QString::fromLatin1(n.ownKodColumn);
    const QString byId = QStringLiteral("ID=:ID");
    const QString byFist = QStringLiteral("FistKod=:FistKod");
    // An absent key would bind 0. DecideDelete picks each case only from a pattern in which that
    // case's key slot is present.
    const qint64 kod = l.kod.value_or(0), fistKod = l.fistKod.value_or(0);
    int deleted = 0;
    switch (c) {
    case DeleteCase::OwnEntry:
        deleted += deleteRows(db, own, byId, ":ID", l.id, touched);
        break;
    case DeleteCase::AccountVoucher:
        deleted += deleteRows(db, own, byId, ":ID", l.id, touched);
        // The own row goes by ID, then every Data entry whose column for this ledger's code
        // (KasaKod or BankaKod) equals the voucher's Kod.
        deleted += deleteRows(db, data, ownKod + QStringLiteral("=:Kod"), ":Kod", kod, touched);
        break;
    case DeleteCase::VoucherOtherSide:
        deleted += deleteRows(db, own, byId, ":ID", l.id, touched);
        // The partner rows are found in the other ledger's table by that table's column for this
        // ledger's code.
        deleted += deleteRows(db, other, ownKod + QStringLiteral("=:Kod"), ":Kod", kod, touched);
        break;
    case DeleteCase::Transfer:
        // Both rows of a transfer share one Kod, so deleting by Kod removes the pair.
        deleted += deleteRows(db, own, QStringLiteral("Kod=:Kod"), ":Kod", kod, touched);
        break;
    case DeleteCase::OtherVoucherSide: {
        const qint64 otherKod = l.otherKod.value_or(0);
        // First this ledger's rows that carry the other voucher's code, then the other ledger's
        // voucher row whose own Kod that is.
        deleted += deleteRows(db, own, QString::fromLatin1(n.otherKodColumn) + QStringLiteral("=:Kod"), ":Kod",
                              otherKod, touched);
        deleted += deleteRows(db, other, QStringLiteral("Kod=:Kod"), ":Kod", otherKod, touched);
        break;
    }
    case DeleteCase::DocumentPayment:
        // Only entries whose column for this ledger's code is non-null are taken, so document
        // entries linked to the other ledger stay.
        deleted += deleteRows(db, data, ownKod + QStringLiteral(" IS NOT NULL and FistKod=:FistKod"), ":FistKod",
                              fistKod, touched);
        deleted += deleteRows(db, own, byFist, ":FistKod", fistKod, touched);
        clearDocumentStatus(db, fistKod);
        break;
    case DeleteCase::SplitPayment:
        // Both ledger tables are cleared by FistKod, whichever ledger the opened row is in.
        deleted += deleteRows(db, data, QStringLiteral("BankaKod=0 and KasaKod=0 and FistKod=:FistKod"), ":FistKod",
                              fistKod, touched);
        deleted += deleteRows(db, QStringLiteral("BankaData"), byFist, ":FistKod", fistKod, touched);
        deleted += deleteRows(db, QStringLiteral("KasaData"), byFist, ":FistKod", fistKod, touched);
        clearDocumentStatus(db, fistKod);
        break;
    // ChequeSettlement, DocumentCheque, Instalment and None write nothing here.
    default:
        break;
    }
    return deleted;
}

// The seven cases that runDeleteCase handles. Cheque, instalment and None rows make
// DeleteMovementWithLinks return 0 without writing.
bool isPostingCase(DeleteCase c)
{
    switch (c) {
    case DeleteCase::OwnEntry:
    case DeleteCase::AccountVoucher:
    case DeleteCase::VoucherOtherSide:
    case DeleteCase::Transfer:
    case DeleteCase::OtherVoucherSide:
    case DeleteCase::DocumentPayment:
    case DeleteCase::SplitPayment:
        return true;
    default:
        return false;
    }
}

// round2(amount × percent / 100), exact, an exact half to the even
// neighbour. Money counts 1/10^4 and Quantity 1/10^3: the product counts
// 1/10^9 of a unit, 1/10^7 of a hundredth.
Money percentTo2(Money amount, Quantity percent)
{
    using Int128 = __int128;
    // Worked example: units 123456 (12.3456) × 15000 (15 percent) gives 1851840000. Divided by
    // 10^7 that is quotient 185, remainder 1840000, which is under half, so the result is 1.85.
    constexpr std::int64_t perHundredth = 10000000;
    const Int128 product = Int128(amount.units()) * percent.thousandths();
    Int128 quotient = product / perHundredth;
    Int128 remainder = product % perHundredth;
    // C++ division truncates toward zero. For a negative product this turns the quotient into the
    // floor and the remainder into [0, perHundredth). For -15000000 it gives quotient -2 and
    // remainder 5000000, an exact half with an even quotient, so the result is -0.02.
    if (remainder < 0) {
        remainder += perHundredth;
        quotient -= 1;
    }
    // An exact half rounds to the even neighbour. Quotient 185 with remainder 5000000 becomes 186,
    // while 184 stays 184.
    if (remainder * 2 > perHundredth || (remainder * 2 == perHundredth && quotient % 2 != 0))
        quotient += 1;
    const Int128 units = quotient * (Money::Scale / 100);
    // The check runs before the narrowing cast, so an out-of-range result throws instead of
    // wrapping.
    if (!Money::inRange(units))
        throw std::overflow_error("discount out of range");
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

} // namespace

std::optional<MovementLinks> ReadMovementLinks(Database& db, Ledger ledger, qint64 id)
{
    const LedgerNames& n = namesOf(ledger);
    // The ledger-specific columns are given fixed aliases, so the reads below are the same for
    // cash and bank.
    Query q = db.query(QStringLiteral("select ID,Tur,Kod,CariID,CekSenKod,FistKod,TaksitlerKod,%1 as Place,"
                                      "%2 as TransferPlace,%3 as OtherPlace,%4 as OtherKod from %5 where ID=:ID")
                           .arg(QString::fromLatin1(n.placeColumn), QString::fromLatin1(n.transferColumn),
                                QString::fromLatin1(n.otherPlaceColumn), QString::fromLatin1(n.otherKodColumn),
                                QString::fromLatin1(n.table)));
    q.bind(":ID", id);
    // Only the first matching row is read.
    if (!q.next())
        return std::nullopt;
    MovementLinks l;
    l.id = q.integer("ID");
    l.tur = q.text("Tur");
    l.placeId = q.integer("Place");
    l.kod = q.optInteger("Kod");
    l.transferPlaceId = q.optInteger("TransferPlace");
    l.cariId = q.optInteger("CariID");
    l.cekSenKod = q.optInteger("CekSenKod");
    l.otherPlaceId = q.optInteger("OtherPlace");
    l.otherKod = q.optInteger("OtherKod");
    l.fistKod = q.optInteger("FistKod");
    l.taksitlerKod = q.optInteger("TaksitlerKod");
    return l;
}

bool InstalmentLineExists(Database& db, qint64 taksitlerKod)
{
    Query q = db.query("select TaksitID from Taksitler where Kod=:Kod");
    q.bind(":Kod", taksitlerKod);
    // True only when the first Taksitler row with that Kod has a non-null TaksitID.
    return q.next() && !q.isNull("TaksitID");
}

std::optional<ChangeDecision> DecideChange(Database& db, Ledger ledger, const MovementLinks& l)
{
    // The patterns are tried in order and each must match exactly; any other pattern falls to
    // Voucher. A cash row holding only otherKod goes to OtherPlace with the BankMade question and
    // otherKod as its key.
    const unsigned p = patternOf(l);
    if (p == (SCari | SCekSen | SFist))
        return ChangeDecision{ChangeRoute::DocumentCheque, PlaceMovementText::ChequeMade, *l.fistKod};
    if (p == (SCari | SCekSen))
        return ChangeDecision{ChangeRoute::Cheque, PlaceMovementText::ChequeMade, *l.cekSenKod};
    if (p == SOtherKod || p == (SOtherPlace | SOtherKod))
        return ChangeDecision{ChangeRoute::OtherPlace,
                              ledger == Ledger::Cash ? PlaceMovementText::BankMade : PlaceMovementText::CashMade,
                              *l.otherKod};
    if (p == (SCari | STaksit)) {
        if (!InstalmentLineExists(db, *l.taksitlerKod))
            return std::nullopt;
        return ChangeDecision{ChangeRoute::Instalment, PlaceMovementText::InstalmentMade, *l.taksitlerKod};
    }
    return ChangeDecision{ChangeRoute::Voucher, QString(), l.id};
}

DeleteCase DecideDelete(Database& db, const MovementLinks& l)
{
    // An exact match: one extra link on a known pattern makes it None.
    switch (patternOf(l)) {
    case 0:
        return DeleteCase::OwnEntry;
    case SKod | SCari:
        return DeleteCase::AccountVoucher;
    case SKod | SOtherPlace:
        return DeleteCase::VoucherOtherSide;
    case SKod | STransfer:
        return DeleteCase::Transfer;
    case SOtherPlace | SOtherKod:
        return DeleteCase::OtherVoucherSide;
    case SCari | SFist:
        return DeleteCase::DocumentPayment;
    case SCari | SOtherPlace | SFist:
        return DeleteCase::SplitPayment;
    case SCari | SCekSen:
        return DeleteCase::ChequeSettlement;
    case SCari | SCekSen | SFist:
        return DeleteCase::DocumentCheque;
    case SCari | STaksit:
        return isInstalmentRow(db, l) ? DeleteCase::Instalment : DeleteCase::None;
    default:
        return DeleteCase::None;
    }
}

std::optional<qint64> ChequeOfMovement(Database& db, const MovementLinks& l)
{
    // A FistKod chooses the document lookup; otherwise CekSenKod is used, and 0 when that is
    // absent too. The lowest matching ID is returned.
    const bool document = l.fistKod.has_value();
    Query q = document ? db.query("select ID from CekSenet where FistKod=:Key order by ID")
                       : db.query("select ID from CekSenet where Kod=:Key order by ID");
    q.bind(":Key", document ? *l.fistKod : l.cekSenKod.value_or(0));
    if (!q.next())
        return std::nullopt;
    return q.integer("ID");
}

int DeleteMovementWithLinks(Database& db, Ledger ledger, const MovementLinks& links)
{
    return runPosting(db, [&] {
        // The row as it is now, inside the transaction: a row deleted
        // meanwhile deletes nothing.
        const std::optional<MovementLinks> now = ReadMovementLinks(db, ledger, links.id);
        if (!now)
            return 0;
        // The case comes from the fresh read, so only links.id is taken from the caller's copy.
        const DeleteCase c = DecideDelete(db, *now);
        if (!isPostingCase(c))
            return 0;
        Touched touched;
        const int deleted = runDeleteCase(db, ledger, c, *now, touched);
        (ledger == Ledger::Cash ? touched.cashBoxes : touched.banks).insert(now->placeId);
        // Recomputation runs cash boxes first, then banks, then accounts, each set in ascending ID
        // order.
        for (qint64 id : touched.cashBoxes)
            RecomputeCashBoxBalance(db, id);
        for (qint64 id : touched.banks)
            RecomputeBankBalance(db, id);
        for (qint64 id : touched.accounts)
            RecomputeAccountBalance(db, id);
        return deleted;
    });
}

DailyIncome ComputeDailyIncome(Database& db, const QDate& first, const QDate& last)
{
    DailyIncome result;
    // An invalid first date returns no lines and a default total.
    if (!first.isValid())
        return result;
    // The wholesale, retail, service and withholding sales invoices.
    static const char* const bounded =
        "select Fatura.ID as FaturaID, AnaData.StokID, AnaData.Miktar, AnaData.Indirim, AnaData.BirimFiyat, "
        "Stok.StokAdi, Stok.AlisFiyati from Fatura inner join AnaData on AnaData.Kod=Fatura.Kod "
        "inner join Stok on AnaData.StokID=Stok.ID where Fatura.Tarih>=:Ilk_Tarih and Fatura.Tarih<=:Son_Tarih "
        "and Fatura.FistID in (2,3,5,8) order by Fatura.Tarih, Fatura.ID, AnaData.ID";
    static const char* const open =
        "select Fatura.ID as FaturaID, AnaData.StokID, AnaData.Miktar, AnaData.Indirim, AnaData.BirimFiyat, "
        "Stok.StokAdi, Stok.AlisFiyati from Fatura inner join AnaData on AnaData.Kod=Fatura.Kod "
        "inner join Stok on AnaData.StokID=Stok.ID where Fatura.Tarih>=:Ilk_Tarih "
        "and Fatura.FistID in (2,3,5,8) order by Fatura.Tarih, Fatura.ID, AnaData.ID";
    // The two texts differ only in the upper date bound, and :Son_Tarih is bound only for the
    // bounded one.
    Query q = db.query(last.isValid() ? bounded : open);
    q.bind(":Ilk_Tarih", first);
    if (last.isValid())
        q.bind(":Son_Tarih", last);
    while (q.next()) {
        DailyIncomeLine line;
        line.faturaNo = q.integer("FaturaID");
        line.stokNo = q.integer("StokID");
        line.stokAdi = q.text("StokAdi");
        line.alisFiyati = q.money("AlisFiyati");
        line.miktar = q.quantity("Miktar");
        line.satisFiyati = q.money("BirimFiyat");
        line.indirim = q.optQuantity("Indirim");
        // Example: price 10, purchase 7, quantity 3 give revenue 30 and karZarar 9. A 10 percent
        // discount takes percentTo2(30, 10) = 3.00 off, leaving 6.00.
        const Money revenue = line.satisFiyati * line.miktar;
        line.karZarar = revenue - line.alisFiyati * line.miktar;
        if (line.indirim)
            line.karZarar -= percentTo2(revenue, *line.indirim);
        // The total adds up line results in query order: by date, then invoice, then line.
        result.total += line.karZarar;
        result.lines.push_back(std::move(line));
    }
    return result;
}

} // namespace ferlo
