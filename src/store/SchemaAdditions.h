#pragma once

#include <QString>

class QDate;

namespace ferlo {

class Database;

// Additions that bring a company file made by an older version of the
// program up to date, and the weekly re-index. There is no schema version:
// each addition asks the file what it lacks, adds only that, and can run any
// number of times. Each runs in its own transaction (runPosting): a failure
// rolls back and raises StoreError; the caller reports it.

// Tables Kampanya and KampanyaData with their two indexes, and the column
// Stok.KampanyaID. Returns true when the column was missing and has been
// added (the caller reports that with "1katol_1_").
bool EnsureCampaignSchema(Database& db);

// Table HSKisayol (the till's shortcut buttons).
void EnsureShortcutTable(Database& db);

// Table Sirket and, when it holds no row, the "YOK" own-company row.
void EnsureCompanyTable(Database& db);

// This program's look-up indexes (schema::speedIndexes) where the file
// lacks them; runs when a company file is opened, so files made by an
// earlier version get them once. Writes nothing when none is missing.
void EnsureSpeedIndexes(Database& db);

// Indexes CariIndex, DataIndex and TempIndex, and this program's look-up
// indexes, where the file lacks them.
void EnsureMainIndexes(Database& db);

// Column Ayarlar.EKilidi (screen lock), added with the value 0 when the
// settings table lacks it. A file that has the column is left as it is.
void AddScreenLockColumn(Database& db);

struct ReindexResult {
    bool ok = true;
    QString failedName; // the object whose re-index failed
    QString error;      // why, e.g. "no such table: Kampanya"
    bool repaired = false; // the additions ran after the failure
};

// Rebuilds the indexes of every table and index of the company file in one
// transaction. When an object is missing from the file, or a REINDEX fails,
// nothing is rebuilt: the additions run (the campaign schema only when a
// campaign object is what failed; then the shortcut table, the company
// table and the main indexes) and the result names what failed. The
// re-index is not tried again in the same call. An addition that fails
// raises StoreError.
ReindexResult ReindexDatabase(Database& db);

// The re-index runs when the program closes on a Monday.
bool IsReindexDay(const QDate& date);

} // namespace ferlo
