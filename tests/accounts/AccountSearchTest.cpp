// The account search and the census before an account is deleted.

#include "TestSupport.h"

#include "accounts/AccountDeletion.h"
#include "accounts/AccountSearch.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// Fixture that seeds three cards, each built to exercise a different filter.
class AccountSearchTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            // Card 1 has equal debit and credit of 100, giving a balance of 0. Card 2 is Pasif
            // with only a credit. Card 3 has a NULL Gsm, an apostrophe in its title and a "%" in
            // its address.
            db().exec("insert into Cari (ID,Unvan,Yetkili,Gsm,Adres,il,ilce,Hesap,Borc,Alacak) values "
                      "(1,'ALİ VELİ','AHMET','5321112233','ÇARŞI CAD.','İZMİR','KONAK','Aktif',100,100),"
                      "(2,'VELİ ALİ','MEHMET','5329998877','LİMAN YOLU','ANKARA','ÇANKAYA','Pasif',0,50),"
                      "(3,'ALİ''NİN DÜKKANI','AYŞE',NULL,'100% PAMUK SOK.','İZMİR','BORNOVA','Aktif',0,0)");
        });
    }

    // Builds the bound statement from the five window choices, runs it through selectedIds and
    // returns the matching card ids.
    QList<qint64> ids(const QString& field, const QString& position, const QString& status, const QString& balance,
                      const QString& text)
    {
        return selectedIds(BuildAccountListQuery(field, position, status, balance, text));
    }
};

} // namespace

TEST_F(AccountSearchTest, EachFieldPositionStateAndBalance)
{
    struct Case {
        const char *field, *position, *status, *balance, *text;
        QList<qint64> expected;
    };
    // "Baş" finds "ALİ" only at the start of a title, so ALİ VELİ and ALİ'NİN match. "Sonunda"
    // finds it only at the end, which leaves VELİ ALİ alone. Card 1 shows up both as a debtor and
    // as a creditor, because each of its columns is 100 even though its balance is 0. The unknown
    // field "Yok" applies no text filter. A search by number ignores the status choice, since card
    // 3 is Aktif yet is found under Pasif Hesaplar.
    const Case cases[] = {
        {"Ünvana Göre", "Baş Kısmında Ara", "Tümü", "Tümü", "ALİ", {1, 3}},
        {"Ünvana Göre", "İç Kısmında Ara", "Tümü", "Tümü", "ALİ", {1, 2, 3}},
        {"Ünvana Göre", "Sonunda Ara", "Tümü", "Tümü", "ALİ", {2}},
        {"Ünvana Göre", "İç Kısmında Ara", "Aktif Hesaplar", "Tümü", "ALİ", {1, 3}},
        {"Ünvana Göre", "İç Kısmında Ara", "Pasif Hesaplar", "Tümü", "ALİ", {2}},
        {"Ünvana Göre", "İç Kısmında Ara", "Tümü", "Sadece Borçlular", "", {1}}, // balance 0, but a debit
        {"Ünvana Göre", "İç Kısmında Ara", "Tümü", "Sadece Alacaklılar", "", {1, 2}},
        {"Yetkiliye Göre", "Baş Kısmında Ara", "Tümü", "Tümü", "AY", {3}},
        {"GSM ye Göre", "Baş Kısmında Ara", "Tümü", "Tümü", "", {1, 2}}, // a NULL value is not found by "%"
        {"Adrese Göre", "İç Kısmında Ara", "Tümü", "Tümü", "LİMAN", {2}},
        {"İle Göre", "Baş Kısmında Ara", "Tümü", "Tümü", "İZMİR", {1, 3}},
        {"İlçeye Göre", "Baş Kısmında Ara", "Tümü", "Tümü", "ÇANKAYA", {2}},
        {"Cari NO ya Göre", "Baş Kısmında Ara", "Pasif Hesaplar", "Tümü", "3", {3}},
        {"Cari NO ya Göre", "Baş Kısmında Ara", "Tümü", "Tümü", "", {1, 2, 3}},
        {"Yok", "Baş Kısmında Ara", "Tümü", "Tümü", "x", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " / " + c.position + " / " + c.status + " / " + c.balance + " / " + c.text);
        EXPECT_EQ(c.expected, ids(c.field, c.position, c.status, c.balance, c.text));
    }
}

TEST_F(AccountSearchTest, HostileTextIsOnlyAValue)
{
    // Texts that would change a statement built from them find what they
    // say, literally, and nothing else.
    const std::pair<const char*, QList<qint64>> cases[] = {
        {"' or '1'='1", {}},
        {"ALİ''NİN", {}},
        {"ALİ'NİN", {3}},
        {"\" or 1=1 --", {}},
        {"1 or 1=1", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // "ALİ''NİN" finds nothing because the stored title has a single apostrophe. "ALİ'NİN"
        // finds card 3 because the text is matched as given.
        EXPECT_EQ(expected, ids("Ünvana Göre", "Baş Kısmında Ara", "Tümü", "Tümü", text));
        const BoundSql bound = BuildAccountListQuery("Ünvana Göre", "Baş Kısmında Ara", "Tümü", "Tümü", text);
        // The search text never appears in the statement itself. It only travels as a bound value.
        EXPECT_FALSE(bound.sql.contains(QString::fromUtf8(text)));
    }
    // A search by number with non-numeric text finds no card.
    EXPECT_EQ(QList<qint64>{}, ids("Cari NO ya Göre", "", "", "", "1 or 1=1"));
    // All three cards are still there after every search.
    EXPECT_EQ(3, count("select count(*) from Cari"));
}

TEST_F(AccountSearchTest, AnAccountWithAnyLinkedRowIsNotDeleted)
{
    // Only a stock movement of account 1; account 3 has its card alone.
    runPosting(db(), [&] { db().exec("insert into StokData (StokID,CariID,Cikan) values (1,1,2)"); });
    // The census always has ten lines, one for each kind of record that can link to a card.
    const std::vector<CensusLine> census = AccountCensus(db(), 1);
    ASSERT_EQ(10u, census.size());
    for (const CensusLine& line : census)
        EXPECT_EQ(line.label == QStringLiteral("Stok Hesabı : "), line.linked) << line.label.toStdString();
    // The message joins its lines with "\r", writes VAR for a linked line and ends with a closing
    // sentence after a blank line.
    EXPECT_TRUE(CensusMessage(census).contains(QStringLiteral("Stok Hesabı : VAR\r")));
    EXPECT_TRUE(CensusMessage(census).endsWith(QStringLiteral("\r\rBu Cariye Ait Bulunan Bağlantılı Kayıtlar.")));

    // A card with any linked row is refused, and the card stays in place.
    EXPECT_FALSE(DeleteUnusedAccount(db(), 1));
    EXPECT_EQ(1, count("select count(*) from Cari where ID=1"));
    EXPECT_FALSE(AnyLinked(AccountCensus(db(), 3)));
    EXPECT_TRUE(DeleteUnusedAccount(db(), 3));
    EXPECT_EQ(0, count("select count(*) from Cari where ID=3"));

    // A zero balance with settled vouchers still counts.
    runPosting(db(), [&] { db().exec("insert into Data (CariID,Borc) values (2,0)"); });
    EXPECT_FALSE(DeleteUnusedAccount(db(), 2));
}
