// The account vouchers: single-account vouchers and transfers, new and
// changed, with the stored rows and the account totals; the refusals and the
// risk-limit question.

#include "TestSupport.h"

#include "accounts/AccountVoucher.h"
#include "store/Posting.h"
#include "store/Sequences.h"

using namespace ferlo;
using ferlo::test::tl;
namespace Kind = ferlo::AccountMovementType;

namespace {

// The date every save and recomputation in this file receives as today.
const QDate Today(2026, 3, 9);

class AccountVoucherTest : public ferlo::test::CompanyFileTest {
protected:
    // Unlike the ledger fixture, totals start at 0. A limit of zero, the default, means the risk
    // question is never asked for this card.
    qint64 newAccount(const char* title, Money limit = Money())
    {
        return runPosting(db(), [&] {
            Query q = db().query("insert into Cari (Unvan,Hesap,CLimit,Borc,Alacak,Bakiye) "
                                 "values (:Unvan,'Aktif',:CLimit,0,0,0)");
            q.bind(":Unvan", QString::fromUtf8(title)).bind(":CLimit", limit);
            q.exec();
            return db().lastInsertId();
        });
    }

    // A movement already on the account before the voucher.
    void earlierMovement(qint64 cariId, AccountSide side, Money amount)
    {
        runPosting(db(), [&] {
            AccountMovement m;
            m.tarih = QDate(2026, 1, 2);
            // The kind is chosen from the side, because a kind booked on the wrong side is
            // refused.
            m.tur = side == AccountSide::Borc ? Kind::BorcDekontu : Kind::AlacakDekontu;
            m.side = side;
            m.amount = amount;
            m.cariId = cariId;
            InsertAccountMovement(db(), m);
            RecomputeAccountBalance(db(), cariId, Today);
        });
    }

    // "Borc / Alacak / Bakiye" of the card.
    QString totals(qint64 cariId)
    {
        const AccountTotals t = *ReadAccountTotals(db(), cariId);
        // Amounts are shown in the grouped Turkish form, for example "1.000,00 / 250,50 / 749,50".
        return t.Borc.toGroupedText() + " / " + t.Alacak.toGroupedText() + " / " + t.Bakiye.toGroupedText();
    }

    static QString orNull(const Query& q, const char* column)
    {
        // Keeps a NULL column apart from a stored 0, which the one-sided rows depend on.
        if (q.isNull(column))
            return QStringLiteral("NULL");
        return q.money(column).toGroupedText();
    }

    // "Tur|Aciklama|Borc|Alacak|VadeTarihi|CariID|VirCariID" of a Data row.
    QString row(const char* where, qint64 value)
    {
        // The condition text is pasted into the statement and its value is bound as :V. Only the
        // first matching row is described.
        Query q = db().query(QStringLiteral("select * from Data where %1").arg(QString::fromLatin1(where)));
        q.bind(":V", value);
        if (!q.next())
            return QStringLiteral("(none)");
        return QStringList{q.text("Tur"),
                           q.text("Aciklama"),
                           orNull(q, "Borc"),
                           orNull(q, "Alacak"),
                           q.isNull("VadeTarihi") ? QStringLiteral("NULL") : q.date("VadeTarihi").toString(Qt::ISODate),
                           QString::number(q.integer("CariID")),
                           q.isNull("VirCariID") ? QStringLiteral("NULL") : QString::number(q.integer("VirCariID"))}
            .join(u'|');
    }
    QString rowById(qint64 id) { return row("ID=:V", id); }

    // Reads Kontrol.SonEklenenCariKod, the last Kod given to a transfer, through the fixture's
    // single-value count.
    qint64 lastTransferKod() { return count("select SonEklenenCariKod from Kontrol"); }

    AccountSlip slip(const QString& tur, AccountSide side, Money amount, qint64 cariId)
    {
        AccountSlip s;
        s.tarih = QDate(2026, 3, 1);
        s.saat = QTime(9, 30, 15);
        s.tur = tur;
        s.side = side;
        // Padded with spaces so the tests can see that the stored description is trimmed to "Mart
        // kirası".
        s.aciklama = QStringLiteral("  Mart kirası ");
        s.amount = amount;
        s.cariId = cariId;
        return s;
    }

