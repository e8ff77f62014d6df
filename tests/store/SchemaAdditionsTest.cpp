// Bringing older company files up to date, and the Monday re-index.
//
// An "older file" is made from a new one by dropping what older versions
// did not have. After the additions its layout must be that of a new file
// again, compared on the CREATE texts the file itself keeps.

#include "store/SchemaAdditions.h"

#include "TestSupport.h"
#include "store/Statement.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

namespace ferlo {
namespace {

class SchemaAdditionsTest : public test::CompanyFileTest {
protected:
    // Every table and index of the file with its CREATE text, sorted.
    std::vector<QString> layout()
    {
        std::vector<QString> rows;
        Query q = db().query("select type, name, tbl_name, sql from sqlite_master");
        while (q.next())
            rows.push_back(QStringList{q.text("type"), q.text("name"), q.text("tbl_name"), q.text("sql")}.join('|'));
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    bool hasObject(const char* type, const char* name)
    {
        Query q = db().query("select count(*) from sqlite_master where type=:type and name=:name");
        q.bind(":type", type).bind(":name", name);
        return q.next() && q.integer(0) == 1;
    }

    QString objectSql(const QString& name)
    {
        Query q = db().query("select sql from sqlite_master where name=:name");
        q.bind(":name", name);
        return q.next() ? q.text(0) : QString();
    }

    // Rebuilds `table` without its last-added `column`, the way a file made
    // before the column looks (SQLite 3.15 cannot drop a column). Of the
    // table's indexes, only `keptIndexes` are made again.
    void rebuildWithout(const QString& table, const QString& column, const QStringList& keptIndexes)
    {
        QString create = objectSql(table);
        const QRegularExpression columnDef(QStringLiteral(R"(,\s*"%1"\s+\w+)").arg(column));
        ASSERT_TRUE(create.contains(columnDef)) << create.toStdString();
        create.remove(columnDef);
        const QString newName = table + QStringLiteral("_yeni");
        create.replace(QStringLiteral("CREATE TABLE \"%1\"").arg(table), QStringLiteral("CREATE TABLE \"%1\"").arg(newName));

        QStringList indexSql;
        for (const QString& index : keptIndexes)
            indexSql << objectSql(index);

        QStringList columns;
        {
            Query q = db().query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
            while (q.next())
                if (q.text("name") != column)
                    columns << QLatin1Char('"') + q.text("name") + QLatin1Char('"');
        }
        const QString list = columns.join(',');
        QStringList statements{
            create,
            QStringLiteral("insert into \"%1\" (%2) select %2 from \"%3\"").arg(newName, list, table),
            QStringLiteral("drop table \"%1\"").arg(table),
            QStringLiteral("alter table \"%1\" rename to \"%2\"").arg(newName, table),
        };
        statements << indexSql;
        for (const QString& sql : statements)
            db().exec(sql.toUtf8().constData());
        ASSERT_FALSE(db().columnExists(table, column));
    }
};

// A file made by this version: everything is rebuilt, nothing is added.
TEST_F(SchemaAdditionsTest, NewFilePassesTheReindexUnchanged)
{
    const auto before = layout();
    const ReindexResult r = ReindexDatabase(db());
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.repaired);
    EXPECT_EQ(r.failedName, QString());
    EXPECT_EQ(r.error, QString());
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_EQ(layout(), before);
    EXPECT_EQ(count("select count(*) from Sirket"), 1);
}

struct DamageCase {
    const char* label;
    std::vector<const char*> statements;
    bool stokWithoutCampaignColumn;
    const char* failedName;
    const char* error;
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.label;
}

class ReindexRepairTest : public SchemaAdditionsTest, public ::testing::WithParamInterface<DamageCase> {};

// A failed re-index names the first missing object in its order, repairs the
// file to a new file's layout (one "YOK" row, however often the repairs run)
// and the next re-index passes.
TEST_P(ReindexRepairTest, FailedReindexRepairsTheFile)
{
    const DamageCase& c = GetParam();
    const auto newLayout = layout();
    for (const char* sql : c.statements)
        db().exec(sql);
    if (c.stokWithoutCampaignColumn) {
        // Older files have StokIndex but not this program's barcode index.
        rebuildWithout(QStringLiteral("Stok"), QStringLiteral("KampanyaID"), {QStringLiteral("StokIndex")});
        ASSERT_FALSE(hasObject("index", "HizStokBarkod"));
    }

    const ReindexResult failed = ReindexDatabase(db());
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.repaired);
    EXPECT_EQ(failed.failedName, QString::fromUtf8(c.failedName));
    EXPECT_EQ(failed.error, QString::fromUtf8(c.error));
    EXPECT_FALSE(db().transaction().isActive());

    EXPECT_EQ(layout(), newLayout);
    EXPECT_TRUE(db().columnExists(QStringLiteral("Stok"), QStringLiteral("KampanyaID")));
    EXPECT_EQ(count("select count(*) from Sirket"), 1);
    EXPECT_EQ(count("select count(*) from Sirket where Unvan='YOK' and Web='YOK'"), 1);

    const ReindexResult again = ReindexDatabase(db());
    EXPECT_TRUE(again.ok) << again.failedName.toStdString() << ": " << again.error.toStdString();
    EXPECT_FALSE(again.repaired);

