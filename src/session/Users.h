#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ferlo {

class Database;

// TCurrentUser: the logged-in user, copied from the user's row at login as
// texts (a right of 2 is the text "2"). Later changes of the row take effect
// at the next login.
struct TCurrentUser {
    QString ID, KullaniciAdi, KullaniciSifresi, AdSoyad, Tur;
    QString Fatura, Irsaliye, Siparis, Teklif, CekSenet, Cari, CariHesap, Stok, StokHesap, Banka, BankaHesap, Kasa,
        KasaHesap, Rapor, Istatistik, GirisYetkisi;

    // The administrator is user 1.
    bool isAdministrator() const { return ID == QLatin1String("1"); }
};

// The rights tests. A refused test ends its handler silently.
inline bool MayAddOrChange(const QString& right) { return right != QLatin1String("0"); }
inline bool MayDelete(const QString& right) { return right.toInt() >= 2; }
inline bool MayPrint(const TCurrentUser& user) { return user.Rapor != QLatin1String("0"); }

// The rights of one user as the rights page edits them: the selected index
// of each list. Areas in the order of the table's columns, Fatura .. KasaHesap.
struct UserRights {
    static constexpr int AreaCount = 13;
    static const std::array<const char*, AreaCount>& areaColumns();
    std::array<int, AreaCount> areas{};
    int Rapor = 1;
    int Istatistik = 1;
};

struct UserRow {
    qint64 id = 0;
    QString userName, password, fullName, kind;
};

// Every user, in the order the table returns them.
std::vector<UserRow> LoadUsers(Database& db);
UserRights LoadUserRights(Database& db, qint64 id);

// Compares the trimmed typed password with the stored one, exactly. The
// user's row when it matches; nothing when it does not (or the user is gone).
std::optional<TCurrentUser> CheckLogin(Database& db, qint64 id, const QString& typedPassword);

// What the user page's four boxes hold.
struct UserInput {
    QString fullName, userName, password, passwordAgain;
};

// The message of a refused or done user operation. `saved` tells which.
struct UserResult {
    bool saved = false;
    QString message;
};

inline constexpr const char* MsgUserDone = "İşlem Başarılı";

// Adds a user ("Yönetici" in first-user mode, else "Kullanıcı") with the
// rights of a new user. Refuses, before writing, an empty name or password,
// passwords that differ, a name already taken and a 27th user.
UserResult AddUser(Database& db, const UserInput& input, bool firstUserMode);
// Changes name, password and full name of user `id`, whose stored name is
// `currentName`; the same refusals but the count.
UserResult ChangeUser(Database& db, qint64 id, const QString& currentName, const UserInput& input);
// Deletes user `id`; the administrator (1) is refused with "Yönetici Silinemez.".
UserResult DeleteUser(Database& db, qint64 id);
// Writes the rights of user `id` (GirişYetkisi 0). The administrator's rights
// are never restricted: refused for user 1.
UserResult SaveUserRights(Database& db, qint64 id, const UserRights& rights);

} // namespace ferlo
