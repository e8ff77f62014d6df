// The count and the sums of a list, computed by SQL over every row of the
// list's statement, whatever its form: they must equal what walking the
// rows gives. A plain list of one table is answered from a narrow index.

#include "TestSupport.h"

#include "store/Posting.h"
#include "store/Statement.h"

#include <QStringList>

namespace ferlo {
namespace {

class ListAggregateTest : public test::CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values "
                      "(1,'ALİ','Aktif',100.5,0,100.5),(2,'BERK','Pasif',0,50.25,-50.25),"
                      "(3,'CAN','Aktif',20,20,0),(4,'DENİZ','Aktif',NULL,NULL,NULL),(5,'ECE','Aktif',7,2,5)");
            db().exec("insert into Data (CariID,Borc) values (1,100.5),(3,20),(5,7)");
            db().exec("insert into Stok (ID,StokAdi,Birim) values (1,'ÇAY','KG'),(2,'ŞEKER','Adet')");
            db().exec("insert into StokData (Tarih,StokID,Giren,Cikan) values "
                      "('2026-03-05',1,5,NULL),('2026-03-05',1,NULL,1.5),('2026-03-05',2,3,NULL),"
                      "('2026-03-06',1,2,NULL),('2026-03-05',9,4,NULL)");
        });
    }

    struct Walked {
        qint64 count = 0;
        std::vector<Quantity> sums;
    };

    // What a walk over every row of the list gives.
    Walked walk(const BoundSql& list, const std::vector<const char*>& fields)
    {
        Walked w;
        w.sums.resize(fields.size());
        Query q = db().query(list);
        while (q.next()) {
            ++w.count;
            for (size_t i = 0; i < fields.size(); ++i)
                w.sums[i] += q.quantity(fields[i]);
        }
        return w;
    }

    Walked aggregated(const BoundSql& list, const std::vector<const char*>& fields)
    {
        Walked w;
        Query count = db().query(aggregateOver(list, QStringLiteral("count(*)")));
        EXPECT_TRUE(count.next());
        w.count = count.integer(0);
        QStringList parts;
        for (const char* f : fields)
            parts << QStringLiteral("sum(\"%1\")").arg(QString::fromUtf8(f));
        Query q = db().query(aggregateOver(list, parts.join(QLatin1Char(','))));
        EXPECT_TRUE(q.next());
        for (size_t i = 0; i < fields.size(); ++i)
            w.sums.push_back(q.quantity(int(i)));
        return w;
    }
};

TEST_F(ListAggregateTest, CountAndSumsEqualTheWalkOverTheRows)
{
    const std::vector<const char*> money{"Borc", "Alacak", "Bakiye"};
    const std::vector<const char*> quantities{"Giren", "Cikan"};
    struct Case {
        BoundSql list;
        std::vector<const char*> fields;
        qint64 rows;
    };
    const Case cases[] = {
        {{QStringLiteral("Select * from Cari"), {}}, money, 5},
        {{QStringLiteral("select * from Cari where Unvan Like :Ara and Hesap='Aktif'"), {{":Ara", QStringLiteral("%E%")}}},
         money, 2},
        {{QStringLiteral("select * from Cari Order By Bakiye DESC"), {}}, money, 5},
        {{QStringLiteral("select * from Cari where Borc>0 Order By Unvan ASC"), {}}, money, 3},
        // A subquery of the where with an order and a limit of its own.
        {{QStringLiteral("select * from Cari where ID in (select CariID from Data order by Borc desc limit 2)"), {}},
         money, 2},
        // What changes the rows themselves.
        {{QStringLiteral("select * from Cari Order By ID limit 2"), {}}, money, 2},
        {{QStringLiteral("select * from Cari where Hesap='Aktif' order by ID limit 2 offset 1"), {}}, money, 2},
        {{QStringLiteral("select * from Cari group by Hesap"), {}}, money, 2},
        {{QStringLiteral("select * from Cari union all select * from Cari where ID=1"), {}}, money, 6},
        {{QStringLiteral("select *,(select Birim from Stok where Stok.ID=StokData.StokID) as Birim from StokData "
                         "where StokID=:ID"),
          {{":ID", qint64(1)}}},
         quantities, 3},
        // A join whose tables both have the summed columns.
        {{QStringLiteral("select StokData.ID,Stok.StokAdi,StokData.Giren,StokData.Cikan,Stok.Birim from StokData "
                         "INNER JOIN Stok ON Stok.ID=StokData.StokID where StokData.Tarih=:Tarih"),
          {{":Tarih", QStringLiteral("2026-03-05")}}},
         quantities, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.sql.toStdString());
        const Walked expected = walk(c.list, c.fields);
        ASSERT_EQ(c.rows, expected.count);
        const Walked got = aggregated(c.list, c.fields);
        EXPECT_EQ(expected.count, got.count);
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(expected.sums[i], got.sums[i]) << c.fields[i];
    }
}

// A list of one table's rows, searched or sorted, is counted and summed
// from a narrow index instead of its rows.
TEST_F(ListAggregateTest, OneTablesRowsAreAnsweredFromACoveringIndex)
{
    const QString sums = QStringLiteral("sum(\"Borc\"),sum(\"Alacak\"),sum(\"Bakiye\")");
    for (const char* sql : {"Select * from Cari", "select * from Cari Order By Unvan DESC",
                            "select * from Cari where Hesap='Aktif' Order By Borc ASC"}) {
        for (const QString& aggregates : {QStringLiteral("count(*)"), sums}) {
            const QStringList plan =
                test::queryPlan(db(), aggregateOver(BoundSql{QString::fromUtf8(sql), {}}, aggregates));
            SCOPED_TRACE(std::string(sql) + " / " + aggregates.toStdString());
            ASSERT_EQ(1, plan.size()) << plan.join('\n').toStdString();
            EXPECT_TRUE(plan.first().contains(QLatin1String("USING COVERING INDEX"))) << plan.first().toStdString();
        }
    }
    // The movements of all accounts, summed from the ledger index.
    const QStringList data = test::queryPlan(
        db(), aggregateOver(BoundSql{QStringLiteral("select * from Data"), {}}, QStringLiteral("sum(\"Borc\"),sum(\"Alacak\")")));
    ASSERT_EQ(1, data.size());
    EXPECT_TRUE(data.first().contains(QLatin1String("USING COVERING INDEX"))) << data.first().toStdString();
}

} // namespace
} // namespace ferlo
