#pragma once

#include <QString>
#include <vector>

namespace ferlo {

class Database;

// One line of the census of an account's linked rows: the table's label
// (blanks as shown in the message) and whether any row refers to it.
struct CensusLine {
    QString label;
    bool linked = false;
};

// One question of the census: its statement, the name of the parameter that
// takes the account's ID, and the label of its line.
struct CensusSource {
    const char* sql;
    const char* parameter;
    const char* label;
};

// The ten questions, in the order of the message; each is answered by an
// index on CariID, so the census costs the same in a file of any size.
const std::vector<CensusSource>& AccountCensusSources();

// Which of the ten tables hold a row of the account, in the order of the
// message.
std::vector<CensusLine> AccountCensus(Database& db, qint64 cariId);
bool AnyLinked(const std::vector<CensusLine>& census);
// The second message: every line as label + "VAR" or nothing, then
// "Bu Cariye Ait Bulunan Bağlantılı Kayıtlar.".
QString CensusMessage(const std::vector<CensusLine>& census);

// Deletes an account that no row refers to, in its own transaction; false
// (nothing written) when the census finds any linked row.
bool DeleteUnusedAccount(Database& db, qint64 cariId);

} // namespace ferlo
