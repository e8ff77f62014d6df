// The account card's rules: a new card, a changed card with its title
// carried into the account's documents and cheques, and the refusals.

#include "TestSupport.h"

#include "accounts/AccountCard.h"
#include "store/Posting.h"

using namespace ferlo;

namespace {

// The five tables that carry an account's title.
const char* const kTitleTables[] = {"Fatura", "Irsaliye", "Siparis", "Teklif", "CekSenet"};

// Fixture over a fresh company file for each test; the helpers below read and write the document
// tables with plain SQL, so the tests check the stored rows and not only what the card functions
// give back.
class AccountCardTest : public ferlo::test::CompanyFileTest {
protected:
    // A card with only a date and a title, every other field left at its default: the bare card of
    // the change tests and the blank-title cases of the refusal test.
    AccountCard titled(const QString& title)
    {
        AccountCard c;
        c.Tarih = QDate(2026, 3, 1);
        c.Unvan = title;
        return c;
    }

    // One document of each kind (and a cheque) for the account, under the
    // title it had then.
    void addDocuments(qint64 cariId, const QString& title)
    {
        // One row per table of kTitleTables, so each call adds five rows for `cariId`; the table
        // name goes in through arg() because SQL cannot bind a table name, while Unvan and CariID
        // are bound.
        runPosting(db(), [&] {
            for (const char* table : kTitleTables) {
                Query q = db().query(QStringLiteral("insert into %1 (Unvan,CariID) values (:Unvan,:CariID)")
                                         .arg(QString::fromLatin1(table)));
                q.bind(":Unvan", title).bind(":CariID", cariId);
                q.exec();
            }
        });
    }

    // The titles of the account's rows in the five tables, in table order.
    QStringList documentTitles(qint64 cariId)
    {
        QStringList titles;
        for (const char* table : kTitleTables) {
            // Within a table the rows come in ID order and the tables in kTitleTables order, so
            // one addDocuments call for an account reads back as five titles that repeated() can
            // match.
            Query q = db().query(QStringLiteral("select Unvan from %1 where CariID=:CariID order by ID")
                                     .arg(QString::fromLatin1(table)));
            q.bind(":CariID", cariId);
            while (q.next())
                titles << q.text("Unvan");
        }
        return titles;
    }

    // Five copies, one per table of kTitleTables, for an account that has one row in each.
    QStringList repeated(const QString& title) { return QStringList(5, title); }
};

} // namespace

