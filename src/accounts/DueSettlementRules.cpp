/*
 * Settles due rows of the account ledger and computes surcharges. A row read with ReadDueRow is
 * matched to a kind by dueSettlementKindOf, and dueSettlementInfo gives that kind's texts, the Tur
 * and the column its posted row fills. SettleDue runs inside runPosting: it clears the due date
 * first, so a row can be settled only once, then inserts the new movement and recomputes the
 * account. SettlementTemplates looks up Temp rows by the kind's code, and ComputeSurcharge works
 * in 128-bit counts of the money scale so that no intermediate product overflows.
 */
#include "accounts/DueSettlementRules.h"

#include "store/CardText.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/StoreError.h"
#include "store/Values.h"

namespace ferlo {

DueSettlementInfo dueSettlementInfo(DueSettlementKind kind)
{
    if (kind == DueSettlementKind::Collection)
        return {QStringLiteral("Cari Hesaba Tahsilat Ekle ( "),
                QStringLiteral("TAHSİLAT NEDİR?"),
                QStringLiteral("Cari'nin size ödediği parasal miktarı hesaba ekler. Bu da Cari'nin sizden ALACAĞI dır."),
                AccountMovementType::TahsilatDekontu,
                AccountSide::Alacak,
                QStringLiteral("tm")};
    // Every kind that is not Collection gets the payment info; Payment is the only other
    // enumerator.
    return {QStringLiteral("Cari Hesaba Ödeme Ekle ( "),
            QStringLiteral("ÖDEME NEDİR?"),
            QStringLiteral("Sizin Cariye VERDİĞİNİZ parasal miktarı hesaba ekler. Bu da sizin Cariden ALACAĞINIZDIR."),
            AccountMovementType::OdemeDekontu,
            AccountSide::Borc,
            QStringLiteral("om")};
}

QString dueSettlementCaption(DueSettlementKind kind, const QString& unvan)
{
    return dueSettlementInfo(kind).captionLead + unvan + QStringLiteral(" )");
}

std::optional<DueRow> ReadDueRow(Database& db, qint64 id)
{
    Query q = db.query("select ID,CariID,Tur,Borc,Alacak,VadeTarihi,FistKod from Data where ID=:ID");
    q.bind(":ID", id);
    if (!q.next())
        return std::nullopt;
    DueRow row;
    row.id = q.integer("ID");
    row.cariId = q.integer("CariID");
    row.tur = q.text("Tur");
    row.borc = q.optMoney("Borc");
    row.alacak = q.optMoney("Alacak");
    // A NULL due date stays nothing instead of being read as an invalid date.
    if (!q.isNull("VadeTarihi"))
        row.vadeTarihi = q.date("VadeTarihi");
    row.fistKod = q.optInteger("FistKod");
    return row;
}

std::optional<DueSettlementKind> dueSettlementKindOf(const DueRow& row)
{
    // Both the Tur and a filled column must match, so a Borç Dekontu whose Borc is NULL is not
    // settled.
    if (row.borc && row.tur == AccountMovementType::BorcDekontu)
        return DueSettlementKind::Collection;
    if (row.alacak && row.tur == AccountMovementType::AlacakDekontu)
        return DueSettlementKind::Payment;
    return std::nullopt;
}

Money dueSettlementAmount(const DueRow& row, DueSettlementKind kind)
{
    // A NULL column gives zero rather than failing.
    return (kind == DueSettlementKind::Collection ? row.borc : row.alacak).value_or(Money());
}

QString dueSettlementDescription(DueSettlementKind kind, qint64 rowId, const QDate& today)
{
    // For example, collecting row 42 gives "--( 42 ) İŞLEM NOLU BORÇ  <short date>  TARİHİNDE
    // TAHSİL EDİLDİ--", with two spaces on each side of the date.
    const QString lead = QStringLiteral("--( ") + QString::number(rowId) + QStringLiteral(" ) İŞLEM NOLU ");
    const QString date = values::shortDate(today);
    if (kind == DueSettlementKind::Collection)
        return lead + QStringLiteral("BORÇ  ") + date + QStringLiteral("  TARİHİNDE TAHSİL EDİLDİ--");
    return lead + QStringLiteral("ALACAK  ") + date + QStringLiteral("  TARİHİNDE ÖDENDİ--");
}

QString cleanSettlementDescription(const QString& text)
{
    QString clean = text;
    clean.remove(QLatin1Char('\'')).remove(QLatin1Char('!'));
    // The cut comes after upper-casing, so the limit applies to the text as it is stored.
    return TurkishUpper(clean).left(MaxSettlementDescription);
}

qint64 SettleDue(Database& db, const DueSettlement& s, const QDate& today)
{
    // The check runs before the transaction opens. Zero passes.
    if (s.amount < Money())
        throw StoreError(QStringLiteral("Tutar \"-\" Olamaz!"));
    const DueSettlementInfo info = dueSettlementInfo(s.kind);
    return runPosting(db, [&] {
        // Only a row that still has its due date is settled: a second
        // settlement of the same row would post the amount twice.
        Query clear = db.query("update Data set VadeTarihi=NULL where ID=:ID and VadeTarihi IS NOT NULL");
        clear.bind(":ID", s.dataId);
        // The update matches no row when the ID is gone or its due date is already cleared.
        // Throwing inside the posting leaves nothing written.
        if (clear.exec() == 0)
            throw StoreError(QStringLiteral("Vadesi kapatılacak cari hareket bulunamadı (ID %1).").arg(s.dataId));
        AccountMovement m;
        m.tarih = s.tarih;
        m.saat = s.saat;
        m.tur = info.tur;
        // The text is cut to 150 characters before trimming, so leading spaces count against the
        // limit.
        m.aciklama = cleanSettlementDescription(s.aciklama).trimmed();
        m.side = info.side;
        m.amount = s.amount;
        m.cariId = s.cariId;
        const qint64 id = InsertAccountMovement(db, m);
        // This runs after the insert, so the recomputed totals include the new row.
        RecomputeAccountBalance(db, s.cariId, today);
        return id;
    });
}

std::vector<DescriptionTemplate> SettlementTemplates(Database& db, DueSettlementKind kind, const QString& text)
{
    Query q = db.query("select ID,Aciklama from Temp where Aciklama Like :Aciklama and TurID=:TurID");
    // The enum value (2 or 4) is the TurID. The text is a bound prefix, so an empty text matches
    // every template of that code.
    q.bind(":Aciklama", text + QLatin1Char('%')).bind(":TurID", qint64(kind));
    std::vector<DescriptionTemplate> rows;
    while (q.next())
        rows.push_back({q.integer("ID"), q.text("Aciklama")});
    return rows;
}

namespace {

// num / den rounded to the nearest whole number, an exact half to the even
// one; den > 0.
__int128 roundHalfEven(__int128 num, __int128 den)
{
    // C++ division truncates toward zero. For a negative num the remainder is negative, so both
    // are moved to floor division with a remainder in [0, den).
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    const __int128 twice = 2 * r;
    // For example, 7/2 gives q=3, r=1; twice equals den and q is odd, so the result is 4. For
    // -7/2, after the adjustment q=-4, r=1; q is even, so the result stays -4.
    if (twice > den || (twice == den && (q % 2 != 0)))
        ++q;
    return q;
}

} // namespace

Surcharge ComputeSurcharge(const QDate& dueDate, const QDate& today, Money amount, Money monthlyRatePercent)
{
    Surcharge result;
    result.days = values::daysUntil(dueDate, today);
    constexpr __int128 Scale = Money::Scale;
    // Counts of 1/10000: the rate as a fraction and the months.
    const __int128 fraction = roundHalfEven(monthlyRatePercent.units(), 100);
    // For 45 days, months = 45·10000/30 = 15000, that is 1.5 months. A past due date gives
    // negative months and so a negative surcharge.
    const __int128 months = roundHalfEven(__int128(result.days) * Scale, 30);
    // For amount 1000 (10,000,000 units) at 3% (30000 units), fraction = 300 and months = 15000.
    // The surcharge is 10,000,000·300·15000/10^8 = 450,000 units, which is 45, so the total is
    // 1045.
    const __int128 surcharge = roundHalfEven(__int128(amount.units()) * fraction * months, Scale * Scale);
    // The range is checked before narrowing to int64. An out-of-range value throws
    // std::overflow_error, not StoreError.
    if (surcharge > Money::MaxUnits || surcharge < -Money::MaxUnits)
        throw std::overflow_error("surcharge out of range");
    result.total = amount + Money::fromUnits(std::int64_t(surcharge));
    return result;
}

} // namespace ferlo
