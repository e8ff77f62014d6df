/*
 * Locates, measures, checks and creates the company file. CheckCompanyFile only opens and reads:
 * the open itself proves the key, then the settings and account tables must exist and the settings
 * row must be present. Creation goes through Database::create, which refuses an existing path. One
 * posting then writes the schema, the settings row and, when given, the administrator, and a
 * failure deletes what was made.
 */
#include "store/CompanyFile.h"

#include "store/Database.h"
#include "store/Posting.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>

namespace ferlo {

QString companyFilePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Data/") + QLatin1String(CompanyFileName));
}

QString CompanyFileSizeText(const QString& path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Geçersiz Dosya");
    qint64 size = file.size();
    QString unit;
    // Each pass divides only while at least 1024 remain, so 1536 bytes gives 1 Kb and 3145728
    // gives 3 Mb; sizes past the gigabytes stay in Gb.
    for (const char* next : {" Kb", " Mb", " Gb"}) {
        if (size / 1024 > 0) {
            size /= 1024;
            unit = QString::fromLatin1(next);
        }
    }
    return QString::number(size) + unit;
}

void CheckCompanyFile(const QString& path)
{
    std::unique_ptr<Database> db = Database::open(path);
    // Table names compare case-insensitively; a file that cannot be opened or keyed has already
    // raised OpenError in Database::open.
    if (!db->tableExists(QStringLiteral("Ayarlar")) || !db->tableExists(QStringLiteral("Cari")))
        throw StoreError(QStringLiteral("Firma dosyası değil: %1").arg(QDir::toNativeSeparators(path)));
    Query settings = db->query("select * from Ayarlar");
    if (!settings.next())
        throw StoreError(QStringLiteral("Ayarlar kaydı yok: %1").arg(QDir::toNativeSeparators(path)));
    Query accounts = db->query("select count(*) from Cari");
    accounts.next();
}

void InsertFirstSettingsRow(Database& db)
{
    Query q = db.query("INSERT INTO Ayarlar (OdemeOto,ParaBirimi,KurusBirimi,FistImlecKonum,VarsayilanKasa,"
                       "VarsayilanBanka,MakbuzYaz,EKilidi) values (:OdemeOto,:ParaBirimi,:KurusBirimi,"
                       ":FistImlecKonum,:VarsayilanKasa,:VarsayilanBanka,:MakbuzYaz,:EKilidi)");
    q.bind(":OdemeOto", true).bind(":ParaBirimi", "₺").bind(":KurusBirimi", "kr").bind(":FistImlecKonum", 3);
    q.bind(":VarsayilanKasa", 1).bind(":VarsayilanBanka", 1).bind(":MakbuzYaz", 0).bind(":EKilidi", 0);
    q.exec();
}

void InsertUserRow(Database& db, const QString& userName, const QString& password, const QString& fullName,
                   const QString& kind)
{
    Query q = db.query(
        "insert into Kullanicilar(KullaniciAdi,KullaniciSifresi,AdSoyad,Tur,Fatura,Irsaliye,Siparis,Teklif,"
        "CekSenet,Cari,CariHesap,Stok,StokHesap,Banka,BankaHesap,Kasa,KasaHesap,Rapor,Istatistik,GirişYetkisi) "
        "values(:KullaniciAdi,:KullaniciSifresi,:AdSoyad,:Tur,:Fatura,:Irsaliye,:Siparis,:Teklif,:CekSenet,:Cari,"
        ":CariHesap,:Stok,:StokHesap,:Banka,:BankaHesap,:Kasa,:KasaHesap,:Rapor,:Istatistik,:GirişYetkisi)");
    // Name, password and full name are trimmed; kind is bound as given.
    q.bind(":KullaniciAdi", userName.trimmed());
    q.bind(":KullaniciSifresi", password.trimmed());
    q.bind(":AdSoyad", fullName.trimmed());
    q.bind(":Tur", kind);
    // Every area right 2 (read, write, delete); printing allowed.
    for (const char* area : {":Fatura", ":Irsaliye", ":Siparis", ":Teklif", ":CekSenet", ":Cari", ":CariHesap",
                             ":Stok", ":StokHesap", ":Banka", ":BankaHesap", ":Kasa", ":KasaHesap"})
        q.bind(area, 2);
    q.bind(":Rapor", 1).bind(":Istatistik", 1).bind(":GirişYetkisi", 0);
    q.exec();
}

void InsertAdministrator(Database& db, const AdministratorAccount& admin)
{
    InsertUserRow(db, admin.userName, admin.password, admin.fullName, QStringLiteral("Yönetici"));
}

namespace {

std::unique_ptr<Database> createCompanyFile(const QString& path, const AdministratorAccount* admin)
{
    // Raises OpenError before creating when anything exists at path, so the cleanup below only
    // deletes a file this call made.
    std::unique_ptr<Database> db = Database::create(path);
    try {
        // The schema comes first because the two inserts need its tables; all three share the
        // posting, so a failure leaves no partial rows.
        runPosting(*db, [&] {
            CreateCompanyDatabase(*db);
            InsertFirstSettingsRow(*db);
            if (admin)
                InsertAdministrator(*db, *admin);
        });
    } catch (...) {
        // The file was made by this call: a half-made one would only be
        // refused at the next start.
        db.reset();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw;
    }
    return db;
}

} // namespace

std::unique_ptr<Database> CreateCompanyFile(const QString& path)
{
    return createCompanyFile(path, nullptr);
}

std::unique_ptr<Database> CreateCompanyFile(const QString& path, const AdministratorAccount& admin)
{
    // Refused before anything is written.
    if (admin.userName.trimmed().isEmpty())
        throw StoreError(QStringLiteral("\"Kullanıcı Adı\" Kısmı Boş."));
    if (admin.password.trimmed().isEmpty())
        throw StoreError(QStringLiteral("\"Kullanıcı Şifresi\" Kısmı Boş."));
    return createCompanyFile(path, &admin);
}

} // namespace ferlo
