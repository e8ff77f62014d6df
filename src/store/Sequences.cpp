/*
 * Hands out record numbers from the single-row Kontrol table, one column per Sequence family, and
 * finds the row a list should move to after a delete. Each family maps to a column and its select
 * and update texts through one static table. nextNumber only reads, writeBackNumber stores inside
 * the open transaction, and takeNumber chains the two.
 */
#include "store/Sequences.h"

#include "store/Database.h"
#include "store/Schema.h"

namespace ferlo {

namespace {

struct SequenceSql {
    const char* column;
    const char* read;
    const char* write;
    const char* parameter;
};

// Each family's statements are fixed texts, so each is prepared once.
const SequenceSql& sql(Sequence family)
{
    // Rows follow the order of the Sequence enumerators because the enum value is the index, so a
    // new family needs its row at the matching position.
    static const SequenceSql table[] = {
        {"SonEklenenFistKod", "select SonEklenenFistKod from Kontrol",
         "Update Kontrol set SonEklenenFistKod=:SonEklenenFistKod", ":SonEklenenFistKod"},
        {"SonEklenenKasaKod", "select SonEklenenKasaKod from Kontrol",
         "Update Kontrol set SonEklenenKasaKod=:SonEklenenKasaKod", ":SonEklenenKasaKod"},
        {"SonEklenenBankaKod", "select SonEklenenBankaKod from Kontrol",
         "Update Kontrol set SonEklenenBankaKod=:SonEklenenBankaKod", ":SonEklenenBankaKod"},
        {"SonEklenenCekSenetKod", "select SonEklenenCekSenetKod from Kontrol",
         "Update Kontrol set SonEklenenCekSenetKod=:SonEklenenCekSenetKod", ":SonEklenenCekSenetKod"},
        {"SonEklenenCariKod", "select SonEklenenCariKod from Kontrol",
         "Update Kontrol set SonEklenenCariKod=:SonEklenenCariKod", ":SonEklenenCariKod"},
        {"SonEklenenTaksitID", "select SonEklenenTaksitID from Kontrol",
         "Update Kontrol set SonEklenenTaksitID=:SonEklenenTaksitID", ":SonEklenenTaksitID"},
        {"SonEklenenTaksitlerKod", "select SonEklenenTaksitlerKod from Kontrol",
         "Update Kontrol set SonEklenenTaksitlerKod=:SonEklenenTaksitlerKod", ":SonEklenenTaksitlerKod"},
    };
    return table[static_cast<int>(family)];
}

} // namespace

const char* sequenceColumn(Sequence family)
{
    return sql(family).column;
}

qint64 nextNumber(Database& db, Sequence family)
{
    Query q = db.query(sql(family).read);
    if (!q.next())
        throw StoreError(QStringLiteral("Kontrol tablosunda satır yok."));
    // Example: a stored 41 gives 42 for Kasa, while for TaksitID a stored 42 gives 42 itself.
    const qint64 stored = q.integer(0);
    // The instalment plan family holds the next ID itself, not the last one.
    return family == Sequence::TaksitID ? stored : stored + 1;
}

void writeBackNumber(Database& db, Sequence family, qint64 number)
{
    const SequenceSql& s = sql(family);
    // The transaction's require check on the column runs before the update is prepared or run.
    db.transaction().require(s.column);
    Query q = db.query(s.write);
    // This is the inverse of nextNumber's shift: TaksitID number 42 stores 43, so the next read
    // yields 43, and every other family stores the number as given.
    q.bind(s.parameter, family == Sequence::TaksitID ? number + 1 : number);
    // Anything but exactly one changed row is reported as a missing Kontrol row.
    if (q.exec() != 1)
        throw StoreError(QStringLiteral("Kontrol tablosunda satır yok."));
}

qint64 takeNumber(Database& db, Sequence family)
{
    const qint64 number = nextNumber(db, family);
    writeBackNumber(db, family, number);
    return number;
}

qint64 nearestEarlierId(Database& db, const char* table, qint64 id)
{
    if (!schema::isCompanyTable(table))
        throw StoreError(QStringLiteral("Bilinmeyen tablo: %1").arg(QString::fromUtf8(table)));
    // The table name comes from the program's own list, never from input.
    Query q = db.query(QStringLiteral("select max(ID) from \"%1\" where ID<:ID").arg(QString::fromUtf8(table)));
    q.bind(":ID", id);
    // max over no rows still yields one row holding NULL, which integer reads as 0. With IDs 3, 5
    // and 9 and id 9, the result is 5.
    return q.next() ? q.integer(0) : 0;
}

qint64 NearestEarlierListRow(Database& db, const BoundSql& list, qint64 id)
{
    // The list runs as a subquery with its own parameters plus :NearestID. The <= keeps id itself
    // while that row is still in the list: with list IDs 2 and 7, id 7 gives 7 and id 6 gives 2.
    BoundSql nearest{QStringLiteral("select max(ID) from (") + list.sql + QStringLiteral(") where ID<=:NearestID"),
                     list.params};
    nearest.params.push_back({":NearestID", id});
    Query q = db.query(nearest);
    return q.next() ? q.integer(0) : 0;
}

} // namespace ferlo
