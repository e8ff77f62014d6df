// Whether an account or a stock card is used is asked of every table that
// refers to it before the card is deleted. Each statement of both censuses
// must be answered by an index, so the census costs the same in a file of
// a million movements as in an empty one: in a new file, and in a file made
// before this program's indexes once it has been opened.

#include "TestSupport.h"

#include "accounts/AccountDeletion.h"
#include "stock_docs/StockCard.h"
#include "store/Posting.h"
#include "store/Schema.h"
#include "store/SchemaAdditions.h"

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// Every statement of the two censuses, as the rules run them.
std::vector<QString> censusStatements()
{
    std::vector<QString> statements;
    for (const CensusSource& s : AccountCensusSources())
        statements.push_back(QString::fromUtf8(s.sql));
    for (const char* sql : StockCardCensusStatements())
        statements.push_back(QString::fromUtf8(sql));
    return statements;
}

// The plan looks rows up by a key: no line scans a table.
bool searchedByKey(const QStringList& plan)
{
    if (plan.isEmpty())
        return false;
    for (const QString& line : plan) {
        const bool byKey = line.startsWith(QLatin1String("SEARCH TABLE "))
                           && (line.contains(QLatin1String(" USING INDEX ")) || line.contains(QLatin1String(" USING COVERING INDEX "))
                               || line.contains(QLatin1String(" USING INTEGER PRIMARY KEY ")));
        if (!byKey)
            return false;
    }
    return true;
}

class CensusPlanTest : public CompanyFileTest {
protected:
    // The statements whose plan scans a table, each with its plan.
    QStringList scanned()
    {
        QStringList found;
        for (const QString& sql : censusStatements()) {
            const QStringList plan = test::queryPlan(db(), BoundSql{sql, {}});
            if (!searchedByKey(plan))
                found << sql + QStringLiteral(" -> ") + plan.join(QStringLiteral(" / "));
        }
        return found;
    }
};

} // namespace

TEST_F(CensusPlanTest, EveryCensusStatementSearchesAnIndex)
{
    ASSERT_EQ(14u, censusStatements().size());
    const QStringList inNewFile = scanned();
    EXPECT_TRUE(inNewFile.isEmpty()) << inNewFile.join('\n').toStdString();

    // A file of an earlier version, without this program's indexes, scans
    // tables until it is opened and gets them.
    runPosting(db(), [&] {
        for (const schema::Index& index : schema::speedIndexes())
            db().exec((QByteArrayLiteral("DROP INDEX \"") + index.name + "\"").constData());
    });
    reopen();
    EXPECT_FALSE(scanned().isEmpty());
    EnsureSpeedIndexes(db());
    const QStringList afterOpening = scanned();
    EXPECT_TRUE(afterOpening.isEmpty()) << afterOpening.join('\n').toStdString();
}
