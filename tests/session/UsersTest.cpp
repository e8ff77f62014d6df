/*
 * Tests the user account rules on a fresh company file from CompanyFileTest, whose only user at
 * the start is the administrator with ID 1. Each test calls AddUser, ChangeUser, DeleteUser,
 * SaveUserRights, LoadUsers or CheckLogin and checks the saved flag and message returned. It then
 * reads Kullanicilar directly through rowText or userCount to see whether a refusal wrote
 * anything. The final free-standing test covers the rights texts and isAdministrator without a
 * database.
 */
#include "session/Users.h"

#include "TestSupport.h"
#include "store/Database.h"

#include <gtest/gtest.h>

namespace ferlo {
namespace {

const QString kDone = QStringLiteral("İşlem Başarılı");
const QString kNameTaken = QStringLiteral("Bu Kullanıcı Adı Kayıtlı. Başka Kullanıcı Adı Seçiniz.");

class UsersTest : public test::CompanyFileTest {
protected:
    qint64 userCount() { return count("select count(ID) from Kullanicilar"); }

    // Expects the add to succeed and returns the new row's ID from lastInsertId.
    qint64 addUser(const QString& name, const QString& password = QStringLiteral("pw"))
    {
        // The input fields are full name, user name, password and its repetition. false means not
        // first-user mode.
        const UserResult result = AddUser(db(), {QStringLiteral("Ad Soyad"), name, password, password}, false);
        EXPECT_TRUE(result.saved) << result.message.toStdString();
        return db().lastInsertId();
    }

