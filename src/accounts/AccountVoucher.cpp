/*
 * Turns the account slip and transfer forms into ledger postings. It covers the kind-to-column
 * mapping, amount and risk-limit checks, saving new and changed single slips and two-row
 * transfers, and the reads the forms need. Every save first refuses bad input outside any
 * transaction. It then runs its writes in runPosting, so the Data rows, the recomputed card totals
 * and any saved description template form one posting. A transfer is two Data rows sharing one
 * Kod: the giving account's Alacak row and the receiving account's Borc row, each naming the other
 * in VirCariID. The risk questions only read the card.
 */
#include "accounts/AccountVoucher.h"

#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "store/Posting.h"
#include "store/RecordColumns.h"
#include "store/Sequences.h"

#include <set>

namespace ferlo {

// Each case returns the column text and the Tur text. AcilisAlacak breaks out to the final return,
// which also catches any value outside the enum.
AccountSlipKindInfo accountSlipKindInfo(AccountSlipKind kind)
{
    using namespace AccountMovementType;
    switch (kind) {
    case AccountSlipKind::Borc:
        return {QStringLiteral("Borc"), BorcDekontu};
    case AccountSlipKind::Alacak:
        return {QStringLiteral("Alacak"), AlacakDekontu};
    case AccountSlipKind::VirmanBorc:
        return {QStringLiteral("Borc"), VirmanBorcDekontu};
    case AccountSlipKind::VirmanAlacak:
        return {QStringLiteral("Alacak"), VirmanAlacakDekontu};
    case AccountSlipKind::AcilisBorc:
        return {QStringLiteral("Borc"), AcilisBorcDekontu};
    case AccountSlipKind::AcilisAlacak:
        break;
    }
    return {QStringLiteral("Alacak"), AcilisAlacakDekontu};
}

// For these two texts it is the inverse of accountSideFromColumn.
QString accountSideColumn(AccountSide side)
{
    return side == AccountSide::Borc ? QStringLiteral("Borc") : QStringLiteral("Alacak");
}

std::optional<AccountSide> accountSideFromColumn(const QString& column)
{
    if (column == QLatin1String("Borc"))
        return AccountSide::Borc;
    if (column == QLatin1String("Alacak"))
        return AccountSide::Alacak;
    // Any other text, compared exactly, gives nothing.
    return std::nullopt;
}

// Only the six plain and opening dekont kinds count. The cash, bank, cheque and bond kinds such as
// "Nakit Tahsilat" do not.
bool isSingleAccountSlipTitle(const QString& tur)
{
    using namespace AccountMovementType;
    for (const QString* t : {&OdemeDekontu, &TahsilatDekontu, &BorcDekontu, &AlacakDekontu, &AcilisBorcDekontu,
                             &AcilisAlacakDekontu})
        if (tur == *t)
            return true;
    return false;
}

bool isTransferSlipTitle(const QString& tur)
{
    return tur == AccountMovementType::VirmanBorcDekontu || tur == AccountMovementType::VirmanAlacakDekontu;
}

// The order decides which case wins: empty, then zero, then negative. Example: 0 gives Zero and -5
// gives Negative.
AmountCheckResult CheckSlipAmount(const std::optional<Money>& amount)
{
    if (!amount)
        return AmountCheckResult::Empty;
    if (amount->isZero())
        return AmountCheckResult::Zero;
    if (*amount < Money())
        return AmountCheckResult::Negative;
    return AmountCheckResult::Ok;
}

QString FormatRiskLimit(Money limit)
{
    // 'g' with 15 digits drops trailing zeros and switches to an exponent
    // only from 10^15 on, as the general number format does.
    QString text = QString::number(limit.toDouble(), 'g', 15);
    // The decimal point becomes a comma. Example: 1500.5 gives "1500,5" and 2000 gives "2000".
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString RiskLimitQuestion(Money limit)
{
    return QStringLiteral("Bu Cari İçin Öngörülen Maximum Alışveriş Risk Limiti \"") + FormatRiskLimit(limit)
           + QStringLiteral("\" Aşılıyor Devam Edilsin Mi?");
}

namespace {

struct RiskCard {
    Money limit, bakiye;
};

std::optional<RiskCard> readRiskCard(Database& db, qint64 cariId)
{
    Query q = db.query("select CLimit,Bakiye from Cari where ID=:ID");
    q.bind(":ID", cariId);
    if (!q.next())
        return std::nullopt;
    return RiskCard{q.money("CLimit"), q.money("Bakiye")};
}

std::optional<QString> riskQuestion(const RiskCard& card, Money balanceAfter)
{
    // A limit of zero or less means no limit. Example: limit 1000, Bakiye 900, amount 150 gives
    // 1050, which is above 1000, so the question is asked. A balance exactly at the limit asks
    // nothing.
    if (card.limit > Money() && balanceAfter > card.limit)
        return RiskLimitQuestion(card.limit);
    return std::nullopt;
}

// The text before the first "(" (the whole text without one): a transfer's
// description without the counterpart title appended to it.
QString beforeParenthesis(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1Char('('));
    return at < 0 ? text : text.left(at);
}

void refuseNegative(Money amount)
{
    if (amount < Money())
        throw StoreError(AccountSlipText::AmountNegative);
}

} // namespace

std::optional<QString> RiskQuestionForNewSlip(Database& db, qint64 cariId, AccountSide side, Money amount)
{
    // Only a Borc slip raises Bakiye, so only it can pass the limit. An account with no card asks
    // nothing.
    if (side != AccountSide::Borc)
        return std::nullopt;
    const std::optional<RiskCard> card = readRiskCard(db, cariId);
    if (!card)
        return std::nullopt;
    return riskQuestion(*card, card->bakiye + amount);
}

std::optional<QString> RiskQuestionForChangedSlip(Database& db, qint64 cariId, AccountSide side, Money amount,
                                                  Money oldAmount, qint64 oldCariId)
{
    // An amount that is not above the old one asks nothing here.
    if (side != AccountSide::Borc || amount <= oldAmount)
        return std::nullopt;
    const std::optional<RiskCard> card = readRiskCard(db, cariId);
    if (!card)
        return std::nullopt;
    // The stored balance holds the row's old amount only while the row is
    // still on this account; counting both would ask where no limit is passed.
    const Money base = cariId == oldCariId ? card->bakiye - oldAmount : card->bakiye;
    // Example: limit 1000, stored Bakiye 900 holding the old 100, new amount 250 on the same
    // account. The base is 800, which gives 1050, so the question is asked.
    return riskQuestion(*card, base + amount);
}

qint64 SaveNewAccountSlip(Database& db, const AccountSlip& slip, const QDate& today)
{
    // The amount is refused before runPosting, so a negative amount never opens a transaction.
    refuseNegative(slip.amount);
    // runPosting returns what the lambda returns, which is the new row's ID.
    return runPosting(db, [&] {
        AccountMovement m;
        m.tarih = slip.tarih;
        m.saat = slip.saat;
        m.tur = slip.tur;
        // The trimmed text is both stored on the row and saved as the template, so the two never
        // differ.
        m.aciklama = slip.aciklama.trimmed();
        m.side = slip.side;
        m.amount = slip.amount;
        m.vadeTarihi = slip.vadeTarihi;
        m.cariId = slip.cariId;
        // InsertAccountMovement refuses a Tur that does not fit the side. That error is raised
        // inside the posting, so the whole save is dropped.
        const qint64 id = InsertAccountMovement(db, m);
        // The recompute runs after the insert so that the new row is counted in the card's totals.
        RecomputeAccountBalance(db, slip.cariId, today);
        if (slip.saveTemplate)
            SaveDescriptionTemplate(db, AccountTemplateTable, m.aciklama);
        return id;
    });
}

void SaveChangedAccountSlip(Database& db, qint64 slipId, qint64 oldCariId, const AccountSlip& slip,
                            const QDate& today)
{
    refuseNegative(slip.amount);
    const QString description = slip.aciklama.trimmed();
    runPosting(db, [&] {
        // Only the row's own side is written: the other one stays NULL.
        Query q = db.query(slip.side == AccountSide::Borc
                               ? "update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Borc=:Borc,"
                                 "VadeTarihi=:VadeTarihi,CariID=:CariID where ID=:ID"
                               : "update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Alacak=:Alacak,"
                                 "VadeTarihi=:VadeTarihi,CariID=:CariID where ID=:ID");
        q.bind(":Tarih", slip.tarih).bind(":Saat", slip.saat).bind(":Aciklama", description);
        // The parameter name follows the side, so it matches the statement chosen above.
        q.bind(slip.side == AccountSide::Borc ? ":Borc" : ":Alacak", slip.amount);
        q.bind(":VadeTarihi", slip.vadeTarihi).bind(":CariID", slip.cariId).bind(":ID", slipId);
        // exec returns the number of affected rows. Zero means no row has this ID, and the throw
        // drops the whole posting.
        if (q.exec() == 0)
            throw StoreError(QStringLiteral("Değiştirilecek cari hareket bulunamadı (ID %1).").arg(slipId));
        // When the slip moves to another account, the old card is recomputed so that it drops the
        // row.
        if (oldCariId != slip.cariId)
            RecomputeAccountBalance(db, oldCariId, today);
        RecomputeAccountBalance(db, slip.cariId, today);
        if (slip.saveTemplate)
            SaveDescriptionTemplate(db, AccountTemplateTable, description);
    });
}

std::optional<QString> TransferRefusal(const AccountTransfer& t)
{
    // Empty titles are checked before the same-account test, so an empty title on both sides
    // reports TitleEmpty.
    if (t.fromUnvan.isEmpty() || t.toUnvan.isEmpty())
        return AccountSlipText::TitleEmpty;
    if (t.fromCariId == t.toCariId)
        return AccountSlipText::SameAccount;
    return std::nullopt;
}

QString transferRowDescription(const AccountTransfer& t, AccountSide row, bool cutAtParenthesis)
{
    QString text = t.aciklama.trimmed();
    if (cutAtParenthesis)
        text = beforeParenthesis(text);
    // Each row names its counterpart: the Alacak row gets the receiving title and the Borc row the
    // giving one. Example: " Kira " from A to B gives the Alacak row "Kira ( B ) ".
    if (t.appendTitles)
        text += QStringLiteral(" ( ") + (row == AccountSide::Alacak ? t.toUnvan : t.fromUnvan) + QStringLiteral(" ) ");
    return text;
}

namespace {

void refuseTransfer(const AccountTransfer& t)
{
    if (std::optional<QString> refusal = TransferRefusal(t))
        throw StoreError(*refusal);
    refuseNegative(t.amount);
}

} // namespace

qint64 SaveNewTransfer(Database& db, const AccountTransfer& t, const QDate& today)
{
    // Titles, same account and sign are all checked before any transaction opens.
    refuseTransfer(t);
    return runPosting(db, [&] {
        // One number from the Cari sequence is shared by both rows and returned as the transfer's
        // key. It is taken inside the posting, so it is part of the same transaction.
        const qint64 kod = takeNumber(db, Sequence::Cari);
        AccountMovement giving;
        giving.kod = kod;
        giving.tarih = t.tarih;
        giving.saat = t.saat;
        giving.tur = t.tur;
        giving.amount = t.amount;
        // The copy is made after the common fields are set and before the side-specific ones.
        AccountMovement receiving = giving;

        giving.aciklama = transferRowDescription(t, AccountSide::Alacak, false);
        giving.side = AccountSide::Alacak;
        giving.cariId = t.fromCariId;
        giving.virCariId = t.toCariId;
        InsertAccountMovement(db, giving);

        receiving.aciklama = transferRowDescription(t, AccountSide::Borc, false);
        receiving.side = AccountSide::Borc;
        receiving.cariId = t.toCariId;
        receiving.virCariId = t.fromCariId;
        InsertAccountMovement(db, receiving);

        // Both cards are recomputed after both inserts, so each card counts its own row.
        RecomputeAccountBalance(db, t.fromCariId, today);
        RecomputeAccountBalance(db, t.toCariId, today);
        if (t.saveTemplate)
            SaveDescriptionTemplate(db, AccountTemplateTable, t.aciklama.trimmed());
        return kod;
    });
}

void SaveChangedTransfer(Database& db, qint64 kod, qint64 oldFromCariId, qint64 oldToCariId,
                         const AccountTransfer& t, const QDate& today)
{
    refuseTransfer(t);
    runPosting(db, [&] {
        // The two rows are told apart by which side is filled, not by an
        // amount above zero: a transfer of 0 stays changeable.
        Query giving = db.query("update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Alacak=:Alacak,"
                                "CariID=:CariID,VirCariID=:VirCariID where Alacak IS NOT NULL and Kod=:Kod");
        giving.bind(":Tarih", t.tarih).bind(":Saat", t.saat);
        // Cutting at the first "(" drops a title appended by an earlier save before the new one is
        // appended. Any typed text from the first "(" on goes with it.
        giving.bind(":Aciklama", transferRowDescription(t, AccountSide::Alacak, true));
        giving.bind(":Alacak", t.amount).bind(":CariID", t.fromCariId).bind(":VirCariID", t.toCariId);
        giving.bind(":Kod", kod);
        const int givingRows = giving.exec();

        Query receiving = db.query("update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Borc=:Borc,"
                                   "CariID=:CariID,VirCariID=:VirCariID where Borc IS NOT NULL and Kod=:Kod");
        receiving.bind(":Tarih", t.tarih).bind(":Saat", t.saat);
        receiving.bind(":Aciklama", transferRowDescription(t, AccountSide::Borc, true));
        receiving.bind(":Borc", t.amount).bind(":CariID", t.toCariId).bind(":VirCariID", t.fromCariId);
        receiving.bind(":Kod", kod);
        const int receivingRows = receiving.exec();

        // Both updates run before this check, so a missing row on either side drops the whole
        // posting.
        if (givingRows == 0 || receivingRows == 0)
            throw StoreError(QStringLiteral("Değiştirilecek virman kaydı bulunamadı (Kod %1).").arg(kod));

        // The set removes duplicate IDs, so each affected card is recomputed once. Example: A→B
        // changed to A→C recomputes A, B and C.
        for (qint64 id : std::set<qint64>{oldFromCariId, t.fromCariId, oldToCariId, t.toCariId})
            RecomputeAccountBalance(db, id, today);
        if (t.saveTemplate)
            SaveDescriptionTemplate(db, AccountTemplateTable, t.aciklama.trimmed());
    });
}

std::optional<AccountSlipRow> ReadAccountSlipRow(Database& db, qint64 id)
{
    using R = AccountSlipRow;
    // This table maps each Data column to its AccountSlipRow member for nextRecord.
    static const ColumnField<R> columns[] = {
        {"ID", &R::id}, {"Kod", &R::kod}, {"Tarih", &R::tarih}, {"Saat", &R::saat},
        {"Tur", &R::tur}, {"Aciklama", &R::aciklama}, {"Borc", &R::borc}, {"Alacak", &R::alacak},
        {"VadeTarihi", &R::vadeTarihi}, {"CariID", &R::cariId}, {"VirCariID", &R::virCariId},
    };
    Query q = db.query("select * from Data where ID=:ID");
    q.bind(":ID", id);
    return nextRecord(q, columns);
}

std::optional<QString> ReadAccountUnvan(Database& db, qint64 id)
{
    Query q = db.query("select * from Cari Where ID=:ID");
    q.bind(":ID", id);
    // An ID that matches no card gives nothing rather than an empty title.
    if (!q.next())
        return std::nullopt;
    return q.text("Unvan");
}

QString ReadCompanyRecordUnvan(Database& db)
{
    Query q = db.query("select * from Sirket");
    // Only the first Sirket row is read. Without any row, the title is empty.
    return q.next() ? q.text("Unvan") : QString();
}

} // namespace ferlo
