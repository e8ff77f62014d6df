/*
 * Reads and writes the company-wide settings kept in the single-row tables Ayarlar,
 * CekSenetAyarlar and TeraziAyarlar, and the company's own Sirket record. It also lists cash boxes
 * and banks, and maps stored unit texts to list entries. Reads look only at the first row a select
 * returns. Writes update every row of their table inside runPosting. kFieldPlaces and
 * kCompanyColumns are the only sources of the table, column and parameter names used to build
 * statements, so callers pass enum values or records, never names.
 */
#include "session/SettingsRecord.h"

#include "store/Database.h"
#include "store/Posting.h"
#include "store/Schema.h"

#include <array>

namespace ferlo {

namespace {

// Every Ayarlar reader goes through here. An empty table raises StoreError instead of reading from
// no row, and the returned query already stands on that row.
Query firstSettingsRow(Database& db)
{
    Query q = db.query("select * from Ayarlar");
    if (!q.next())
        throw StoreError(QStringLiteral("Ayarlar kaydı yok."));
    return q;
}

} // namespace

void LoadSettingsRecord(Database& db, TProgramSettings& s)
{
    Query q = firstSettingsRow(db);
    s.OdemeOto = q.boolean("OdemeOto");
    s.FistImlecKonum = quint8(q.integer("FistImlecKonum"));
    s.VarsayilanKasa = qint16(q.integer("VarsayilanKasa"));
    s.VarsayilanBanka = qint16(q.integer("VarsayilanBanka"));
    // left(255) caps each text at 255 characters, whatever length the column holds.
    s.ParaBirimi = q.text("ParaBirimi").left(255);
    s.KurusBirimi = q.text("KurusBirimi").left(255);
    s.MakbuzYaz = quint8(q.integer("MakbuzYaz"));
}


// Each of these three readers runs its own select of the whole Ayarlar row and keeps nothing. Like
// LoadSettingsRecord, it raises when the table has no row.
QString ReadAdministratorPassword(Database& db)
{
    return firstSettingsRow(db).text("YoneticiSifre");
}

QString ReadOwnCompanyTitle(Database& db)
{
    return firstSettingsRow(db).text("KendiUnvanim");
}

int ReadScreenLockSetting(Database& db)
{
    return int(firstSettingsRow(db).integer("EKilidi"));
}

namespace {

// Ties one SettingsField to the table and column that hold it.
struct FieldPlace {
    SettingsField field;
    const char* table;
    const char* column;
};

// The tables and columns of the fields: the only names the statements
// below are made of.
constexpr std::array<FieldPlace, 17> kFieldPlaces{{
    {SettingsField::FistImlecKonum, "Ayarlar", "FistImlecKonum"},
    {SettingsField::VarsayilanKasa, "Ayarlar", "VarsayilanKasa"},
    {SettingsField::VarsayilanBanka, "Ayarlar", "VarsayilanBanka"},
    {SettingsField::EKilidi, "Ayarlar", "EKilidi"},
    {SettingsField::ParaBirimi, "Ayarlar", "ParaBirimi"},
    {SettingsField::KurusBirimi, "Ayarlar", "KurusBirimi"},
    {SettingsField::OdemeOto, "Ayarlar", "OdemeOto"},
    {SettingsField::MakbuzYaz, "Ayarlar", "MakbuzYaz"},
    {SettingsField::UyariKalanGun, "CekSenetAyarlar", "UyariKalanGun"},
    {SettingsField::VarsayilanAlinanGun, "CekSenetAyarlar", "VarsayilanAlinanGun"},
    {SettingsField::VarsayilanVerilenGun, "CekSenetAyarlar", "VarsayilanVerilenGun"},
    {SettingsField::BirinciTeraziBayrakKod, "TeraziAyarlar", "BirinciTeraziBayrakKod"},
    {SettingsField::BirinciKarsilik, "TeraziAyarlar", "BirinciKarsilik"},
    {SettingsField::ikinciTeraziBayrakKod, "TeraziAyarlar", "ikinciTeraziBayrakKod"},
    {SettingsField::ikinciKarsilik, "TeraziAyarlar", "ikinciKarsilik"},
    {SettingsField::UcuncuTeraziBayrakKod, "TeraziAyarlar", "UcuncuTeraziBayrakKod"},
    {SettingsField::UcuncuKarsilik, "TeraziAyarlar", "UcuncuKarsilik"},
}};

// Linear search over the 17 entries. A SettingsField value without an entry raises StoreError, so
// any new enum value needs a line in kFieldPlaces.
const FieldPlace& placeOf(SettingsField field)
{
    for (const FieldPlace& p : kFieldPlaces)
        if (p.field == field)
            return p;
    throw StoreError(QStringLiteral("Bilinmeyen ayar."));
}

// "update T set C=:C" on every row of T, in its own posting.
template <class Value>
void writeField(Database& db, SettingsField field, const Value& value)
{
    const FieldPlace& p = placeOf(field);
    const QString column = QString::fromLatin1(p.column);
    // The parameter is ':' plus the column, matching the "%2=:%2" placeholder. For example,
    // ParaBirimi gives "update Ayarlar set ParaBirimi=:ParaBirimi", bound at ":ParaBirimi".
    const QByteArray parameter = ':' + QByteArray(p.column);
    // The statement has no where clause, so every row of the table changes. runPosting wraps it so
    // that a failure leaves no partial write.
    runPosting(db, [&] {
        db.query(QStringLiteral("update %1 set %2=:%2").arg(QString::fromLatin1(p.table), column))
            .bind(parameter.constData(), value)
            .exec();
    });
}

} // namespace

// Raises through placeOf for an unknown field. Otherwise only the table name decides the answer.
bool IsSettingsRecordField(SettingsField field)
{
    return qstrcmp(placeOf(field).table, "Ayarlar") == 0;
}

// Both overloads forward to the same template, so the type of `value` is what gets bound.
void WriteSettingsField(Database& db, SettingsField field, qint64 value)
{
    writeField(db, field, value);
}

void WriteSettingsField(Database& db, SettingsField field, const QString& value)
{
    writeField(db, field, value);
}

std::optional<qint64> ReadSettingsField(Database& db, SettingsField field)
{
    const FieldPlace& p = placeOf(field);
    // No order by, so the first row the database returns is the one read.
    Query q = db.query(QStringLiteral("select %1 from %2").arg(QString::fromLatin1(p.column), QString::fromLatin1(p.table)));
    if (!q.next())
        return std::nullopt;
    return q.integer(p.column);
}

std::vector<PlaceChoice> CashBoxChoices(Database& db)
{
    std::vector<PlaceChoice> choices;
    // No order by, so the list follows the order the table returns.
    Query q = db.query("Select ID,KasaAdi from Kasa");
    while (q.next())
        choices.push_back({q.integer("ID"), q.text("KasaAdi")});
    return choices;
}

std::vector<PlaceChoice> BankChoices(Database& db)
{
    std::vector<PlaceChoice> choices;
    Query q = db.query("Select ID,BankaAdi from Banka");
    while (q.next())
        choices.push_back({q.integer("ID"), q.text("BankaAdi")});
    return choices;
}

std::optional<QString> CurrencyEntryOf(const QString& stored)
{
    // Synonyms collapse to one list entry: "lt" becomes "L" and "TL" becomes "₺".
    if (stored == QLatin1String("TL") || stored == QStringLiteral("₺"))
        return QStringLiteral("₺");
    if (stored == QLatin1String("L") || stored == QLatin1String("lt"))
        return QStringLiteral("L");
    if (stored == QLatin1String("gr") || stored == QLatin1String("g"))
        return QStringLiteral("gr");
    // These entries map to themselves. Any other text gives nothing.
    for (const QString& same : {QString(), QStringLiteral("$"), QStringLiteral("€"), QStringLiteral("₼"), QStringLiteral("kg")})
        if (stored == same)
            return same;
    return std::nullopt;
}

std::optional<QString> SubUnitEntryOf(const QString& stored)
{
    // Returns the stored text itself, since both accepted texts are list entries already.
    if (stored == QLatin1String("kr") || stored == QLatin1String("c"))
        return stored;
    return std::nullopt;
}

std::optional<int> ScaleConfirmSeconds(const QString& typed)
{
    bool ok = false;
    // Trims before converting, so " 75 " parses. qBound then clamps it: 75 gives 50 and 0 gives 1.
    // "abc" fails toInt and gives nothing.
    const int seconds = typed.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return qBound(1, seconds, 50);
}

namespace {

// The Sirket columns and where each lives in the record.
struct CompanyColumn {
    const char* column;
    const char* parameter;
    // A pointer to the CompanyRecord member, which lets one loop read or bind all eleven fields.
    QString CompanyRecord::*field;
};

// Each parameter here must match a placeholder in SaveCompanyRecord's UPDATE text. The column
// names are what ReadCompanyRecord reads.
const std::array<CompanyColumn, 11> kCompanyColumns{{
    {"Unvan", ":unvan", &CompanyRecord::Unvan},
    {"Yetkili", ":yetkili", &CompanyRecord::Yetkili},
    {"Gsm", ":gsm", &CompanyRecord::Gsm},
    {"Tel", ":tel", &CompanyRecord::Tel},
    {"Adres", ":adres", &CompanyRecord::Adres},
    {"il", ":il", &CompanyRecord::il},
    {"ilce", ":ilce", &CompanyRecord::ilce},
    {"VergiDaire", ":vergidaire", &CompanyRecord::VergiDaire},
    {"VergiNo", ":vergino", &CompanyRecord::VergiNo},
    {"EPosta", ":eposta", &CompanyRecord::EPosta},
    {"Web", ":web", &CompanyRecord::Web},
}};

} // namespace

CompanyRecord ReadCompanyRecord(Database& db)
{
    // Without a row, the record stays default-constructed, with every field an empty string.
    CompanyRecord record;
    Query q = db.query("select * from Sirket");
    if (q.next())
        for (const CompanyColumn& c : kCompanyColumns)
            record.*c.field = q.text(c.column);
    return record;
}

QString CompanyTitleRefusal()
{
    return QStringLiteral("\"Ünvan\" Kısmını Doldurulmalıdır");
}

bool SaveCompanyRecord(Database& db, const CompanyRecord& record)
{
    // The refusal comes before runPosting, so a blank title writes nothing and opens no posting.
    if (record.Unvan.trimmed().isEmpty())
        return false;
    runPosting(db, [&] {
        // The UPDATE below has no where clause and changes nothing on an empty table. Inserting
        // the first row first gives it a row to hit.
        if (db.scalarInt("select count(*) from Sirket") == 0)
            InsertFirstCompanyRow(db);
        Query q = db.query("UPDATE Sirket SET Unvan=:unvan, Yetkili=:yetkili, Gsm=:gsm, Tel=:tel, Adres=:adres, "
                           "il=:il, ilce=:ilce, VergiDaire=:vergidaire, VergiNo=:vergino, EPosta=:eposta, Web=:web");
        for (const CompanyColumn& c : kCompanyColumns)
            q.bind(c.parameter, (record.*c.field).trimmed());
        q.exec();
    });
    return true;
}

} // namespace ferlo
