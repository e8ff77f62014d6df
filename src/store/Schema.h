#pragma once

#include <QString>

#include <vector>

namespace ferlo {

class Database;

namespace schema {

struct Column {
    const char* name;
    const char* type; // the declared type exactly as created
};

struct Table {
    const char* name;
    std::vector<Column> columns;
};

struct Index {
    const char* name;
    const char* table;
    std::vector<const char*> columns;
    // A partial index: only the rows this condition holds for.
    const char* where = nullptr;
};

// The 35 tables of a company file, in the order they are created.
const std::vector<Table>& companyTables();
// The 24 indexes every company file has (the two campaign indexes first);
// the Monday re-index names them.
const std::vector<Index>& companyIndexes();
// Further indexes this program adds for its look-ups and ledgers.
const std::vector<Index>& speedIndexes();

// True when `name` is one of the 35 tables (compared without case).
bool isCompanyTable(const char* name);

// The CREATE texts of a table or an index, with quoted names, shared by the
// new file and the later additions to older files.
QString createTableSql(const Table& table, bool ifNotExists);
QString createIndexSql(const Index& index, bool ifNotExists);

} // namespace schema

// Sets the file's PRAGMAs, creates every table and index and inserts the
// first rows (company record, the four banks, the main cash box, the number
// sequences, the scale and cheque settings). Runs inside the transaction the
// caller opened; raises on any failing statement.
void CreateCompanyDatabase(Database& db);

// Inserts the own-company row of a new file: every field "YOK".
void InsertFirstCompanyRow(Database& db);

} // namespace ferlo
