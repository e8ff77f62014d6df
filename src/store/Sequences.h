#pragma once

#include <QtGlobal>

namespace ferlo {

class Database;
struct BoundSql;

// The number families of table Kontrol. Each family's numbers are unique
// within the family only: a cash voucher and a bank voucher may both be 1.
enum class Sequence {
    Fist,      // SonEklenenFistKod: documents, stock vouchers, quick sales
    Kasa,      // SonEklenenKasaKod: cash vouchers
    Banka,     // SonEklenenBankaKod: bank vouchers
    CekSenet,  // SonEklenenCekSenetKod: cheques and notes
    Cari,      // SonEklenenCariKod: transfers between accounts
    TaksitID,  // SonEklenenTaksitID: the ID of the next instalment plan
    Taksitler, // SonEklenenTaksitlerKod: instalment collections and payments
};

// The column of Kontrol that holds the family.
const char* sequenceColumn(Sequence family);

// The number a new record of the family takes: the stored value + 1 (for
// instalment plans, the stored value itself). Reading writes nothing, so a
// window may show it when it opens.
qint64 nextNumber(Database& db, Sequence family);

// Records that `number` was used: stores it (for instalment plans, number + 1).
// Only inside the open transaction, so that a rollback gives the number back.
void writeBackNumber(Database& db, Sequence family, qint64 number);

// nextNumber and writeBackNumber in one step, read inside the open
// transaction: the number a posting uses.
qint64 takeNumber(Database& db, Sequence family);

// The ID of the nearest row before `id` that still exists in `table` (after a
// delete the list moves there), or 0 when there is none. `table` must be one
// of the company file's tables.
qint64 nearestEarlierId(Database& db, const char* table, qint64 id);

// The ID of the nearest row of `list` (a statement over a table with an ID
// column) at or before `id`, so that a list stays among its own rows after
// a delete; 0 when there is none.
qint64 NearestEarlierListRow(Database& db, const BoundSql& list, qint64 id);

} // namespace ferlo
