// Saved voucher descriptions: save, search and delete on the four template
// tables.

#include "TestSupport.h"

#include "store/DescriptionTemplates.h"
#include "store/Posting.h"

#include <stdexcept>

using namespace ferlo;

namespace {

// Fixture on a company file: db(), count(), runPosting() and reopen() are used from the
// CompanyFileTest base, and texts() turns query results into plain lists for comparison.
class DescriptionTemplatesTest : public ferlo::test::CompanyFileTest {
protected:
    // Keeps the rows' order, so comparing against a QStringList also checks the order a query
    // returns.
    QStringList texts(const std::vector<DescriptionTemplate>& rows)
    {
        QStringList list;
        for (const DescriptionTemplate& r : rows)
            list << r.aciklama;
        return list;
    }
};

} // namespace

TEST_F(DescriptionTemplatesTest, EachTableKeepsItsOwnTemplatesWhateverCaseItsNameIsGivenIn)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    // Each given name differs from its table only in case, so each table ends with exactly one row
    // and a name in any case reaches it.
    const Case cases[] = {{"Temp", "Temp"}, {"tempkasa", "TempKasa"}, {"TEMPBANKA", "TempBanka"}, {"Tempstok", "TempStok"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        runPosting(db(), [&] { SaveDescriptionTemplate(db(), c.given, QStringLiteral("Kira 'Mart'")); });
        EXPECT_EQ(1, count(QStringLiteral("select count(*) from %1").arg(c.stored).toUtf8().constData()));
        EXPECT_EQ(QStringList{"Kira 'Mart'"}, texts(AllDescriptionTemplates(db(), c.stored)))
            << "an apostrophe is stored as typed";
    }
    // Cari is not one of the four template tables, so saving into it is refused rather than
    // written.
    EXPECT_THROW(SaveDescriptionTemplate(db(), "Cari", "x"), StoreError);
    // A table name with trailing statement text is refused as a whole; the following count shows
    // Cari got no row from either refused call.
    EXPECT_THROW(SearchDescriptionTemplates(db(), "Temp; drop table Cari", "x"), StoreError);
    EXPECT_EQ(0, count("select count(*) from Cari where Unvan='x'"));
}

TEST_F(DescriptionTemplatesTest, SavingJoinsTheCallersTransaction)
{
    runPosting(db(), [&] { SaveDescriptionTemplate(db(), "Temp", ""); });
    EXPECT_EQ(0, count("select count(*) from Temp")) << "an empty description stores nothing";

    // The save runs inside the posting and the posting then throws, so the save must share the
    // posting's transaction to be rolled back with it.
    EXPECT_THROW(runPosting(db(),
                            [&] {
                                SaveDescriptionTemplate(db(), "Temp", "Kayıp");
                                EXPECT_TRUE(db().transaction().isActive()) << "no commit of its own";
                                throw std::runtime_error("the voucher failed");
                            }),
                 std::runtime_error);
    EXPECT_EQ(0, count("select count(*) from Temp")) << "lost with the voucher's rollback";

    // 300 characters are cut to 255 on saving, and a plain save leaves TurID null.
    runPosting(db(), [&] { SaveDescriptionTemplate(db(), "Temp", QString(300, QLatin1Char('a'))); });
    EXPECT_EQ(255, count("select length(Aciklama) from Temp"));
    EXPECT_EQ(1, count("select count(*) from Temp where TurID is null"));
}

TEST_F(DescriptionTemplatesTest, TheSearchFindsBeginningsWithAsciiCaseFolded)
{
    runPosting(db(), [&] {
        for (const char* text : {"Kira Mart", "kira Nisan", "Elektrik kira", "İade", "Kır50%"})
            SaveDescriptionTemplate(db(), "TempKasa", QString::fromUtf8(text));
    });
    struct Case {
        const char* typed;
        QStringList found;
    };
    // Only beginnings match: "Elektrik kira" is missed by "kira", and "Kır50%" is missed too
    // because ı is not folded to i; an empty search returns every row in the order saved.
    const Case cases[] = {
        {"kira", {"Kira Mart", "kira Nisan"}},
        {"KIRA N", {"kira Nisan"}},
        {"kira m", {"Kira Mart"}},
        {"rik", {}},
        {"İa", {"İade"}},
        {"", {"Kira Mart", "kira Nisan", "Elektrik kira", "İade", "Kır50%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(c.found, texts(SearchDescriptionTemplates(db(), "TempKasa", QString::fromUtf8(c.typed))));
    }
    // The five templates were saved only in TempKasa, so the same search on Temp finds none.
    EXPECT_TRUE(SearchDescriptionTemplates(db(), "Temp", "Kira").empty()) << "another table's templates";
}

TEST_F(DescriptionTemplatesTest, DeletingCommitsAndTheListShowsEveryOperationCode)
{
    runPosting(db(), [&] {
        db().exec("insert into Temp (TurID,Aciklama) values (1,'Taksit'),(2,'Ödeme'),(NULL,'Kira')");
    });
    // The list comes back in insertion order, so all[2] is the row with the null TurID.
    const std::vector<DescriptionTemplate> all = AllDescriptionTemplates(db(), "Temp");
    ASSERT_EQ(3u, all.size());
    // The lowercase table name is accepted here too.
    EXPECT_TRUE(DeleteDescriptionTemplate(db(), "temp", all[2].id));
    EXPECT_FALSE(db().transaction().isActive()) << "committed by itself";
    EXPECT_EQ((QStringList{"Taksit", "Ödeme"}), texts(AllDescriptionTemplates(db(), "Temp")));
    EXPECT_FALSE(DeleteDescriptionTemplate(db(), "Temp", all[2].id)) << "nothing left to delete is said so";
    // After reopening the file the two rows remain, which shows the delete was committed.
    reopen();
    EXPECT_EQ(2, count("select count(*) from Temp"));
}
