#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace ferlo {

class Database;

// Saved voucher descriptions. Each voucher window names its template
// table: "Temp" (account vouchers, instalments), "TempKasa", "TempBanka" or
// "TempStok"; the name is matched without case ("temp" is Temp). Any other
// name is refused (StoreError): the table name comes from this fixed list,
// never from typed text.

struct DescriptionTemplate {
    qint64 id = 0;
    QString aciklama;
};

// Inserts `description` (at most 255 characters) as a template of `table`,
// inside the caller's open transaction: the caller's commit stores it, its
// rollback loses it (without an open one it is stored at once). An empty
// description stores nothing. `turId`, kept in "Temp" only, names the
// voucher operation the template was saved from.
void SaveDescriptionTemplate(Database& db, const QString& table, const QString& description,
                             std::optional<qint64> turId = std::nullopt);

// Deletes template `id` of `table` in a transaction of its own. False when
// no such template was there.
bool DeleteDescriptionTemplate(Database& db, const QString& table, qint64 id);

// The templates of `table` whose description begins with `text` (at most
// 255 characters with the "%"), case folded as the database's LIKE folds it
// (ASCII letters only). An empty text lists every template.
std::vector<DescriptionTemplate> SearchDescriptionTemplates(Database& db, const QString& table, const QString& text);

// Every template of `table`, of every operation code.
std::vector<DescriptionTemplate> AllDescriptionTemplates(Database& db, const QString& table);

} // namespace ferlo
