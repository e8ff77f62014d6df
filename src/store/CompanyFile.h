#pragma once

#include <QString>
#include <memory>

namespace ferlo {

class Database;

// The company file lies in the program folder: <folder>/Data/Pfm.pmd.
inline constexpr const char* CompanyFileName = "Pfm.pmd";
QString companyFilePath(const QString& programFolder);

// The size of a file as the start-up checks it: "0" for an empty file,
// "1023" for 1023 bytes, "1 Kb" for 1024 bytes, then " Mb" and " Gb" (whole
// units, rounded down); "Geçersiz Dosya" when the file cannot be opened.
QString CompanyFileSizeText(const QString& path);

// Raises (StoreError) unless `path` is a company file this program can use:
// readable with the fixed key, with its settings row and account table.
// Only reads.
void CheckCompanyFile(const QString& path);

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

// Adds a user row with the rights of a new user: every area 2 (read, write,
// delete), printing 1, Istatistik 1, GirişYetkisi 0. Values are trimmed.
// `kind` is "Yönetici" for the administrator, "Kullanıcı" otherwise.
void InsertUserRow(Database& db, const QString& userName, const QString& password, const QString& fullName,
                   const QString& kind);

// Adds the administrator row (kind "Yönetici") to a new file.
void InsertAdministrator(Database& db, const AdministratorAccount& admin);

// Creates a new company file at `path` the way the first run does: the
// schema, the first rows and the settings row, in one transaction (the first
// run then adds the administrator through the users window). Refuses
// (OpenError) when a file is already there. When any step fails, the
// half-made file and its journal are removed (they did not exist before)
// and the error goes on.
std::unique_ptr<Database> CreateCompanyFile(const QString& path);
// The same with the administrator row in the same transaction, refused
// before anything is written when the name or password is empty.
std::unique_ptr<Database> CreateCompanyFile(const QString& path, const AdministratorAccount& admin);

} // namespace ferlo
