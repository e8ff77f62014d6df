#include "store/Schema.h"

#include "store/Database.h"

#include <QDate>
#include <QStringList>
#include <cstring>

namespace ferlo {

namespace {

void execText(Database& db, const QString& sql)
{
    // The temporary QByteArray from toUtf8 lives until the end of this full expression, so the
    // pointer handed to exec stays valid for the whole call.
    db.exec(sql.toUtf8().constData());
}

bool sameName(const char* a, const char* b)
{
    // Compared without case, so "kampanyadata" and "KampanyaData" count as the same name.
    return qstricmp(a, b) == 0;
}

void insertFirstRows(Database& db)
{
    // Read once, so every row inserted below carries the same date, even if midnight passes
    // between inserts.
    const QDate today = QDate::currentDate();
    InsertFirstCompanyRow(db);
    {
        // Each Query lives in its own block and ends before the next statement is prepared. This
        // one statement is bound again for each of the four banks; its other columns stay NULL.
        Query q = db.query("insert into Banka (Tarih,BankaAdi) values (:Tarih,:BankaAdi)");
        for (const char* bank : {"ZİRAAT BANKASI", "TÜRKİYE İŞ BANKASI", "VAKIF BANK", "HALK BANK"}) {
            q.bind(":Tarih", today).bind(":BankaAdi", bank);
            q.exec();
        }
    }
    {
        Query q = db.query("insert into Kasa (Tarih,KasaAdi) values (:Tarih,:KasaAdi)");
        q.bind(":Tarih", today).bind(":KasaAdi", "KASA1");
        q.exec();
    }
    {
        // Every counter starts at 0 except SonEklenenTaksitID, which starts at 1.
        Query q = db.query("insert into Kontrol (SonEklenenFistKod,SonEklenenBankaKod,SonEklenenKasaKod,"
                           "SonEklenenCekSenetKod,SonEklenenTaksitID,SonEklenenTaksitlerKod,SonEklenenCariKod) "
                           "values (:SonEklenenFistKod,:SonEklenenBankaKod,:SonEklenenKasaKod,"
                           ":SonEklenenCekSenetKod,:SonEklenenTaksitID,:SonEklenenTaksitlerKod,:SonEklenenCariKod)");
        q.bind(":SonEklenenFistKod", 0).bind(":SonEklenenBankaKod", 0).bind(":SonEklenenKasaKod", 0);
        q.bind(":SonEklenenCekSenetKod", 0).bind(":SonEklenenTaksitID", 1).bind(":SonEklenenTaksitlerKod", 0);
        q.bind(":SonEklenenCariKod", 0);
        q.exec();
    }
    {
        // Scale prefixes 27, 28 and 29 (settings indexes 1 to 3), all weight.
        Query q = db.query("insert into TeraziAyarlar (BirinciTeraziBayrakKod,ikinciTeraziBayrakKod,"
                           "UcuncuTeraziBayrakKod,BirinciKarsilik,ikinciKarsilik,UcuncuKarsilik) "
                           "values (:BirinciTeraziBayrakKod,:ikinciTeraziBayrakKod,:UcuncuTeraziBayrakKod,"
                           ":BirinciKarsilik,:ikinciKarsilik,:UcuncuKarsilik)");
        q.bind(":BirinciTeraziBayrakKod", 1).bind(":ikinciTeraziBayrakKod", 2).bind(":UcuncuTeraziBayrakKod", 3);
        q.bind(":BirinciKarsilik", 0).bind(":ikinciKarsilik", 0).bind(":UcuncuKarsilik", 0);
        q.exec();
    }
    {
        Query q = db.query("insert into CekSenetAyarlar (VarsayilanAlinanGun,VarsayilanVerilenGun,UyariKalanGun) "
                           "values (:VarsayilanAlinanGun,:VarsayilanVerilenGun,:UyariKalanGun )");
        q.bind(":VarsayilanAlinanGun", 12).bind(":VarsayilanVerilenGun", 45).bind(":UyariKalanGun", 2);
        q.exec();
    }
}

} // namespace

namespace schema {

namespace {

QString quoted(const char* name)
{
    // Example: Sirket becomes "Sirket", which SQLite reads as an identifier.
    return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"');
}

} // namespace

// Example: Temp gives CREATE TABLE "Temp" ("ID" integer PRIMARY KEY AUTOINCREMENT NOT NULL,
// "TurID" integer, "Aciklama" char(150)); with ifNotExists, IF NOT EXISTS follows TABLE. Types go
// in unquoted, exactly as declared.
QString createTableSql(const Table& table, bool ifNotExists)
{
    QStringList columns;
    for (const Column& c : table.columns)
        columns << quoted(c.name) + QLatin1Char(' ') + QString::fromUtf8(c.type);
    return QStringLiteral("CREATE TABLE %1%2 (%3);")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), quoted(table.name),
             columns.join(QStringLiteral(", ")));
}