    EXPECT_FALSE(EnsureCampaignSchema(db()));
    EnsureShortcutTable(db());
    EnsureCompanyTable(db());
    EnsureMainIndexes(db());
    EXPECT_EQ(layout(), newLayout);
    EXPECT_EQ(count("select count(*) from Sirket"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    OlderFiles, ReindexRepairTest,
    ::testing::Values(
        DamageCase{"WithoutCampaignsAndShortcuts",
                   {"DROP TABLE KampanyaData", "DROP TABLE Kampanya", "DROP TABLE HSKisayol", "DROP INDEX CariIndex",
                    "DROP INDEX HizDataCari"},
                   true, "Kampanya", "no such table: Kampanya"},
        DamageCase{"WithoutCampaignIndex", {"DROP INDEX KampanyaDataIndex"}, false, "KampanyaDataIndex",
                   "no such index: KampanyaDataIndex"},
        DamageCase{"WithoutCompanyTable", {"DROP TABLE HSKisayol", "DROP TABLE Sirket", "DROP INDEX TempIndex"}, false,
                   "Sirket", "no such table: Sirket"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

// A REINDEX that SQLite refuses (here an index whose collation is no longer
// registered) is handled like a missing object: rolled back, repairs run.
TEST_F(SchemaAdditionsTest, SqlErrorDuringReindexRunsTheRepairs)
{
    const auto compare = [](void*, int n1, const void* a, int n2, const void* b) {
        const int c = std::memcmp(a, b, std::min(n1, n2));
        return c != 0 ? c : n1 - n2;
    };
    ASSERT_EQ(sqlite3_create_collation(db().handle(), "TRK", SQLITE_UTF8, nullptr, compare), SQLITE_OK);
    db().exec("CREATE INDEX KasaAdiTrk ON Kasa (KasaAdi COLLATE TRK)");
    ASSERT_EQ(sqlite3_create_collation(db().handle(), "TRK", SQLITE_UTF8, nullptr, nullptr), SQLITE_OK);
    db().exec("DROP INDEX CariIndex"); // not a re-indexed name: only the repairs bring it back

    const ReindexResult r = ReindexDatabase(db());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.repaired);
    EXPECT_EQ(r.failedName, QStringLiteral("Kasa"));
    EXPECT_TRUE(r.error.contains(QStringLiteral("TRK"))) << r.error.toStdString();
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_TRUE(hasObject("index", "CariIndex"));
    EXPECT_EQ(count("select count(*) from Sirket"), 1);
}

// A file of an earlier version gets the look-up indexes it lacks, as a new
// file has them; a file that has them all is not written to.
TEST_F(SchemaAdditionsTest, LookUpIndexesAreAddedWhereMissing)
{
    const auto newLayout = layout();
    int commits = 0;
    db().transaction().setCommitListener([&commits] { ++commits; });
    EnsureSpeedIndexes(db());
    EXPECT_EQ(0, commits);

    db().exec("DROP INDEX HizStokDataCari");
    db().exec("DROP INDEX HizCariToplam");
    db().exec("DROP INDEX HizStokBarkod");
    EnsureSpeedIndexes(db());
    EXPECT_EQ(1, commits);
    EXPECT_EQ(layout(), newLayout);
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(SchemaAdditionsTest, CampaignColumnIsAddedOnce)
{
    rebuildWithout(QStringLiteral("Stok"), QStringLiteral("KampanyaID"), {QStringLiteral("StokIndex")});
    db().exec("insert into Stok (StokAdi) values ('ÇAY')");

    EXPECT_TRUE(EnsureCampaignSchema(db()));
    EXPECT_FALSE(EnsureCampaignSchema(db()));
    EXPECT_TRUE(db().columnExists(QStringLiteral("Stok"), QStringLiteral("KampanyaID")));
    EXPECT_EQ(count("select count(*) from Stok where StokAdi='ÇAY' and KampanyaID is null"), 1);
}

// A failing addition raises and leaves the file as it was.
TEST_F(SchemaAdditionsTest, FailingCampaignAdditionRollsBack)
{
    db().exec("DROP TABLE KampanyaData");
    db().exec("DROP TABLE Kampanya");
    db().exec("DROP TABLE Stok");
    const auto before = layout();

    EXPECT_THROW(EnsureCampaignSchema(db()), StoreError);
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_EQ(layout(), before);
}

TEST_F(SchemaAdditionsTest, ScreenLockColumnIsAddedWithZero)
{
    const auto newLayout = layout();
    rebuildWithout(QStringLiteral("Ayarlar"), QStringLiteral("EKilidi"), {});

    AddScreenLockColumn(db());
    EXPECT_EQ(layout(), newLayout);
    EXPECT_EQ(count("select count(*) from Ayarlar"), 1);
    EXPECT_EQ(count("select count(*) from Ayarlar where EKilidi=0 and ParaBirimi='₺' and VarsayilanKasa=1"), 1);

    // A file that has the column keeps its value.
    db().exec("update Ayarlar set EKilidi=1");
    AddScreenLockColumn(db());
    EXPECT_EQ(count("select EKilidi from Ayarlar"), 1);
}

TEST_F(SchemaAdditionsTest, CompanyTableGetsOneRow)
{
    const auto newLayout = layout();
    db().exec("DROP TABLE Sirket");

    EnsureCompanyTable(db());
    EnsureCompanyTable(db());
    EXPECT_EQ(layout(), newLayout);
    EXPECT_EQ(count("select count(*) from Sirket"), 1);
    EXPECT_EQ(count("select count(*) from Sirket where Unvan='YOK' and Yetkili='YOK' and Gsm='YOK' and Tel='YOK' "
                    "and Adres='YOK' and il='YOK' and ilce='YOK' and VergiDaire='YOK' and VergiNo='YOK' "
                    "and EPosta='YOK' and Web='YOK'"),
              1);
}

TEST(ReindexDay, OnlyMonday)
{
    EXPECT_TRUE(IsReindexDay(QDate(2024, 1, 1)));   // Monday
    EXPECT_FALSE(IsReindexDay(QDate(2023, 12, 31))); // Sunday
    EXPECT_FALSE(IsReindexDay(QDate(2024, 1, 2)));  // Tuesday
}

} // namespace
} // namespace ferlo
