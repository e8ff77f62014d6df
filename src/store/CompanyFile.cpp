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

void InsertFirstSettingsRow(Database& db)
{
    Query q = db.query("INSERT INTO Ayarlar (OdemeOto,ParaBirimi,KurusBirimi,FistImlecKonum,VarsayilanKasa,"
                       "VarsayilanBanka,MakbuzYaz,EKilidi) values (:OdemeOto,:ParaBirimi,:KurusBirimi,"
                       ":FistImlecKonum,:VarsayilanKasa,:VarsayilanBanka,:MakbuzYaz,:EKilidi)");
    q.bind(":OdemeOto", true).bind(":ParaBirimi", "₺").bind(":KurusBirimi", "kr").bind(":FistImlecKonum", 3);
    q.bind(":VarsayilanKasa", 1).bind(":VarsayilanBanka", 1).bind(":MakbuzYaz", 0).bind(":EKilidi", 0);
    q.exec();
}

void InsertAdministrator(Database& db, const AdministratorAccount& admin)
{
    Query q = db.query(
        "insert into Kullanicilar(KullaniciAdi,KullaniciSifresi,AdSoyad,Tur,Fatura,Irsaliye,Siparis,Teklif,"
        "CekSenet,Cari,CariHesap,Stok,StokHesap,Banka,BankaHesap,Kasa,KasaHesap,Rapor,Istatistik,GirişYetkisi) "
        "values(:KullaniciAdi,:KullaniciSifresi,:AdSoyad,:Tur,:Fatura,:Irsaliye,:Siparis,:Teklif,:CekSenet,:Cari,"
        ":CariHesap,:Stok,:StokHesap,:Banka,:BankaHesap,:Kasa,:KasaHesap,:Rapor,:Istatistik,:GirişYetkisi)");
    q.bind(":KullaniciAdi", admin.userName.trimmed());
    q.bind(":KullaniciSifresi", admin.password.trimmed());
    q.bind(":AdSoyad", admin.fullName.trimmed());
    q.bind(":Tur", "Yönetici");
    // Every area right 2 (read, write, delete); printing allowed.
    for (const char* area : {":Fatura", ":Irsaliye", ":Siparis", ":Teklif", ":CekSenet", ":Cari", ":CariHesap",
                             ":Stok", ":StokHesap", ":Banka", ":BankaHesap", ":Kasa", ":KasaHesap"})
        q.bind(area, 2);
    q.bind(":Rapor", 1).bind(":Istatistik", 1).bind(":GirişYetkisi", 0);
    q.exec();
}

std::unique_ptr<Database> CreateCompanyFile(const QString& path, const AdministratorAccount& admin)
{
    // Refused before anything is written.
    if (admin.userName.trimmed().isEmpty())
        throw StoreError(QStringLiteral("\"Kullanıcı Adı\" Kısmı Boş."));
    if (admin.password.trimmed().isEmpty())
        throw StoreError(QStringLiteral("\"Kullanıcı Şifresi\" Kısmı Boş."));

    std::unique_ptr<Database> db = Database::create(path);
    try {
        runPosting(*db, [&] {
            CreateCompanyDatabase(*db);
            InsertFirstSettingsRow(*db);
            InsertAdministrator(*db, admin);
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

} // namespace ferlo
