#pragma once

#include <QString>

namespace ferlo {

class Database;

// TProgramSettings: the company-wide options of the one Ayarlar row that
// code reads often. The initial values are those before the first load.
struct TProgramSettings {
    bool OdemeOto = false;               // open the payment window after an invoice
    quint8 FistImlecKonum = 0;           // 0 date, 1 stock picker, 2 stock number, 3 barcode
    qint16 VarsayilanKasa = 0;           // default cash box ID
    qint16 VarsayilanBanka = 0;          // default bank account ID
    QString ParaBirimi = QStringLiteral("TL"); // written after every amount
    QString KurusBirimi;                 // sub-unit text
    quint8 MakbuzYaz = 0;                // 0 print a voucher receipt, 1 do not
};

// Copies the options from the first Ayarlar row, in their order. NULL reads
// as false, 0 or empty. A missing column (an older file) raises; the values
// copied before it stay loaded.
void LoadSettingsRecord(Database& db, TProgramSettings& settings);

// Columns read straight from the row, not kept.
QString ReadAdministratorPassword(Database& db); // YoneticiSifre, "" when none
QString ReadOwnCompanyTitle(Database& db);       // KendiUnvanim
int ReadScreenLockSetting(Database& db);         // EKilidi; raises when the column is missing

} // namespace ferlo
