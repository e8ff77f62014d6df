// The settings record and the SQL catalogue.

#include "TestSupport.h"

#include "session/SettingsRecord.h"
#include "session/SqlCatalogue.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::CompanyFileTest;

// A new company file's Ayarlar row, loaded into a default TProgramSettings.
TEST_F(CompanyFileTest, TheSettingsRecordOfANewFile)
{
    TProgramSettings s;
    // The constructed value differs from the file's, so the load below must overwrite ParaBirimi.
    EXPECT_EQ(QStringLiteral("TL"), s.ParaBirimi) << "before the first load";
    LoadSettingsRecord(db(), s);
    EXPECT_TRUE(s.OdemeOto);
    EXPECT_EQ(3, s.FistImlecKonum);
    EXPECT_EQ(1, s.VarsayilanKasa);
    EXPECT_EQ(1, s.VarsayilanBanka);
    EXPECT_EQ(QStringLiteral("₺"), s.ParaBirimi);
    EXPECT_EQ(QStringLiteral("kr"), s.KurusBirimi);
    EXPECT_EQ(0, s.MakbuzYaz);
    // A new file has an empty administrator password and a screen lock setting of 0.
    EXPECT_EQ(QString(), ReadAdministratorPassword(db()));
    EXPECT_EQ(0, ReadScreenLockSetting(db()));
}

TEST_F(CompanyFileTest, NullsReadAsNothingAndAMissingColumnKeepsWhatWasCopied)
{
    runPosting(db(), [&] {
        db().query("update Ayarlar set MakbuzYaz=NULL, OdemeOto=NULL, VarsayilanKasa=7").exec();
    });
    TProgramSettings s;
    // Set to 1 first, so the check proves a NULL column overwrites the field with 0 rather than
    // leaving it.
    s.MakbuzYaz = 1;
    LoadSettingsRecord(db(), s);
    EXPECT_EQ(0, s.MakbuzYaz) << "NULL prints, as 0 does";
    EXPECT_FALSE(s.OdemeOto);
    // The value is copied without checking that cash box 7 exists.
    EXPECT_EQ(7, s.VarsayilanKasa) << "a cash box that does not exist is still copied";

    // An older file without the sub-unit and receipt columns.
    runPosting(db(), [&] {
        // Ayarlar is replaced by a table with only five of the columns. The load then throws
        // StoreError, but the fields read before the failure keep their copied values.
        db().exec("create table Eski (OdemeOto boolean, FistImlecKonum Integer, VarsayilanKasa Integer, "
                  "VarsayilanBanka Integer, ParaBirimi char(3))");
        db().exec("insert into Eski values (1, 2, 3, 4, 'EUR')");
        db().exec("drop table Ayarlar");
        db().exec("alter table Eski rename to Ayarlar");
    });
    TProgramSettings old;
    EXPECT_THROW(LoadSettingsRecord(db(), old), StoreError);
    EXPECT_EQ(QStringLiteral("EUR"), old.ParaBirimi);
    EXPECT_EQ(4, old.VarsayilanBanka);
    // The screen lock read also throws on the reduced table.
    EXPECT_THROW(ReadScreenLockSetting(db()), StoreError);
}

TEST_F(CompanyFileTest, TheCatalogueTextsRunAsTheyStand)
{
    SqlCatalogue catalogue;
    // lookup gives nullopt until LoadSqlCatalogue runs. Afterwards it also gives nullopt for a key
    // the object lacks, as with Invoices "2".
    EXPECT_EQ(std::nullopt, catalogue.lookup(SqlCatalogue::Invoices, "1")) << "nothing before it is loaded";
    catalogue.LoadSqlCatalogue();
    EXPECT_EQ(QStringLiteral("select * from Fatura"), catalogue.lookup(SqlCatalogue::Invoices, "1"));
    EXPECT_EQ(QStringLiteral("select * from CekSenet"), catalogue.lookup(SqlCatalogue::Cheques, "1"));
    EXPECT_EQ(std::nullopt, catalogue.lookup(SqlCatalogue::Invoices, "2"));

    // The stock card's insert fills its nineteen columns and no other.
    const QString insert = *catalogue.lookup(SqlCatalogue::Stock, "2");
    runPosting(db(), [&] {
        Query q = db().query(insert);
        // Twelve text parameters plus the seven bound below make nineteen, so every named
        // parameter of the insert is bound.
        for (const char* p : {":tarih", ":stokturu", ":stokadi", ":tedarikci", ":tedarikciadr", ":tedarikcitel",
                              ":tedarikciweb", ":aliskdv", ":satiskdv", ":birim", ":barkod", ":snot"})
            q.bind(p, "x");
        q.bind(":alisfiyati", Money::fromParts(1, 0)).bind(":satisfiyati", Money::fromParts(2, 0));
        q.bind(":kdvorani", 20).bind(":kritikadet", 0);
        q.bind(":giren", null).bind(":cikan", null).bind(":kalan", null);
        q.exec();
    });
    Query row = db().query("select * from Stok");
    ASSERT_TRUE(row.next());
    // These nine columns are not in the insert, so they must stay NULL.
    for (const char* untouched : {"OzelKod", "Birim2", "Birim3", "Birim2Mik", "Birim3Mik", "indAlis", "indSatis",
                                  "Hesap", "KampanyaID"})
        EXPECT_TRUE(row.isNull(untouched)) << untouched;

    // Every select of the catalogue runs on a company file.
    for (auto [object, key] : {std::pair{SqlCatalogue::DispatchNotes, "1"}, {SqlCatalogue::Orders, "1"},
                               {SqlCatalogue::Quotations, "1"}, {SqlCatalogue::CashBoxes, "1"},
                               {SqlCatalogue::Banks, "1"}}) {
        // The first next() executes each select on a new company file, so a wrong table or column
        // name would throw there.
        Query q = db().query(*catalogue.lookup(object, key));
        EXPECT_NO_THROW(q.next());
    }
}