QString createIndexSql(const Index& index, bool ifNotExists)
{
    QStringList columns;
    for (const char* c : index.columns)
        columns << quoted(c);
    const QString where = index.where ? QStringLiteral(" WHERE ") + QLatin1String(index.where) : QString();
    // The WHERE text goes in as written, unquoted. Example: HizDataVade with ifNotExists gives
    // CREATE INDEX IF NOT EXISTS "HizDataVade" ON "Data" ("VadeTarihi") WHERE VadeTarihi IS NOT
    // NULL;
    return QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)%5;")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), quoted(index.name), quoted(index.table),
             columns.join(QStringLiteral(", ")), where);
}

} // namespace schema

void InsertFirstCompanyRow(Database& db)
{
    Query q = db.query("insert into Sirket (Unvan,Yetkili,Gsm,Tel,Adres,il,ilce,VergiDaire,VergiNo,EPosta,Web) "
                       "values (:unvan,:yetkili,:gsm,:tel,:adres,:il,:ilce,:vergidaire,:vergino,:eposta,:web)");
    // The eleven placeholders match the eleven named columns. ID is left out, so the table assigns
    // it.
    for (const char* p : {":unvan", ":yetkili", ":gsm", ":tel", ":adres", ":il", ":ilce", ":vergidaire", ":vergino",
                          ":eposta", ":web"})
        q.bind(p, "YOK");
    q.exec();
}

void CreateCompanyDatabase(Database& db)
{
    // auto_vacuum is set by Database::create, before the first write.
    db.exec("PRAGMA user_version = 23400001;");
    db.exec("PRAGMA application_id = 1189021115;");

    const auto& indexes = schema::companyIndexes();
    // Tables are created in companyTables order, without IF NOT EXISTS, so an existing table of
    // the same name makes this raise.
    for (const schema::Table& table : schema::companyTables()) {
        execText(db, schema::createTableSql(table, false));
        // The two campaign indexes follow their tables at once.
        if (sameName(table.name, "KampanyaData")) {
            for (const schema::Index& index : indexes)
                if (sameName(index.table, "Kampanya") || sameName(index.table, "KampanyaData"))
                    execText(db, schema::createIndexSql(index, false));
        }
    }
    // These are the remaining company indexes, created once every table exists. Leaving out the
    // campaign pair keeps each index from being created twice, and a second plain CREATE INDEX of
    // the same name would raise.
    for (const schema::Index& index : indexes)
        if (!sameName(index.table, "Kampanya") && !sameName(index.table, "KampanyaData"))
            execText(db, schema::createIndexSql(index, false));
    // Speed indexes use IF NOT EXISTS, the same text that EnsureSpeedIndexes and EnsureMainIndexes
    // run on older files.
    for (const schema::Index& index : schema::speedIndexes())
        execText(db, schema::createIndexSql(index, true));

    // This runs last because it inserts into seven of the tables created above.
    insertFirstRows(db);
}

} // namespace ferlo
