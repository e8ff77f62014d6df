/*
 * Keeps saved voucher descriptions in four fixed template tables. A caller's table name is first
 * resolved to one of those tables, and that table picks a fixed SQL text for each operation, which
 * Database::query prepares and reuses. Saves and deletes run through runPosting, so they join an
 * open transaction or commit on their own. Searches and listings read directly and collect each
 * row as an ID/description pair.
 */
#include "store/DescriptionTemplates.h"

#include "store/Database.h"
#include "store/Posting.h"

namespace ferlo {

namespace {

enum class Table { Temp, TempKasa, TempBanka, TempStok };

// Compares the name against the four table names, ignoring case, so "tempkasa" resolves to
// TempKasa. Any other name throws StoreError before any SQL is built.
Table templateTable(const QString& name)
{
    static const struct {
        const char* name;
        Table table;
    } tables[] = {{"Temp", Table::Temp}, {"TempKasa", Table::TempKasa}, {"TempBanka", Table::TempBanka},
                  {"TempStok", Table::TempStok}};
    for (const auto& t : tables)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t.table;
    throw StoreError(QStringLiteral("Bilinmeyen şablon tablosu: %1").arg(name));
}

// Each table's statements are fixed texts.
const char* insertSql(Table t)
{
    // TempStok breaks out to the return after the switch, so every path of the function ends with
    // a return.
    switch (t) {
    case Table::Temp:
        return "insert into Temp (TurID,Aciklama) values (:TurID,:Aciklama)";
    case Table::TempKasa:
        return "insert into TempKasa (Aciklama) values (:Aciklama)";
    case Table::TempBanka:
        return "insert into TempBanka (Aciklama) values (:Aciklama)";
    case Table::TempStok:
        break;
    }
    return "insert into TempStok (Aciklama) values (:Aciklama)";
}

const char* deleteSql(Table t)
{
    switch (t) {
    case Table::Temp:
        return "DELETE FROM Temp WHERE ID=:ID";
    case Table::TempKasa:
        return "DELETE FROM TempKasa WHERE ID=:ID";
    case Table::TempBanka:
        return "DELETE FROM TempBanka WHERE ID=:ID";
    case Table::TempStok:
        break;
    }
    return "DELETE FROM TempStok WHERE ID=:ID";
}

const char* searchSql(Table t)
{
    switch (t) {
    case Table::Temp:
        return "select ID,Aciklama from Temp where Aciklama Like :Aciklama";
    case Table::TempKasa:
        return "select ID,Aciklama from TempKasa where Aciklama Like :Aciklama";
    case Table::TempBanka:
        return "select ID,Aciklama from TempBanka where Aciklama Like :Aciklama";
    case Table::TempStok:
        break;
    }
    return "select ID,Aciklama from TempStok where Aciklama Like :Aciklama";
}

const char* allSql(Table t)
{
    switch (t) {
    case Table::Temp:
        return "Select ID,Aciklama from Temp";
    case Table::TempKasa:
        return "Select ID,Aciklama from TempKasa";
    case Table::TempBanka:
        return "Select ID,Aciklama from TempBanka";
    case Table::TempStok:
        break;
    }
    return "Select ID,Aciklama from TempStok";
}

std::vector<DescriptionTemplate> readAll(Query& q)
{
    std::vector<DescriptionTemplate> rows;
    // Rows come back in the order the query yields them; no match gives an empty vector.
    while (q.next())
        rows.push_back({q.integer("ID"), q.text("Aciklama")});
    return rows;
}

} // namespace

void SaveDescriptionTemplate(Database& db, const QString& table, const QString& description,
                             std::optional<qint64> turId)
{
    // The table is resolved before the empty check, so an unknown name throws even when there is
    // nothing to store.
    const Table t = templateTable(table);
    if (description.isEmpty())
        return;
    // Joins the caller's transaction (its commit stores the row).
    runPosting(db, [&] {
        Query q = db.query(insertSql(t));
        q.bind(":Aciklama", description.left(255));
        // Only Temp has a TurID column, so the other tables' statements have no :TurID to bind.
        if (t == Table::Temp)
            q.bind(":TurID", turId);
        q.exec();
    });
}

bool DeleteDescriptionTemplate(Database& db, const QString& table, qint64 id)
{
    const Table t = templateTable(table);
    return runPosting(db, [&] {
        Query q = db.query(deleteSql(t));
        q.bind(":ID", id);
        // True only when exec reports at least one deleted row; an ID that is not there gives
        // false.
        return q.exec() > 0;
    });
}

std::vector<DescriptionTemplate> SearchDescriptionTemplates(Database& db, const QString& table, const QString& text)
{
    Query q = db.query(searchSql(templateTable(table)));
    // The appended '%' makes LIKE match by prefix: "Kira" becomes "Kira%". An empty text becomes
    // "%", which matches every row.
    q.bind(":Aciklama", (text + QLatin1Char('%')).left(255));
    return readAll(q);
}

std::vector<DescriptionTemplate> AllDescriptionTemplates(Database& db, const QString& table)
{
    Query q = db.query(allSql(templateTable(table)));
    return readAll(q);
}

} // namespace ferlo
