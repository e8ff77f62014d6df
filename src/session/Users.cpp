/*
 * Reads and writes rows of Kullanicilar. It lists users, loads one user's rights as list indexes,
 * and logs a user in by copying the row as texts into TCurrentUser. It also adds, changes and
 * deletes users and saves rights. Each write checks its input first and returns a refusing
 * UserResult without touching the table. It then writes inside runPosting and raises StoreError
 * when the statement does not touch exactly one row. areaColumns is the one ordered list of the
 * thirteen right columns that loading, login and saving all index by position.
 */
#include "session/Users.h"

#include "store/CompanyFile.h"
#include "store/Database.h"
#include "store/Posting.h"

namespace ferlo {

// A function-local static, built once on first call. Its order must match UserRights::areas and
// the pointer array in CheckLogin.
const std::array<const char*, UserRights::AreaCount>& UserRights::areaColumns()
{
    static const std::array<const char*, AreaCount> columns = {
        "Fatura", "Irsaliye", "Siparis", "Teklif", "CekSenet", "Cari", "CariHesap",
        "Stok", "StokHesap", "Banka", "BankaHesap", "Kasa", "KasaHesap"};
    return columns;
}

std::vector<UserRow> LoadUsers(Database& db)
{
    std::vector<UserRow> users;
    Query q = db.query("select * from Kullanicilar");
    while (q.next())
        users.push_back({q.integer("ID"), q.text("KullaniciAdi"), q.text("KullaniciSifresi"), q.text("AdSoyad"),
                         q.text("Tur")});
    return users;
}

// Raises when no row has this ID. Each right column is read as an integer and used as the selected
// index of its list.
UserRights LoadUserRights(Database& db, qint64 id)
{
    Query q = db.query("select * from Kullanicilar where ID=:ID");
    q.bind(":ID", id);
    UserRights rights;
    if (!q.next())
        throw StoreError(QStringLiteral("Kullanıcı bulunamadı."));
    for (int i = 0; i < UserRights::AreaCount; ++i)
        rights.areas[i] = int(q.integer(UserRights::areaColumns()[i]));
    rights.Rapor = int(q.integer("Rapor"));
    rights.Istatistik = int(q.integer("Istatistik"));
    return rights;
}

// Only the typed password is trimmed, so a stored password with blanks at either end never
// matches.
std::optional<TCurrentUser> CheckLogin(Database& db, qint64 id, const QString& typedPassword)
{
    Query q = db.query("select * from Kullanicilar where ID=:ID");
    q.bind(":ID", id);
    if (!q.next() || typedPassword.trimmed() != q.text("KullaniciSifresi"))
        return std::nullopt;
    TCurrentUser u;
    // The ID is kept as text, so isAdministrator compares it with "1".
    u.ID = q.text("ID");
    u.KullaniciAdi = q.text("KullaniciAdi");
    u.KullaniciSifresi = q.text("KullaniciSifresi");
    u.AdSoyad = q.text("AdSoyad");
    u.Tur = q.text("Tur");
    // Listed in the same order as areaColumns, so index i pairs each member with its column.
    QString* areas[] = {&u.Fatura, &u.Irsaliye, &u.Siparis, &u.Teklif, &u.CekSenet, &u.Cari, &u.CariHesap,
                        &u.Stok, &u.StokHesap, &u.Banka, &u.BankaHesap, &u.Kasa, &u.KasaHesap};
    for (int i = 0; i < UserRights::AreaCount; ++i)
        *areas[i] = q.text(UserRights::areaColumns()[i]);
    u.Rapor = q.text("Rapor");
    u.Istatistik = q.text("Istatistik");
    // The column name carries "ş", but the member does not.
    u.GirisYetkisi = q.text("GirişYetkisi");
    return u;
}

namespace {

UserResult refused(const char* message)
{
    return {false, QString::fromUtf8(message)};
}

UserResult done()
{
    return {true, QString::fromUtf8(MsgUserDone)};
}

// The checks run in this order, so an empty name is reported before an empty password. The full
// name is never checked.
std::optional<UserResult> checkBoxes(const UserInput& input)
{
    if (input.userName.trimmed().isEmpty())
        return refused("\"Kullanıcı Adı\" Kısmı Boş.");
    if (input.password.trimmed().isEmpty())
        return refused("\"Kullanıcı Şifresi\" Kısmı Boş.");
    if (input.password.trimmed() != input.passwordAgain.trimmed())
        return refused("Şifreler Uyuşmuyor.");
    return std::nullopt;
}

// Compares with the trimmed name, so a name differing only in surrounding blanks counts as taken.
bool nameTaken(Database& db, const QString& name)
{
    Query q = db.query("select KullaniciAdi from Kullanicilar where KullaniciAdi=:KullaniciAdi");
    q.bind(":KullaniciAdi", name.trimmed());
    return q.next();
}

const char* const kNameTaken = "Bu Kullanıcı Adı Kayıtlı. Başka Kullanıcı Adı Seçiniz.";

} // namespace

UserResult AddUser(Database& db, const UserInput& input, bool firstUserMode)
{
    if (auto refusal = checkBoxes(input))
        return *refusal;
    if (nameTaken(db, input.userName))
        return refused(kNameTaken);
    // The administrator and 25 further users (the message speaks of 25).
    if (db.scalarInt("select count(ID) as KullaniciSayisi from Kullanicilar") > 25)
        return refused("Kullanıcı Sayısı Enfazla 25 Olabilir.");
    // firstUserMode decides only the Tur text written with the row.
    runPosting(db, [&] {
        InsertUserRow(db, input.userName, input.password, input.fullName,
                      firstUserMode ? QStringLiteral("Yönetici") : QStringLiteral("Kullanıcı"));
    });
    return done();
}

UserResult ChangeUser(Database& db, qint64 id, const QString& currentName, const UserInput& input)
{
    if (auto refusal = checkBoxes(input))
        return *refusal;
    // The name check is skipped when the trimmed name equals currentName, so keeping one's own
    // name is not refused. currentName itself is compared untrimmed.
    if (input.userName.trimmed() != currentName && nameTaken(db, input.userName))
        return refused(kNameTaken);
    runPosting(db, [&] {
        Query q = db.query("update Kullanicilar set KullaniciAdi=:KullaniciAdi,KullaniciSifresi=:KullaniciSifresi,"
                           "AdSoyad=:AdSoyad where ID=:ID");
        q.bind(":KullaniciAdi", input.userName.trimmed()).bind(":KullaniciSifresi", input.password.trimmed());
        q.bind(":AdSoyad", input.fullName.trimmed()).bind(":ID", id);
        // exec gives the number of rows changed. Anything but 1 raises inside the posting, which
        // rolls back.
        if (q.exec() != 1)
            throw StoreError(QStringLiteral("Kullanıcı bulunamadı."));
    });
    return done();
}

UserResult DeleteUser(Database& db, qint64 id)
{
    // ID 1 is refused before any query runs.
    if (id == 1)
        return refused("Yönetici Silinemez.");
    runPosting(db, [&] {
        Query q = db.query("DELETE FROM Kullanicilar WHERE ID=:ID");
        q.bind(":ID", id);
        if (q.exec() != 1)
            throw StoreError(QStringLiteral("Kullanıcı bulunamadı."));
    });
    return done();
}

UserResult SaveUserRights(Database& db, qint64 id, const UserRights& rights)
{
    // The "\r" characters break the message into three lines.
    if (id == 1)
        return refused("Yönetici Hesabı Üzerinde Yetkilendirme Yapılamaz.\rYetkilendirme Sonradan Eklenen "
                       "Kullanıcılar Üzerinde\rYapılabilir.");
    runPosting(db, [&] {
        Query q = db.query("update Kullanicilar set Fatura=:Fatura,Irsaliye=:Irsaliye,Siparis=:Siparis,"
                           "Teklif=:Teklif,CekSenet=:CekSenet,Cari=:Cari,CariHesap=:CariHesap,Stok=:Stok,"
                           "StokHesap=:StokHesap,Banka=:Banka,BankaHesap=:BankaHesap,Kasa=:Kasa,"
                           "KasaHesap=:KasaHesap,Rapor=:Rapor,Istatistik=:Istatistik,"
                           "GirişYetkisi=:GirişYetkisi where ID=:ID");
        for (int i = 0; i < UserRights::AreaCount; ++i)
            q.bind((QByteArray(":") + UserRights::areaColumns()[i]).constData(), rights.areas[i]);
        // GirişYetkisi is written as 0 on every save, whatever it held before.
        q.bind(":Rapor", rights.Rapor).bind(":Istatistik", rights.Istatistik).bind(":GirişYetkisi", 0);
        q.bind(":ID", id);
        if (q.exec() != 1)
            throw StoreError(QStringLiteral("Kullanıcı bulunamadı."));
    });
    return done();
}

} // namespace ferlo