// Unvan and Yetkili come back trimmed and in Turkish capitals ("ali veli" gives "ALİ VELİ" with a
// dotted İ, "ılgaz" gives "ILGAZ"); the other text columns are only trimmed.
TEST_F(AccountCardTest, ANewCardStoresEveryColumnTrimmedAndLeavesTheLedgerTotalsNull)
{
    AccountCard c;
    c.Tarih = QDate(2026, 2, 14);
    c.Unvan = QStringLiteral("  ali veli\t");
    c.Yetkili = QStringLiteral(" şükrü ılgaz ");
    c.Gsm = QStringLiteral(" 05321234567 ");
    c.Tel = QStringLiteral("02121234567");
    c.Fax = QStringLiteral("05551234567");
    c.Adres = QStringLiteral("  Çarşı Cad. No: 5\n");
    c.il = QStringLiteral("İstanbul");
    c.ilce = QStringLiteral("Kadıköy");
    c.VergiDaire = QStringLiteral("Kadıköy V.D.");
    c.VergiNo = QStringLiteral("1234567890");
    c.EPosta = QStringLiteral("ali@example.com");
    c.Web = QStringLiteral("www.example.com");
    c.CLimit = Money::fromParts(1500, 25);
    c.Hesap = AccountStatus::Pasif;
    c.CNot = QStringLiteral("\n iyi müşteri \n");

    const qint64 id = SaveNewAccount(db(), c);
    // Read after reopening, so the values come from the file itself.
    reopen();

    Query q = db().query("select * from Cari where ID=:ID");
    q.bind(":ID", id);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(QDate(2026, 2, 14), q.date("Tarih"));
    EXPECT_EQ(QStringLiteral("ALİ VELİ"), q.text("Unvan")) << "trimmed, in Turkish capitals";
    EXPECT_EQ(QStringLiteral("ŞÜKRÜ ILGAZ"), q.text("Yetkili"));
    EXPECT_EQ(QStringLiteral("05321234567"), q.text("Gsm"));
    EXPECT_EQ(QStringLiteral("02121234567"), q.text("Tel"));
    EXPECT_EQ(QStringLiteral("05551234567"), q.text("Fax"));
    EXPECT_EQ(QStringLiteral("Çarşı Cad. No: 5"), q.text("Adres"));
    EXPECT_EQ(QStringLiteral("İstanbul"), q.text("il")) << "other boxes keep their case";
    EXPECT_EQ(QStringLiteral("Kadıköy"), q.text("ilce"));
    EXPECT_EQ(QStringLiteral("Kadıköy V.D."), q.text("VergiDaire"));
    EXPECT_EQ(QStringLiteral("1234567890"), q.text("VergiNo"));
    EXPECT_EQ(QStringLiteral("ali@example.com"), q.text("EPosta"));
    EXPECT_EQ(QStringLiteral("www.example.com"), q.text("Web"));
    EXPECT_EQ(Money::fromParts(1500, 25), q.money("CLimit"));
    EXPECT_EQ(QStringLiteral("Pasif"), q.text("Hesap"));
    EXPECT_EQ(QStringLiteral("iyi müşteri"), q.text("CNot"));
    // Columns the card never writes must stay NULL after a new card is saved.
    for (const char* untouched : {"STarih", "Borc", "Alacak", "Bakiye", "OzelKod", "Grup"})
        EXPECT_TRUE(q.isNull(untouched)) << untouched << " is not the card's to write";

    // The card reads back as stored.
    const std::optional<AccountCard> loaded = LoadAccountCard(db(), id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(QStringLiteral("ALİ VELİ"), loaded->Unvan);
    EXPECT_EQ(std::optional<Money>(Money::fromParts(1500, 25)), loaded->CLimit);
    EXPECT_EQ(QStringLiteral("iyi müşteri"), loaded->CNot);
    // No row has ID id+1 yet (the bare card is saved after this line), so the load gives an empty
    // optional.
    EXPECT_FALSE(LoadAccountCard(db(), id + 1)) << "no such account";

    // A card with only a title: empty texts (not NULL), limit 0, "Aktif".
    const qint64 bare = SaveNewAccount(db(), titled(QStringLiteral("AYŞE")));
    Query b = db().query("select * from Cari where ID=:ID");
    b.bind(":ID", bare);
    ASSERT_TRUE(b.next());
    EXPECT_FALSE(b.isNull("Yetkili"));
    EXPECT_EQ(QString(), b.text("Web"));
    EXPECT_FALSE(b.isNull("CLimit"));
    // A card saved with only a title stores a limit equal to a default Money, not NULL.
    EXPECT_EQ(Money(), b.money("CLimit"));
    EXPECT_EQ(QStringLiteral("Aktif"), b.text("Hesap"));
    EXPECT_TRUE(b.isNull("Borc"));
}

TEST_F(AccountCardTest, AChangeRewritesTheCardAndCarriesTheTitleIntoThatAccountsDocumentsOnly)
{
    const qint64 a = SaveNewAccount(db(), titled(QStringLiteral("ESKİ AD")));
    const qint64 b = SaveNewAccount(db(), titled(QStringLiteral("BAŞKA")));
    addDocuments(a, QStringLiteral("ESKİ AD"));
    addDocuments(b, QStringLiteral("BAŞKA"));
    // Both accounts get ledger totals, so the check at the end can show that a card change leaves
    // them alone.
    runPosting(db(), [&] { db().exec("update Cari set Borc=10, Alacak=4, Bakiye=6"); });

    AccountCard changed = titled(QStringLiteral("  yeni ünvan "));
    changed.Tel = QStringLiteral("02161112233");
    // An emptied limit: read back below as nullopt.
    changed.CLimit = std::nullopt;
    changed.Hesap = AccountStatus::Pasif;
    UpdateAccount(db(), a, changed);
    reopen();

    const std::optional<AccountCard> cardA = LoadAccountCard(db(), a);
    ASSERT_TRUE(cardA);
    EXPECT_EQ(QStringLiteral("YENİ ÜNVAN"), cardA->Unvan);
    EXPECT_EQ(QStringLiteral("02161112233"), cardA->Tel);
    EXPECT_EQ(std::nullopt, cardA->CLimit) << "an emptied limit is stored as NULL";
    EXPECT_EQ(QStringLiteral("Pasif"), cardA->Hesap);
    // Every one of a's five rows takes the new, capitalised title.
    EXPECT_EQ(repeated(QStringLiteral("YENİ ÜNVAN")), documentTitles(a));

    EXPECT_EQ(QStringLiteral("BAŞKA"), LoadAccountCard(db(), b)->Unvan);
    EXPECT_EQ(repeated(QStringLiteral("BAŞKA")), documentTitles(b)) << "other accounts untouched";
    EXPECT_EQ(2, count("select count(*) from Cari where Borc=10 and Alacak=4 and Bakiye=6"))
        << "the ledger totals are not the card's";

    // The copy runs on every change, also when the title stays the same.
    runPosting(db(), [&] { db().exec("update Fatura set Unvan='ELLE DEĞİŞMİŞ'"); });
    UpdateAccount(db(), a, changed);
    EXPECT_EQ(repeated(QStringLiteral("YENİ ÜNVAN")), documentTitles(a));
    EXPECT_EQ(QStringLiteral("ELLE DEĞİŞMİŞ"), documentTitles(b).first());
}

TEST_F(AccountCardTest, AFailureAnywhereInTheChangeLeavesEverythingAsItWas)
{
    const qint64 a = SaveNewAccount(db(), titled(QStringLiteral("ESKİ AD")));
    addDocuments(a, QStringLiteral("ESKİ AD"));
    // The last table of the copy refuses the update.
    runPosting(db(), [&] {
        // CekSenet is the last of the five tables, so the other four are updated before the
        // trigger aborts; the checks below need all of that undone.
        db().exec("create trigger refuse before update on CekSenet begin select raise(abort,'kilitli'); end");
    });

    EXPECT_THROW(UpdateAccount(db(), a, titled(QStringLiteral("YENİ AD"))), StoreError);
    // The failed change must not leave a transaction open on the connection.
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_EQ(QStringLiteral("ESKİ AD"), LoadAccountCard(db(), a)->Unvan);
    EXPECT_EQ(repeated(QStringLiteral("ESKİ AD")), documentTitles(a));

    // An account that is not there is said so; nothing is written.
    addDocuments(99, QStringLiteral("YETİM"));
    EXPECT_THROW(UpdateAccount(db(), 99, titled(QStringLiteral("X"))), StoreError);
    EXPECT_EQ(repeated(QStringLiteral("YETİM")), documentTitles(99));
}

TEST_F(AccountCardTest, AnEmptyTitleIsRefusedBeforeAnythingIsWritten)
{
    const qint64 a = SaveNewAccount(db(), titled(QStringLiteral("VAR")));
    addDocuments(a, QStringLiteral("VAR"));

    // A null, a blank and a whitespace-only title: all three are empty once trimmed.
    for (const QString& title : {QString(), QStringLiteral("   "), QStringLiteral("\t\r\n ")}) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(std::optional<QString>(QStringLiteral("\"Ünvan\" Kısmı Doldurulmalıdır.")),
                  CheckAccountCard(titled(title)));
        // try/catch rather than EXPECT_THROW, so the refusal's message can be checked as well.
        try {
            SaveNewAccount(db(), titled(title));
            ADD_FAILURE() << "a new card without a title was saved";
        } catch (const AccountCardRefused& refused) {
            EXPECT_EQ(QStringLiteral("\"Ünvan\" Kısmı Doldurulmalıdır."), refused.message());
        }
        EXPECT_THROW(UpdateAccount(db(), a, titled(title)), AccountCardRefused);
        // Only "VAR" was ever saved; no refused save adds a row.
        EXPECT_EQ(1, count("select count(*) from Cari"));
        EXPECT_EQ(QStringLiteral("VAR"), LoadAccountCard(db(), a)->Unvan);
        EXPECT_EQ(repeated(QStringLiteral("VAR")), documentTitles(a));
    }
    // " x " is not empty after trimming, so the check passes.
    EXPECT_EQ(std::nullopt, CheckAccountCard(titled(QStringLiteral(" x "))));
}
