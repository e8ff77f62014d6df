/*
 * Brings an existing company file up to what the program needs, and runs the weekly REINDEX. Each
 * addition asks the file (sqlite_master or a column check) what it lacks. It then creates tables
 * and indexes from the schema descriptions with IF NOT EXISTS inside runPosting, so repeating it
 * changes nothing. ReindexDatabase checks that every name of kReindexNames exists before
 * reindexing them all in one posting. On a missing name or a failure it runs the additions instead
 * and reports the name.
 */
#include "store/SchemaAdditions.h"

#include "store/Database.h"
#include "store/Posting.h"
#include "store/Schema.h"

#include <QDate>
#include <QSet>

#include <array>
#include <vector>

namespace ferlo {

namespace {

// Every table and index the weekly re-index rebuilds, in its order. (The
// indexes CariIndex, DataIndex, TempIndex and StokSayimFisiIndex are rebuilt
// with their tables.)
constexpr std::array kReindexNames = {
    "Temp", "Cari", "Data", "Ayarlar", "Kontrol", "Taksit", "TaksitIndex", "Taksitler",
    "TaksitlerIndex", "Fatura", "FaturaIndex", "AnaData", "AnaDataIndex", "Stok", "StokData",
    "TempStok", "StokIndex", "StokDataIndex", "TempStokIndex", "Kampanya", "KampanyaData",
    "KampanyaIndex", "KampanyaDataIndex", "Kasa", "KasaData", "TempKasa", "KasaDataIndex",
    "TempKasaIndex", "Banka", "BankaData", "TempBanka", "BankaDataIndex", "TempBankaIndex",
    "Sirket", "Irsaliye", "Siparis", "Teklif", "IrsaliyeIndex", "SiparisIndex", "TeklifIndex",
    "CekSenet", "CekSenetIndex", "AnaDataSi", "AnaDataTe", "AnaDataSiIndex", "AnaDataTeIndex",
    "Mustahsil", "MustahsilIndex", "StokSayimFisi", "CariGrup", "StokGrup", "HSKisayol",
    "Kullanicilar", "TeraziAyarlar", "CekSenetAyarlar",
};
// Pins the list at 55 names. Adding or removing a name means changing this count too.
static_assert(kReindexNames.size() == 55);

bool sameName(const char* a, const char* b)
{
    return qstricmp(a, b) == 0;
}

// Linear search without case. An unknown name raises StoreError, and inside runPosting that rolls
// the addition back.
const schema::Table& tableNamed(const char* name)
{
    for (const schema::Table& t : schema::companyTables())
        if (sameName(t.name, name))
            return t;
    throw StoreError(QStringLiteral("Bilinmeyen tablo: %1").arg(QString::fromUtf8(name)));
}

const schema::Index& indexNamed(const char* name)
{
    for (const schema::Index& i : schema::companyIndexes())
        if (sameName(i.name, name))
            return i;
    throw StoreError(QStringLiteral("Bilinmeyen indeks: %1").arg(QString::fromUtf8(name)));
}

void execText(Database& db, const QString& sql)
{
    db.exec(sql.toUtf8().constData());
}

// IF NOT EXISTS leaves an existing table or index as it is, which is what lets each addition run
// again.
void createTable(Database& db, const char* name)
{
    execText(db, schema::createTableSql(tableNamed(name), true));
}

void createIndex(Database& db, const char* name)
{
    execText(db, schema::createIndexSql(indexNamed(name), true));
}

// Compared without case, so "kampanyaindex" counts. An empty name, as a failing commit leaves, is
// not a campaign object.
bool isCampaignObject(const QString& name)
{
    for (const char* n : {"Kampanya", "KampanyaData", "KampanyaIndex", "KampanyaDataIndex"})
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The first name of the re-index list that is neither a table nor an index
// of the file; empty when all are there.
QString firstMissingName(Database& db)
{
    // Names are stored and looked up lowercased, so a file's "temp" satisfies "Temp". Example: a
    // file that lacks only HSKisayol returns "HSKisayol". With several names missing, the first in
    // list order is returned.
    QSet<QString> present;
    Query q = db.query("select name from sqlite_master where type in ('table','index')");
    while (q.next())
        present.insert(q.text("name").toLower());
    for (const char* name : kReindexNames) {
        const QString n = QString::fromUtf8(name);
        if (!present.contains(n.toLower()))
            return n;
    }
    return {};
}

} // namespace

bool EnsureCampaignSchema(Database& db)
{
    return runPosting(db, [&db] {
        createTable(db, "Kampanya");
        createTable(db, "KampanyaData");
        createIndex(db, "KampanyaIndex");
        createIndex(db, "KampanyaDataIndex");
        // A new file's Stok already declares KampanyaID, so on such a file only the IF NOT EXISTS
        // creates run and the result is false.
        if (db.columnExists(QStringLiteral("Stok"), QStringLiteral("KampanyaID")))
            return false;
        // The column is declared integer, as in a new file; existing rows get NULL in it.
        db.exec("ALTER TABLE Stok ADD COLUMN \"KampanyaID\" integer ;");
        return true;
    });
}

void EnsureShortcutTable(Database& db)
{
    runPosting(db, [&db] { createTable(db, "HSKisayol"); });
}

void EnsureCompanyTable(Database& db)
{
    runPosting(db, [&db] {
        createTable(db, "Sirket");
        // Only an empty table gets the "YOK" row: every reader uses the first
        // row, so a row added on each call would only pile up.
        if (db.scalarInt("select count(*) from Sirket") == 0)
            InsertFirstCompanyRow(db);
    });
}

void EnsureSpeedIndexes(Database& db)
{
    QSet<QString> present;
    {
        // The read happens before runPosting, and its Query ends with this block, so no statement
        // is open when the posting starts.
        Query q = db.query("select name from sqlite_master where type='index'");
        while (q.next())
            present.insert(q.text("name").toLower());
    }
    // These point into the static vector of speedIndexes, which lives as long as the program, so
    // they stay valid inside the lambda.
    std::vector<const schema::Index*> missing;
    for (const schema::Index& index : schema::speedIndexes())
        if (!present.contains(QString::fromUtf8(index.name).toLower()))
            missing.push_back(&index);
    // A file that has them all is not written to.
    if (missing.empty())
        return;
    runPosting(db, [&] {
        for (const schema::Index* index : missing)
            execText(db, schema::createIndexSql(*index, true));
    });
}

void EnsureMainIndexes(Database& db)
{
    runPosting(db, [&db] {
        for (const char* name : {"CariIndex", "DataIndex", "TempIndex"})
            createIndex(db, name);
        // Unlike EnsureSpeedIndexes, this always opens a posting and issues every speed index. IF
        // NOT EXISTS skips the ones already present.
        for (const schema::Index& index : schema::speedIndexes())
            execText(db, schema::createIndexSql(index, true));
    });
}

void AddScreenLockColumn(Database& db)
{
    runPosting(db, [&db] {
        // Returning here still ends the posting, with nothing written.
        if (db.columnExists(QStringLiteral("Ayarlar"), QStringLiteral("EKilidi")))
            return;
        db.exec("ALTER TABLE Ayarlar ADD COLUMN \"EKilidi\" TINYINT ;");
        // ADD COLUMN leaves every existing settings row NULL in EKilidi; this update sets them all
        // to 0.
        Query q = db.query("update Ayarlar set EKilidi=:EKilidi");
        q.bind(":EKilidi", 0);
        q.exec();
    });
}

ReindexResult ReindexDatabase(Database& db)
{
    ReindexResult result;
    const QString missing = firstMissingName(db);
    if (!missing.isEmpty()) {
        // Nothing is rebuilt when an object is missing: the re-index would
        // stop there and roll back what it had done.
        const bool isTable = schema::isCompanyTable(missing.toUtf8().constData());
        result.ok = false;
        result.failedName = missing;
        result.error = (isTable ? QStringLiteral("no such table: %1") : QStringLiteral("no such index: %1")).arg(missing);
    } else {
        QString current;
        try {
            runPosting(db, [&] {
                for (const char* name : kReindexNames) {
                    // Set before each REINDEX, so when one raises, current names the object that
                    // failed.
                    current = QString::fromUtf8(name);
                    db.exec((QByteArrayLiteral("REINDEX ") + name + ';').constData());
                }
                current.clear(); // a failing commit is no object's failure
            });
            // Success returns here with ok true and repaired false. The additions below run only
            // after a failure.
            return result;
        } catch (const StoreError& e) {
            result.ok = false;
            result.failedName = current;
            result.error = e.message();
        }
    }

    // The additions run outside the try, so one that fails raises StoreError to the caller and
    // repaired is not set.
    if (isCampaignObject(result.failedName))
        EnsureCampaignSchema(db);
    EnsureShortcutTable(db);
    EnsureCompanyTable(db);
    EnsureMainIndexes(db);
    result.repaired = true;
    return result;
}

bool IsReindexDay(const QDate& date)
{
    // dayOfWeek counts Monday as 1 through Sunday as 7. An invalid date gives 0, so it is never a
    // re-index day.
    return date.dayOfWeek() == Qt::Monday;
}

} // namespace ferlo