    // The stored row of a user as one line, to see that a refusal left it alone.
    QString rowText(qint64 id)
    {
        // Joins every column of the row with |, with NULL spelled out, so any change to any column
        // shows as a different text.
        Query q = db().query("select * from Kullanicilar where ID=:ID");
        q.bind(":ID", id);
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList values;
        for (int c = 0; c < q.columnCount(); ++c)
            values << (q.isNull(c) ? QStringLiteral("NULL") : q.text(c));
        return values.join(QLatin1Char('|'));
    }
};

TEST_F(UsersTest, AddRefusesBeforeWritingAnything)
{
    struct Case {
        UserInput input;
        const char* message;
    };
    // The checks run in order: empty name after trimming, empty password after trimming, passwords
    // that differ (case-sensitively), then a name already taken. Taken names are compared after
    // trimming, so " admin " clashes with admin.
    const Case cases[] = {
        {{"Ali", "", "pw", "pw"}, "\"Kullanıcı Adı\" Kısmı Boş."},
        {{"Ali", "   ", "", ""}, "\"Kullanıcı Adı\" Kısmı Boş."}, // the name is asked first
        {{"Ali", "ali", "  ", "  "}, "\"Kullanıcı Şifresi\" Kısmı Boş."},
        {{"Ali", "ali", "pw", "pW"}, "Şifreler Uyuşmuyor."},
        {{"Ali", "ali", "pw", ""}, "Şifreler Uyuşmuyor."},
        {{"Ali", "admin", "pw", "pw"}, "Bu Kullanıcı Adı Kayıtlı. Başka Kullanıcı Adı Seçiniz."},
        {{"Ali", " admin ", "pw", "pw"}, "Bu Kullanıcı Adı Kayıtlı. Başka Kullanıcı Adı Seçiniz."},
    };
    const QString admin = rowText(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.userName.toStdString() + "/" + c.input.password.toStdString());
        const UserResult result = AddUser(db(), c.input, false);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(QString::fromUtf8(c.message), result.message);
        EXPECT_EQ(1, userCount());
        EXPECT_EQ(admin, rowText(1));
    }
}

TEST_F(UsersTest, NewUserGetsKindTrimmedValuesAndDefaultRights)
{
    // " pw " and "pw" count as equal, so both passwords are trimmed before they are compared and
    // stored.
    const UserResult result = AddUser(db(), {" Ali Veli ", " ali ", " pw ", "pw"}, false);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(kDone, result.message);
    const qint64 id = db().lastInsertId();

    Query q = db().query("select * from Kullanicilar where ID=:ID");
    q.bind(":ID", id);
    ASSERT_TRUE(q.next());
    EXPECT_EQ("ali", q.text("KullaniciAdi"));
    EXPECT_EQ("pw", q.text("KullaniciSifresi"));
    EXPECT_EQ("Ali Veli", q.text("AdSoyad"));
    EXPECT_EQ("Kullanıcı", q.text("Tur"));
    // A new user gets 2 in every area column, 1 for Rapor and Istatistik, 0 rather than NULL for
    // GirişYetkisi, and NULL for Personel.
    for (const char* area : UserRights::areaColumns())
        EXPECT_EQ(2, q.integer(area)) << area;
    EXPECT_EQ(1, q.integer("Rapor"));
    EXPECT_EQ(1, q.integer("Istatistik"));
    EXPECT_EQ(0, q.integer("GirişYetkisi"));
    EXPECT_FALSE(q.isNull("GirişYetkisi"));
    EXPECT_TRUE(q.isNull("Personel"));

    // In first-user mode the new user is an administrator.
    ASSERT_TRUE(AddUser(db(), {"Patron", "patron", "x", "x"}, true).saved);
    EXPECT_EQ("Yönetici", LoadUsers(db()).back().kind);
}

TEST_F(UsersTest, AtMostTheAdministratorAnd25Users)
{
    // 25 users plus the administrator make 26 rows, the most allowed.
    for (int i = 1; i <= 25; ++i)
        addUser(QStringLiteral("u%1").arg(i));
    EXPECT_EQ(26, userCount());

    const UserResult refused = AddUser(db(), {"", "u26", "pw", "pw"}, false);
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ("Kullanıcı Sayısı Enfazla 25 Olabilir.", refused.message);
    EXPECT_EQ(26, userCount());

    // The limit is a limit on adding: changing a user still works, and a
    // deletion makes room again.
    EXPECT_TRUE(ChangeUser(db(), 2, "u1", {"", "u1x", "pw", "pw"}).saved);
    // ID 3 is u2, the second added user. Deleting it frees one place, so the next add succeeds.
    EXPECT_TRUE(DeleteUser(db(), 3).saved);
    EXPECT_TRUE(AddUser(db(), {"", "u26", "pw", "pw"}, false).saved);
}

// The name is checked against others only when it differs from the user's current name, so keeping
// the same name is no clash.
TEST_F(UsersTest, ChangeChecksTheNameOnlyWhenItChanges)
{
    addUser("ali");
    const qint64 veli = addUser("veli", "eski");
    const QString before = rowText(veli);

    UserResult result = ChangeUser(db(), veli, "veli", {"Veli", "ali", "pw", "pw"});
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(kNameTaken, result.message);
    result = ChangeUser(db(), veli, "veli", {"Veli", "veli", "pw", "px"});
    EXPECT_FALSE(result.saved);
    EXPECT_EQ("Şifreler Uyuşmuyor.", result.message);
    // Both refusals left the row exactly as it was.
    EXPECT_EQ(before, rowText(veli));

    // Keeping its own name is no clash.
    result = ChangeUser(db(), veli, "veli", {" Veli Can ", " veli ", " yeni ", "yeni"});
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(kDone, result.message);
    const UserRow row = LoadUsers(db()).back();
    EXPECT_EQ("veli", row.userName);
    EXPECT_EQ("yeni", row.password);
    EXPECT_EQ("Veli Can", row.fullName);
    EXPECT_EQ("Kullanıcı", row.kind);

    // The administrator may be renamed.
    EXPECT_TRUE(ChangeUser(db(), 1, "admin", {"Patron", "patron", "x", "x"}).saved);
    // The renamed administrator stays first in LoadUsers.
    EXPECT_EQ("patron", LoadUsers(db()).front().userName);
}

TEST_F(UsersTest, DeleteRefusesTheAdministratorAndReportsAMissingUser)
{
    const qint64 ali = addUser("ali");

    // ID 1 is always refused with a message, not an exception.
    UserResult result = DeleteUser(db(), 1);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ("Yönetici Silinemez.", result.message);
    EXPECT_EQ(2, userCount());

    result = DeleteUser(db(), ali);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(kDone, result.message);
    EXPECT_EQ(1, userCount());

    // Deleting an ID that no longer exists throws StoreError and leaves no transaction open.
    EXPECT_THROW(DeleteUser(db(), ali), StoreError);
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(UsersTest, RightsSaveWritesTheSelectedIndexesAndRefusesTheAdministrator)
{
    const qint64 ali = addUser("ali");
    // Sets GirişYetkisi to 5 on every row, so saving the rights must be what writes 0 back for
    // ali.
    db().exec("update Kullanicilar set GirişYetkisi=5");

    UserRights rights;
    // i % 3 cycles the areas through 0, 1 and 2, so every possible index is stored somewhere.
    for (int i = 0; i < UserRights::AreaCount; ++i)
        rights.areas[size_t(i)] = i % 3;
    rights.Rapor = 2;
    rights.Istatistik = 0;
    const UserResult result = SaveUserRights(db(), ali, rights);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(kDone, result.message);
    // Reopening the file shows the rights were stored, not merely kept in memory.
    reopen();

    const UserRights read = LoadUserRights(db(), ali);
    EXPECT_EQ(rights.areas, read.areas);
    EXPECT_EQ(2, read.Rapor);
    EXPECT_EQ(0, read.Istatistik);
    EXPECT_EQ(0, count("select GirişYetkisi from Kullanicilar where KullaniciAdi='ali'"));

    const QString admin = rowText(1);
    const UserResult refused = SaveUserRights(db(), 1, rights);
    EXPECT_FALSE(refused.saved);
    // The refusal text uses CR to separate its lines.
    EXPECT_EQ("Yönetici Hesabı Üzerinde Yetkilendirme Yapılamaz.\rYetkilendirme Sonradan Eklenen Kullanıcılar "
              "Üzerinde\rYapılabilir.",
              refused.message);
    EXPECT_EQ(admin, rowText(1));
}

TEST_F(UsersTest, LoginComparesTheTrimmedPasswordExactly)
{
    // Field values come back as texts, such as "2" for Fatura and "0" for GirisYetkisi.
    const auto admin = CheckLogin(db(), 1, "admin");
    ASSERT_TRUE(admin.has_value());
    EXPECT_TRUE(admin->isAdministrator());
    EXPECT_EQ("admin", admin->KullaniciAdi);
    EXPECT_EQ("Yönetici", admin->Tur);
    EXPECT_EQ("2", admin->Fatura);
    EXPECT_EQ("2", admin->KasaHesap);
    EXPECT_EQ("1", admin->Rapor);
    EXPECT_EQ("0", admin->GirisYetkisi);

    // The typed password is trimmed, then compared exactly. Other case, a prefix, an empty text
    // and blanks all fail.
    EXPECT_TRUE(CheckLogin(db(), 1, "  admin ").has_value());
    for (const char* wrong : {"Admin", "ADMIN", "admi", "", "   "})
        EXPECT_FALSE(CheckLogin(db(), 1, wrong).has_value()) << wrong;

    // A user is found by its ID, whatever its position.
    const qint64 ali = addUser("ali", "Gizli");
    ASSERT_TRUE(DeleteUser(db(), ali).saved);
    const qint64 veli = addUser("veli", "Sır");
    const auto user = CheckLogin(db(), veli, "Sır");
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(QString::number(veli), user->ID);
    EXPECT_FALSE(user->isAdministrator());
    EXPECT_FALSE(CheckLogin(db(), ali, "Gizli").has_value());
}

} // namespace
} // namespace ferlo

TEST(Rights, TheThreeTestsOnTheRightTexts)
{
    struct Case {
        const char* right;
        bool addOrChange;
        bool remove;
    };
    // Rights are the texts of the stored numbers; an empty (NULL) right
    // allows changes but not deletes.
    const Case cases[] = {{"0", false, false}, {"1", true, false}, {"2", true, true}, {"", true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.addOrChange, ferlo::MayAddOrChange(c.right)) << c.right;
        EXPECT_EQ(c.remove, ferlo::MayDelete(c.right)) << c.right;
    }
    ferlo::TCurrentUser user;
    // Printing needs a Rapor of "1" or "2".
    for (auto [rapor, allowed] : {std::pair{"0", false}, {"1", true}, {"2", true}}) {
        user.Rapor = rapor;
        EXPECT_EQ(allowed, ferlo::MayPrint(user)) << rapor;
    }
    user.ID = "1";
    EXPECT_TRUE(user.isAdministrator());
    // "11" is not the administrator, so the ID must be exactly "1" and not merely start with it.
    user.ID = "11";
    EXPECT_FALSE(user.isAdministrator());
}
