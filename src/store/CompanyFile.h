#pragma once

#include <QString>
#include <memory>

namespace ferlo {

class Database;

// The company file lies in the program folder: <folder>/Data/Pfm.pmd.
inline constexpr const char* CompanyFileName = "Pfm.pmd";
QString companyFilePath(const QString& programFolder);

// The first user of a new company file: the administrator (ID 1).
struct AdministratorAccount {
    QString userName;
    QString password;
    QString fullName;
};

// The settings row of a new company file: currency "₺", sub-unit "kr",
// automatic payment window on, default cash box and bank 1, the rest as a
// new shop starts.
void InsertFirstSettingsRow(Database& db);

// Adds the administrator row (kind "Yönetici", every right) to a new file.
void InsertAdministrator(Database& db, const AdministratorAccount& admin);

// Creates a new company file at `path` the way the first run does: the
// schema, the first rows, the settings row and the administrator, in one
// transaction. Refuses (OpenError) when a file is already there. When any
// step fails the half-made file is removed and the error goes on.
std::unique_ptr<Database> CreateCompanyFile(const QString& path, const AdministratorAccount& admin);

} // namespace ferlo