    AccountTransfer transfer(qint64 from, const char* fromUnvan, qint64 to, const char* toUnvan, Money amount)
    {
        AccountTransfer t;
        t.tarih = QDate(2026, 3, 2);
        t.saat = QTime(14, 0);
        // Every transfer here uses the Virman Alacak kind, and both of its rows carry that kind.
        t.tur = Kind::VirmanAlacakDekontu;
        // Padded so the trimming and the title-append rules show in the stored descriptions.
        t.aciklama = QStringLiteral(" Mahsup ");
        t.fromCariId = from;
        t.fromUnvan = QString::fromUtf8(fromUnvan);
        t.toCariId = to;
        t.toUnvan = QString::fromUtf8(toUnvan);
        t.amount = amount;
        return t;
    }
};

} // namespace

TEST_F(AccountVoucherTest, TheKindsOfTheMenu)
{
    struct Case {
        AccountSlipKind kind;
        const char* column;
        QString title;
    };
    const Case cases[] = {
        {AccountSlipKind::Borc, "Borc", Kind::BorcDekontu},
        {AccountSlipKind::Alacak, "Alacak", Kind::AlacakDekontu},
        {AccountSlipKind::VirmanBorc, "Borc", Kind::VirmanBorcDekontu},
        {AccountSlipKind::VirmanAlacak, "Alacak", Kind::VirmanAlacakDekontu},
        {AccountSlipKind::AcilisBorc, "Borc", Kind::AcilisBorcDekontu},
        {AccountSlipKind::AcilisAlacak, "Alacak", Kind::AcilisAlacakDekontu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Each menu kind gives the column it fills and the kind title stored on its row.
        EXPECT_EQ(QString::fromLatin1(c.column), accountSlipKindInfo(c.kind).column);
        EXPECT_EQ(c.title, accountSlipKindInfo(c.kind).title);
    }
}

TEST_F(AccountVoucherTest, TheAmountCheck)
{
    // No value, zero and a one-cent negative are each refused with their own result. The smallest
    // positive amount passes.
    EXPECT_EQ(AmountCheckResult::Empty, CheckSlipAmount(std::nullopt));
    EXPECT_EQ(AmountCheckResult::Zero, CheckSlipAmount(Money()));
    EXPECT_EQ(AmountCheckResult::Negative, CheckSlipAmount(-tl(0, 1)));
    EXPECT_EQ(AmountCheckResult::Ok, CheckSlipAmount(tl(0, 1)));
}

TEST_F(AccountVoucherTest, ANewVoucherOfEachKindWritesOneSideAndTheTotals)
{
    struct Case {
        QString tur;
        AccountSide side;
        std::optional<QDate> due;
        const char* row;
        const char* totals;
    };
    // Each case starts from an earlier debit of 100. A 600 debit gives 700 / 0 / 700, and a 600
    // credit gives 100 / 600 / -500. The due date is stored only when it is set.
    const Case cases[] = {
        {Kind::BorcDekontu, AccountSide::Borc, QDate(2026, 4, 1),
         "Borç Dekontu|Mart kirası|600,00|NULL|2026-04-01|%1|NULL", "700,00 / 0,00 / 700,00"},
        {Kind::AlacakDekontu, AccountSide::Alacak, std::nullopt,
         "Alacak Dekontu|Mart kirası|NULL|600,00|NULL|%1|NULL", "100,00 / 600,00 / -500,00"},
        {Kind::AcilisBorcDekontu, AccountSide::Borc, std::nullopt,
         "Açılış Borç Dekontu|Mart kirası|600,00|NULL|NULL|%1|NULL", "700,00 / 0,00 / 700,00"},
        {Kind::AcilisAlacakDekontu, AccountSide::Alacak, std::nullopt,
         "Açılış Alacak Dekontu|Mart kirası|NULL|600,00|NULL|%1|NULL", "100,00 / 600,00 / -500,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tur.toStdString());
        const qint64 a = newAccount("ALICI");
        earlierMovement(a, AccountSide::Borc, tl(100));
        AccountSlip s = slip(c.tur, c.side, tl(600), a);
        s.vadeTarihi = c.due;
        const qint64 id = SaveNewAccountSlip(db(), s, Today);
        // SaveNewAccountSlip opens and commits its own transaction, so none is left open
        // afterwards.
        EXPECT_FALSE(db().transaction().isActive()) << "committed";
        EXPECT_EQ(QString::fromUtf8(c.row).arg(a), rowById(id));
        EXPECT_EQ(QString::fromUtf8(c.totals), totals(a));
    }
}

TEST_F(AccountVoucherTest, AChangedVoucherKeepsItsSideAndRecomputesEveryAccountItTouched)
{
    struct Case {
        QString tur;
        AccountSide side;
        bool moveToOther;
        const char* row;
        const char* oldTotals;
        const char* newTotals;
    };
    // The 600 voucher is changed to 450. When it stays on A, A holds 450 on the voucher's side.
    // When it moves to B, A drops back to all zeros and B takes the 450. newTotals is read only
    // for the cases that move.
    const Case cases[] = {
        {Kind::BorcDekontu, AccountSide::Borc, false, "Borç Dekontu|Nisan|450,00|NULL|NULL|%1|NULL",
         "450,00 / 0,00 / 450,00", ""},
        {Kind::AlacakDekontu, AccountSide::Alacak, false, "Alacak Dekontu|Nisan|NULL|450,00|NULL|%1|NULL",
         "0,00 / 450,00 / -450,00", ""},
        {Kind::AcilisBorcDekontu, AccountSide::Borc, true, "Açılış Borç Dekontu|Nisan|450,00|NULL|NULL|%1|NULL",
         "0,00 / 0,00 / 0,00", "450,00 / 0,00 / 450,00"},
        {Kind::AcilisAlacakDekontu, AccountSide::Alacak, true,
         "Açılış Alacak Dekontu|Nisan|NULL|450,00|NULL|%1|NULL", "0,00 / 0,00 / 0,00", "0,00 / 450,00 / -450,00"},
        {Kind::OdemeDekontu, AccountSide::Borc, false, "Ödeme Dekontu|Nisan|450,00|NULL|NULL|%1|NULL",
         "450,00 / 0,00 / 450,00", ""},
        {Kind::TahsilatDekontu, AccountSide::Alacak, true, "Tahsilat Dekontu|Nisan|NULL|450,00|NULL|%1|NULL",
         "0,00 / 0,00 / 0,00", "0,00 / 450,00 / -450,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tur.toStdString());
        const qint64 a = newAccount("ESKİ");
        const qint64 b = newAccount("YENİ");
        AccountSlip s = slip(c.tur, c.side, tl(600), a);
        s.vadeTarihi = QDate(2026, 5, 5);
        const qint64 id = SaveNewAccountSlip(db(), s, Today);
        const qint64 rowsBefore = count("select count(*) from Data");

        s.amount = tl(450);
        s.aciklama = QStringLiteral(" Nisan ");
        s.vadeTarihi = std::nullopt; // the due date removed
        s.cariId = c.moveToOther ? b : a;
        // The old card a is passed so both it and the new card get recomputed. The due date
        // becomes NULL and " Nisan " is stored trimmed.
        SaveChangedAccountSlip(db(), id, a, s, Today);

        EXPECT_EQ(QString::fromUtf8(c.row).arg(s.cariId), rowById(id));
        EXPECT_EQ(QString::fromUtf8(c.oldTotals), totals(a));
        if (c.moveToOther) {
            EXPECT_EQ(QString::fromUtf8(c.newTotals), totals(b));
        }
        // The same number of Data rows, because the change updates the row in place.
        EXPECT_EQ(rowsBefore, count("select count(*) from Data")) << "changed in place";
    }
}

TEST_F(AccountVoucherTest, TheTemplateIsSavedWithTheVoucherOnlyWhenAskedAndNotEmpty)
{
    const qint64 a = newAccount("ALICI");
    AccountSlip s = slip(Kind::BorcDekontu, AccountSide::Borc, tl(10), a);
    // saveTemplate is off by default, so no template row is written.
    SaveNewAccountSlip(db(), s, Today);
    EXPECT_EQ(0, count("select count(*) from Temp")) << "not ticked";

    s.saveTemplate = true;
    s.aciklama = QStringLiteral("   ");
    SaveNewAccountSlip(db(), s, Today);
    // A description of spaces only counts as empty once trimmed, so it saves no template.
    EXPECT_EQ(0, count("select count(*) from Temp")) << "an empty description is no template";

    s.aciklama = QStringLiteral(" Kira ");
    SaveNewAccountSlip(db(), s, Today);
    EXPECT_EQ(QStringLiteral("Kira"), db().scalarText("select Aciklama from Temp"));
    // Only this third save writes a template. It stores the trimmed "Kira" with a NULL TurID, and
    // it is the only Temp row.
    EXPECT_EQ(1, count("select count(*) from Temp where TurID is null"));
}

TEST_F(AccountVoucherTest, RefusedVouchersWriteNothing)
{
    const qint64 a = newAccount("ALICI");
    const qint64 id = SaveNewAccountSlip(db(), slip(Kind::BorcDekontu, AccountSide::Borc, tl(10), a), Today);
    const QString before = rowById(id);

    AccountSlip negative = slip(Kind::BorcDekontu, AccountSide::Borc, -tl(5), a);
    negative.saveTemplate = true;
    EXPECT_THROW(SaveNewAccountSlip(db(), negative, Today), StoreError);
    // A negative amount is refused for a change just as it is for a new voucher.
    EXPECT_THROW(SaveChangedAccountSlip(db(), id, a, negative, Today), StoreError);
    // Id + 100 names no row, so the change throws instead of doing nothing quietly.
    EXPECT_THROW(SaveChangedAccountSlip(db(), id + 100, a, slip(Kind::BorcDekontu, AccountSide::Borc, tl(7), a), Today),
                 StoreError)
        << "a row that is gone is said so";
    EXPECT_EQ(1, count("select count(*) from Data"));
    EXPECT_EQ(before, rowById(id));
    EXPECT_EQ(0, count("select count(*) from Temp"));
    // After all three refusals, the first voucher's row, its 10 / 0 / 10 totals and the empty
    // template table are all unchanged, and no template was saved despite saveTemplate.
    EXPECT_EQ(QStringLiteral("10,00 / 0,00 / 10,00"), totals(a));
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(AccountVoucherTest, ATransferChangedAndDeletedLeavesBothAccountsAsTheyWere)
{
    const qint64 a = newAccount("AHMET");
    const qint64 b = newAccount("BURAK");
    earlierMovement(a, AccountSide::Borc, tl(1000));
    earlierMovement(b, AccountSide::Alacak, tl(40));
    const QString aBefore = totals(a), bBefore = totals(b);
    const qint64 kodBefore = lastTransferKod();

    AccountTransfer t = transfer(a, "AHMET", b, "BURAK", tl(250, 50));
    t.saveTemplate = true;
    // A new transfer takes the next number in the sequence as its Kod.
    const qint64 kod = SaveNewTransfer(db(), t, Today);
    EXPECT_EQ(kodBefore + 1, kod);
    EXPECT_EQ(kod, lastTransferKod()) << "the sequence moves by exactly one";
    EXPECT_EQ(2, count("select count(*) from Data where Kod is not null"));
    // A's credit row reads the trimmed description followed by " ( BURAK ) ", the other party's
    // title, and points to B. B's debit row does the same with " ( AHMET ) ".
    EXPECT_EQ(QString("Virman Alacak Dekontu|Mahsup ( BURAK ) |NULL|250,50|NULL|%1|%2").arg(a).arg(b),
              row("Kod=:V and Alacak is not null", kod));
    EXPECT_EQ(QString("Virman Alacak Dekontu|Mahsup ( AHMET ) |250,50|NULL|NULL|%1|%2").arg(b).arg(a),
              row("Kod=:V and Borc is not null", kod));
    // A goes from 1000 / 0 to 1000 / 250.50, a balance of 749.50. B goes from 0 / 40 to 250.50 /
    // 40, a balance of 210.50.
    EXPECT_EQ(QStringLiteral("1.000,00 / 250,50 / 749,50"), totals(a));
    EXPECT_EQ(QStringLiteral("250,50 / 40,00 / 210,50"), totals(b));
    // The template keeps only the trimmed text, without the appended titles.
    EXPECT_EQ(QStringLiteral("Mahsup"), db().scalarText("select Aciklama from Temp"));

    // Changed as the window shows it: the description up to its "(".
    t.amount = tl(300);
    t.aciklama = QStringLiteral("Mahsup ");
    SaveChangedTransfer(db(), kod, a, b, t, Today);
    EXPECT_EQ(QString("Virman Alacak Dekontu|Mahsup ( BURAK ) |NULL|300,00|NULL|%1|%2").arg(a).arg(b),
              row("Kod=:V and Alacak is not null", kod))
        << "the counterpart title is rebuilt, not doubled";
    EXPECT_EQ(QString("Virman Alacak Dekontu|Mahsup ( AHMET ) |300,00|NULL|NULL|%1|%2").arg(b).arg(a),
              row("Kod=:V and Borc is not null", kod));
    // With 300, A becomes 1000 / 300 / 700 and B becomes 300 / 40 / 260.
    EXPECT_EQ(QStringLiteral("1.000,00 / 300,00 / 700,00"), totals(a));
    EXPECT_EQ(QStringLiteral("300,00 / 40,00 / 260,00"), totals(b));
    EXPECT_EQ(kod, lastTransferKod()) << "a change takes no number";

    runPosting(db(), [&] {
        Query q = db().query("delete from Data where Kod=:Kod");
        q.bind(":Kod", kod);
        // The two legs share the Kod, so a single delete removes exactly two rows.
        EXPECT_EQ(2, q.exec());
        RecomputeAccountBalance(db(), a, Today);
        RecomputeAccountBalance(db(), b, Today);
    });
    // After both recomputations, each card is back to its totals from before the transfer.
    EXPECT_EQ(aBefore, totals(a));
    EXPECT_EQ(bBefore, totals(b));
}

TEST_F(AccountVoucherTest, AZeroTransferCanStillBeChanged)
{
    const qint64 a = newAccount("AHMET");
    const qint64 b = newAccount("BURAK");
    // A zero amount is accepted when saving a transfer. Only a negative one is refused.
    const qint64 kod = SaveNewTransfer(db(), transfer(a, "AHMET", b, "BURAK", Money()), Today);
    EXPECT_EQ(QStringLiteral("0,00 / 0,00 / 0,00"), totals(a));

    // Changed to 100: A ends at 0 / 100 / -100 and B at 100 / 0 / 100.
    SaveChangedTransfer(db(), kod, a, b, transfer(a, "AHMET", b, "BURAK", tl(100)), Today);
    EXPECT_EQ(QString("Virman Alacak Dekontu|Mahsup ( BURAK ) |NULL|100,00|NULL|%1|%2").arg(a).arg(b),
              row("Kod=:V and Alacak is not null", kod));
    EXPECT_EQ(QStringLiteral("0,00 / 100,00 / -100,00"), totals(a));
    EXPECT_EQ(QStringLiteral("100,00 / 0,00 / 100,00"), totals(b));
}

TEST_F(AccountVoucherTest, ATransferMovedToOtherAccountsRecomputesOldAndNewSides)
{
    const qint64 a = newAccount("AHMET");
    const qint64 b = newAccount("BURAK");
    const qint64 c = newAccount("CEMİL");
    const qint64 kod = SaveNewTransfer(db(), transfer(a, "AHMET", b, "BURAK", tl(80)), Today);

    struct Case {
        const char* how;
        qint64 oldFrom, oldTo, from, to;
        const char* fromUnvan;
        const char* toUnvan;
        const char* a;
        const char* b;
        const char* c;
    };
    // The cases run in order on the same transfer, and each passes the previous pair as oldFrom
    // and oldTo so every card touched is recomputed. After the swap, B gives 80 to A. Next, B
    // gives to C, which clears A. Last, A gives to C, which clears B.
    const Case cases[] = {
        {"sides swapped", a, b, b, a, "BURAK", "AHMET", "80,00 / 0,00 / 80,00", "0,00 / 80,00 / -80,00",
         "0,00 / 0,00 / 0,00"},
        {"receiving side moved to C", b, a, b, c, "BURAK", "CEMİL", "0,00 / 0,00 / 0,00", "0,00 / 80,00 / -80,00",
         "80,00 / 0,00 / 80,00"},
        {"giving side moved to A", b, c, a, c, "AHMET", "CEMİL", "0,00 / 80,00 / -80,00", "0,00 / 0,00 / 0,00",
         "80,00 / 0,00 / 80,00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        AccountTransfer t = transfer(k.from, k.fromUnvan, k.to, k.toUnvan, tl(80));
        SaveChangedTransfer(db(), kod, k.oldFrom, k.oldTo, t, Today);
        EXPECT_EQ(QString::fromUtf8(k.a), totals(a));
        EXPECT_EQ(QString::fromUtf8(k.b), totals(b));
        EXPECT_EQ(QString::fromUtf8(k.c), totals(c));
    }
}

TEST_F(AccountVoucherTest, RefusedTransfersWriteNothing)
{
    const qint64 a = newAccount("AHMET");
    const qint64 b = newAccount("BURAK");
    struct Case {
        const char* how;
        AccountTransfer t;
        QString refusal;
    };
    // An id of 0 with an empty title gets the empty-title refusal on either side. A card paired
    // with itself gets the same-account refusal.
    const Case cases[] = {
        {"no giving account", transfer(0, "", b, "BURAK", tl(5)), AccountSlipText::TitleEmpty},
        {"no receiving account", transfer(a, "AHMET", 0, "", tl(5)), AccountSlipText::TitleEmpty},
        {"the same account", transfer(a, "AHMET", a, "AHMET", tl(5)), AccountSlipText::SameAccount},
        {"a negative amount", transfer(a, "AHMET", b, "BURAK", -tl(5)), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A negative amount gets no refusal text from TransferRefusal, yet saving it still throws
        // StoreError.
        EXPECT_EQ(c.refusal.isEmpty() ? std::nullopt : std::optional<QString>(c.refusal), TransferRefusal(c.t));
        EXPECT_THROW(SaveNewTransfer(db(), c.t, Today), StoreError);
    }
    EXPECT_EQ(0, count("select count(*) from Data"));
    // The sequence stays at 0, so a refused transfer takes no number.
    EXPECT_EQ(0, lastTransferKod());

    const qint64 kod = SaveNewTransfer(db(), transfer(a, "AHMET", b, "BURAK", tl(5)), Today);
    // Kod + 1 has no pair of rows, so the change throws. A keeps the 0 / 5 / -5 left by the saved
    // transfer of 5.
    EXPECT_THROW(SaveChangedTransfer(db(), kod + 1, a, b, transfer(a, "AHMET", b, "BURAK", tl(9)), Today),
                 StoreError)
        << "a pair that is gone is said so";
    EXPECT_EQ(QStringLiteral("0,00 / 5,00 / -5,00"), totals(a));
}

TEST_F(AccountVoucherTest, TheTransferDescriptions)
{
    AccountTransfer t = transfer(1, "AHMET", 2, "BURAK", tl(1));
    t.aciklama = QStringLiteral(" Kira (Mart) ");
    // The credit row takes the trimmed text plus " ( " + the receiving title + " ) ". The "("
    // inside the text is kept on a new save.
    EXPECT_EQ(QStringLiteral("Kira (Mart) ( BURAK ) "), transferRowDescription(t, AccountSide::Alacak, false));
    // On a change, the text is cut at its first "(", leaving "Kira " before " ( AHMET ) " is
    // added, hence the two spaces.
    EXPECT_EQ(QStringLiteral("Kira  ( AHMET ) "), transferRowDescription(t, AccountSide::Borc, true))
        << "a change cuts the user's own text at its \"(\"";
    t.appendTitles = false;
    // With appendTitles off, the trimmed text alone is stored.
    EXPECT_EQ(QStringLiteral("Kira (Mart)"), transferRowDescription(t, AccountSide::Borc, false));
}

TEST_F(AccountVoucherTest, TheRiskLimitText)
{
    EXPECT_EQ(QStringLiteral("Bu Cari İçin Öngörülen Maximum Alışveriş Risk Limiti \"500\" Aşılıyor Devam Edilsin Mi?"),
              RiskLimitQuestion(tl(500)));
    // The limit is written with no thousands dot and no trailing zero decimals: 2500.50 becomes
    // "2500,5".
    EXPECT_EQ(QStringLiteral("5000"), FormatRiskLimit(tl(5000)));
    EXPECT_EQ(QStringLiteral("2500,5"), FormatRiskLimit(tl(2500, 50)));
    EXPECT_EQ(QStringLiteral("0,25"), FormatRiskLimit(tl(0, 25)));
}

TEST_F(AccountVoucherTest, TheRiskQuestionOfANewVoucher)
{
    const QString question = RiskLimitQuestion(tl(500));
    const qint64 limited = newAccount("LİMİTLİ", tl(500));
    const qint64 free = newAccount("LİMİTSİZ");
    earlierMovement(limited, AccountSide::Borc, tl(100));
    earlierMovement(free, AccountSide::Borc, tl(100));
    struct Case {
        const char* how;
        qint64 cariId;
        AccountSide side;
        Money amount;
        bool asks;
    };
    // The limited card already holds 100. A debit of 400 reaches exactly 500 and is allowed, while
    // 400.01 reaches 500.01 and asks. A credit never asks, and neither does a card with a limit of
    // zero.
    const Case cases[] = {
        {"no limit", free, AccountSide::Borc, tl(10000), false},
        {"up to the limit exactly", limited, AccountSide::Borc, tl(400), false},
        {"a cent over the limit", limited, AccountSide::Borc, tl(400, 1), true},
        {"a credit never asks", limited, AccountSide::Alacak, tl(10000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(c.asks ? std::optional<QString>(question) : std::nullopt,
                  RiskQuestionForNewSlip(db(), c.cariId, c.side, c.amount));
    }
}

TEST_F(AccountVoucherTest, TheRiskQuestionOfAChangedVoucherCountsTheOldAmountOnce)
{
    const QString question = RiskLimitQuestion(tl(500));
    const qint64 a = newAccount("LİMİTLİ", tl(500));
    const qint64 b = newAccount("DİĞER", tl(500));
    earlierMovement(b, AccountSide::Borc, tl(200));
    // A debit of 400 on A: its stored balance (400) holds the row's amount.
    SaveNewAccountSlip(db(), slip(Kind::BorcDekontu, AccountSide::Borc, tl(400), a), Today);
    struct Case {
        const char* how;
        qint64 cariId;
        Money amount;
        bool asks;
    };
    // For A, the old 400 is taken off once: the new balance is 400 - 400 + the new amount, so 500
    // passes and 600 asks. B's balance of 200 never held the 400, so moving 450 to B gives 650,
    // which is over 500 and asks.
    const Case cases[] = {
        {"raised within the limit", a, tl(450), false},
        {"raised to the limit", a, tl(500), false},
        {"raised over the limit", a, tl(600), true},
        {"lowered", a, tl(300), false},
        {"moved to an account whose balance does not hold it", b, tl(450), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(c.asks ? std::optional<QString>(question) : std::nullopt,
                  RiskQuestionForChangedSlip(db(), c.cariId, AccountSide::Borc, c.amount, tl(400), a));
    }
}
