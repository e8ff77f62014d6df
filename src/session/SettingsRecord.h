#pragma once

#include <QString>
#include <optional>
#include <vector>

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

namespace ferlo {

// --- the working settings ----------------------------------------------------

// A company-wide option the working settings change: one column of the
// Ayarlar, CekSenetAyarlar or TeraziAyarlar row.
enum class SettingsField {
    FistImlecKonum,
    VarsayilanKasa,
    VarsayilanBanka,
    EKilidi,
    ParaBirimi,
    KurusBirimi,
    OdemeOto,
    MakbuzYaz,
    UyariKalanGun,
    VarsayilanAlinanGun,
    VarsayilanVerilenGun,
    BirinciTeraziBayrakKod,
    BirinciKarsilik,
    ikinciTeraziBayrakKod,
    ikinciKarsilik,
    UcuncuTeraziBayrakKod,
    UcuncuKarsilik,
};

// True for the columns of Ayarlar (the settings record is to be reloaded
// after they change).
bool IsSettingsRecordField(SettingsField field);

// Writes `value` into the field of every row of its table, in one posting.
// A failure rolls back and raises.
void WriteSettingsField(Database& db, SettingsField field, qint64 value);
void WriteSettingsField(Database& db, SettingsField field, const QString& value);

// The field of the first row of its table; nothing without a row. Errors
// raise.
std::optional<qint64> ReadSettingsField(Database& db, SettingsField field);

// An entry of the default cash box and bank lists.
struct PlaceChoice {
    qint64 id = 0;
    QString name;
};
// Every cash box (Kasa, KasaAdi) or bank account (Banka, BankaAdi), in the
// file's order.
std::vector<PlaceChoice> CashBoxChoices(Database& db);
std::vector<PlaceChoice> BankChoices(Database& db);

// The entry of the currency list that shows a stored ParaBirimi: "" stays
// empty, "TL" and "₺" are "₺", "L" and "lt" are "L", "gr" and "g" are "gr",
// "$", "€", "₼" and "kg" themselves; nothing for any other text.
std::optional<QString> CurrencyEntryOf(const QString& stored);
// The same for KurusBirimi: "kr" and "c"; nothing for any other text.
std::optional<QString> SubUnitEntryOf(const QString& stored);

// The scale's automatic confirmation in seconds as typed: a trimmed number
// below 1 is 1, above 50 is 50; nothing for an empty text or one that is no
// number (nothing is stored then).
std::optional<int> ScaleConfirmSeconds(const QString& typed);

} // namespace ferlo

namespace ferlo {

// --- the company's own record (Sirket) -----------------------------------

// The fields of the Sirket row, in screen order.
struct CompanyRecord {
    QString Unvan, Yetkili, Gsm, Tel, Adres, il, ilce, VergiDaire, VergiNo, EPosta, Web;
};

// The first Sirket row; empty fields without a row. Errors raise.
CompanyRecord ReadCompanyRecord(Database& db);

// The refusal of a record whose title is empty or only blanks.
QString CompanyTitleRefusal();

// Writes the record, each field trimmed, into every Sirket row in one
// posting; an empty table first gets its "YOK" row. A title of blanks is
// refused before anything is written (false). Errors roll back and raise.
bool SaveCompanyRecord(Database& db, const CompanyRecord& record);

} // namespace ferlo
