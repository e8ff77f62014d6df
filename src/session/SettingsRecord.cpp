#include "session/SettingsRecord.h"

#include "store/Database.h"

namespace ferlo {

namespace {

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
    s.ParaBirimi = q.text("ParaBirimi").left(255);
    s.KurusBirimi = q.text("KurusBirimi").left(255);
    s.MakbuzYaz = quint8(q.integer("MakbuzYaz"));
}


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

} // namespace ferlo
