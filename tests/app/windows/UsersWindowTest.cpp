/*
 * Drives the user-management dialog through its child widgets by object name, against a company
 * file created fresh in a temporary folder for each test. SetUp builds the main window on that
 * folder, opens the file and routes every program message into a list. Each message is answered
 * with the fixture's answer flag, so confirmation prompts can be accepted or declined. Helpers
 * click buttons, type into boxes key by key, read the user table and count rows straight from the
 * database, so each test checks both what the dialog shows and what it stored.
 */
#include "app/windows/TFormKullanicilar.h"

#include "TestSupport.h"
#include "app/windows/MainWindow.h"
#include "session/Users.h"
#include "store/CompanyFile.h"
#include "store/Database.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace ferlo {
namespace {

// Success message the dialog shows after each saved change; tests compare against this one value
// instead of repeating the text.
const QString kDone = QStringLiteral("İşlem Başarılı");

class UsersWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The company file starts with one administrator account, so every test begins with a
        // single listed user, "admin".
        CreateCompanyFile(companyFilePath(m_home.path()),
                          {QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("Yönetici")});
        StartOptions options;
        // Program and lock folders both point into the temporary folder, so nothing outside it is
        // touched.
        options.programFolder = m_home.path();
        options.lockFolder = m_home.path();
        m_main = std::make_unique<TForm1>(options);
        m_main->openCompanyFile();
        // Every helper that writes or counts users goes through this session database, so a failed
        // open stops the test here.
        ASSERT_NE(nullptr, m_main->session().db());
        // The handler records kind and text of every message in order and returns answer as the
        // reply, which the delete confirmation uses to decide whether to go ahead.
        SetMessageHandler([this](MessageKind kind, const QString& text) {
            messages.emplace_back(kind, text);
            return answer;
        });
    }

    void TearDown() override
    {
        // The handler captures this fixture, so clearing it keeps later code from calling into a
        // destroyed test.
        SetMessageHandler(nullptr);
    }

    Database& db() { return *m_main->session().db(); }

    qint64 addUser(const QString& name)
    {
        // Adds a user through the store, bypassing the dialog, always with full name "Ad Soyad"
        // and password "pw".
        EXPECT_TRUE(AddUser(db(), {QStringLiteral("Ad Soyad"), name, QStringLiteral("pw"), QStringLiteral("pw")}, false).saved);
        // The ID comes from the last insert, so no other insert may run between the save and this
        // read.
        return db().lastInsertId();
    }

    std::unique_ptr<TFormKullanicilar> openWindow()
    {
        // Each test gets its own dialog bound to the main window; showing it matters because
        // several checks read isVisible.
        auto window = std::make_unique<TFormKullanicilar>(*m_main);
        window->show();
        return window;
    }

    template <class T>
    static T* child(TFormKullanicilar& window, const char* name)
    {
        // Looks a widget up by object name anywhere below the dialog; a missing one fails the
        // current test with the name and yields null.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }

    static QPushButton* button(TFormKullanicilar& window, const char* name)
    {
        return child<QPushButton>(window, name);
    }

    static QString currentPage(TFormKullanicilar& window)
    {
        // Object name of the page the stacked widget currently shows, e.g. "PageList" or
        // "PageUser".
        return child<QStackedWidget>(window, "PageControl1")->currentWidget()->objectName();
    }

    // The user names of the list, top to bottom.
    static QStringList listed(TFormKullanicilar& window)
    {
        auto* table = child<QTableWidget>(window, "TableUsers");
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names << table->item(row, 1)->text();
        return names;
    }

    static QString selectedName(TFormKullanicilar& window)
    {
        auto* table = child<QTableWidget>(window, "TableUsers");
        // Reads the row the table marks as current, which is the row the dialog re-selects after
        // saving.
        return table->item(table->currentRow(), 1)->text();
    }

    static void select(TFormKullanicilar& window, const QString& name)
    {
        // A name not in the list gives index -1, which selects no row.
        child<QTableWidget>(window, "TableUsers")->selectRow(int(listed(window).indexOf(name)));
    }

    static void fillUserPage(TFormKullanicilar& window, const QString& fullName, const QString& name,
                             const QString& password, const QString& again)
    {
        // Box object names paired with the text to type into each.
        const std::pair<const char*, QString> boxes[] = {
            {"EditAdSoyad", fullName}, {"EditKullaniciAdi", name}, {"EditSifre", password}, {"EditSifreTekrar", again}};
        for (const auto& [box, text] : boxes) {
            auto* edit = child<QLineEdit>(window, box);
            // Clearing first lets the same page be refilled after a refused save.
            edit->clear();
            // Typing key by key, rather than setting the text, runs the dialog's per-key checks
            // such as the apostrophe rule.
            QTest::keyClicks(edit, text);
        }
    }

    // Counts rows in the users table directly, independent of what the dialog lists.
    qint64 userCount() { return db().scalarInt("select count(ID) from Kullanicilar"); }

    QStringList texts() const
    {
        QStringList list;
        for (const auto& m : messages)
            list << m.second;
        return list;
    }

    QTemporaryDir m_home;
    std::unique_ptr<TForm1> m_main;
    // Every message shown since SetUp, as kind and text, in the order they appeared.
    std::vector<std::pair<MessageKind, QString>> messages;
    // Reply the message handler gives to every message; tests set it to false to decline a
    // confirmation.
    bool answer = true;
};

TEST_F(UsersWindowTest, AddsAUserThroughTheUserPage)
{
    auto window = openWindow();
    EXPECT_EQ("Kullanıcılar", window->windowTitle());
    EXPECT_EQ("PageList", currentPage(*window));
    EXPECT_EQ(QStringList{"admin"}, listed(*window));

    button(*window, "ButtonEkle")->click();
    EXPECT_EQ("PageUser", currentPage(*window));
    // New-user mode hides Label20 and shows BitBtn5; first-user mode does the opposite.
    EXPECT_EQ("Yeni", window->UserWindowMode);
    EXPECT_FALSE(child<QLabel>(*window, "Label20")->isVisible());
    EXPECT_TRUE(button(*window, "BitBtn5")->isVisible());

    // The password boxes are masked; their buttons unmask and mask again.
    auto* password = child<QLineEdit>(*window, "EditSifre");
    EXPECT_EQ(QLineEdit::Password, password->echoMode());
    EXPECT_EQ(QLineEdit::Password, child<QLineEdit>(*window, "EditSifreTekrar")->echoMode());
    child<QToolButton>(*window, "ButtonSifreGoster")->click();
    EXPECT_EQ(QLineEdit::Normal, password->echoMode());
    child<QToolButton>(*window, "ButtonSifreGoster")->click();
    EXPECT_EQ(QLineEdit::Password, password->echoMode());
    // The full name is limited to 25 characters and the password to 15.
    EXPECT_EQ(25, child<QLineEdit>(*window, "EditAdSoyad")->maxLength());
    EXPECT_EQ(15, password->maxLength());

    // A refusal keeps the page and writes nothing.
    fillUserPage(*window, "Ali Veli", "ali", "gizli", "gizla");
    button(*window, "ButtonKaydet")->click();
    EXPECT_EQ(QStringList{"Şifreler Uyuşmuyor."}, texts());
    EXPECT_EQ("PageUser", currentPage(*window));
    // Only the admin row from SetUp exists.
    EXPECT_EQ(1, userCount());

    fillUserPage(*window, "Ali Veli", "ali", "gizli", "gizli");
    button(*window, "ButtonKaydet")->click();
    // The earlier refusal stays in the list, so the success message comes second.
    EXPECT_EQ((QStringList{"Şifreler Uyuşmuyor.", kDone}), texts());
    EXPECT_EQ(MessageKind::Information, messages.back().first);
    EXPECT_EQ("PageList", currentPage(*window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ((QStringList{"admin", "ali"}), listed(*window));
    auto* table = child<QTableWidget>(*window, "TableUsers");
    EXPECT_EQ("Kullanıcı", table->item(1, 3)->text());
    EXPECT_EQ("Ali Veli", table->item(1, 2)->text());
    // Column 0 holds the new user's ID; logging in with it and the typed password proves the
    // password was stored for that row.
    EXPECT_TRUE(CheckLogin(db(), table->item(1, 0)->text().toLongLong(), "gizli").has_value());
}

TEST_F(UsersWindowTest, ChangeFillsThePageAndReselectsTheUser)
{
    addUser("ali");
    addUser("veli");
    auto window = openWindow();
    select(*window, "veli");
    button(*window, "ButtonDegistir")->click();
    EXPECT_EQ("Degistir", window->UserWindowMode);
    // Change mode fills the name boxes and the first password box from the stored row but leaves
    // the repeat box empty, so a save needs the password typed again.
    EXPECT_EQ("Ad Soyad", child<QLineEdit>(*window, "EditAdSoyad")->text());
    EXPECT_EQ("veli", child<QLineEdit>(*window, "EditKullaniciAdi")->text());
    EXPECT_EQ("pw", child<QLineEdit>(*window, "EditSifre")->text());
    EXPECT_EQ("", child<QLineEdit>(*window, "EditSifreTekrar")->text());

    // Renaming veli to the name ali already has is refused with the duplicate-name message.
    fillUserPage(*window, "Veli Can", "ali", "yeni", "yeni");
    button(*window, "ButtonKaydet")->click();
    EXPECT_EQ(QStringList{"Bu Kullanıcı Adı Kayıtlı. Başka Kullanıcı Adı Seçiniz."}, texts());

    // Keeping veli's own name is accepted; the row being changed does not count as a duplicate of
    // itself.
    fillUserPage(*window, "Veli Can", "veli", "yeni", "yeni");
    button(*window, "ButtonKaydet")->click();
    EXPECT_EQ(kDone, texts().back());
    EXPECT_EQ("PageList", currentPage(*window));
    EXPECT_EQ("veli", selectedName(*window));
    // The test expects veli, the last one added, as the last row LoadUsers returns.
    EXPECT_EQ("Veli Can", LoadUsers(db()).back().fullName);
}

TEST_F(UsersWindowTest, AnApostropheEmptiesTheBox)
{
    auto window = openWindow();
    button(*window, "ButtonEkle")->click();
    // Each of the four boxes of the user page gets the same check.
    for (const char* name : {"EditAdSoyad", "EditKullaniciAdi", "EditSifre", "EditSifreTekrar"}) {
        SCOPED_TRACE(name);
        messages.clear();
        auto* box = child<QLineEdit>(*window, name);
        // The apostrophe is the third key; one "Uyumsuz." information message appears and the
        // whole box, "ab" included, is emptied.
        QTest::keyClicks(box, "ab'");
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(MessageKind::Information, messages[0].first);
        EXPECT_EQ("Uyumsuz.", messages[0].second);
        EXPECT_EQ("", box->text());
        // Typing resumes normally after the reset.
        QTest::keyClicks(box, "cd");
        EXPECT_EQ("cd", box->text());
    }
}

TEST_F(UsersWindowTest, DeleteAsksFirstAndCancelKeepsTheUser)
{
    addUser("ali");
    addUser("veli");
    auto window = openWindow();
    select(*window, "ali");

    // The confirmation is declined, so nothing may be deleted.
    answer = false;
    button(*window, "ButtonSil")->click();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(MessageKind::Confirmation, messages[0].first);
    EXPECT_EQ("Kullanıcı Silinsin mi?", messages[0].second);
    EXPECT_EQ((QStringList{"admin", "ali", "veli"}), listed(*window));
    EXPECT_EQ(3, userCount());

    answer = true;
    // The second click asks again before deleting, which is why the question appears twice in the
    // message list.
    button(*window, "ButtonSil")->click();
    EXPECT_EQ((QStringList{"Kullanıcı Silinsin mi?", "Kullanıcı Silinsin mi?", kDone}), texts());
    EXPECT_EQ((QStringList{"admin", "veli"}), listed(*window));
    EXPECT_EQ(2, userCount());
    // The delete button stays usable after a deletion.
    EXPECT_TRUE(button(*window, "ButtonSil")->isEnabled());
}

TEST_F(UsersWindowTest, TheAdministratorIsNeitherDeletedNorRestricted)
{
    addUser("ali");
    auto window = openWindow();
    select(*window, "admin");

    // Both actions on admin are refused with information messages and nothing changes; the count
    // stays 2, admin plus ali.
    button(*window, "ButtonSil")->click();
    button(*window, "ButtonYetkiler")->click();
    EXPECT_EQ((QStringList{"Yönetici Silinemez.",
                           "Yönetici Hesabı Üzerinde Yetkilendirme Yapılamaz.\rYetkilendirme Sonradan Eklenen "
                           "Kullanıcılar Üzerinde\rYapılabilir."}),
              texts());
    for (const auto& m : messages)
        EXPECT_EQ(MessageKind::Information, m.first);
    EXPECT_EQ("PageList", currentPage(*window));
    EXPECT_EQ(2, userCount());
}

TEST_F(UsersWindowTest, RightsPageShowsAndSavesTheStoredIndexes)
{
    addUser("ali");
    // Only veli's rights change; ali keeps the defaults for comparison.
    const qint64 veli = addUser("veli");
    auto window = openWindow();
    select(*window, "veli");
    button(*window, "ButtonYetkiler")->click();
    EXPECT_EQ("PageRights", currentPage(*window));

    auto* fatura = child<QComboBox>(*window, "ComboFatura");
    auto* stok = child<QComboBox>(*window, "ComboStok");
    auto* rapor = child<QComboBox>(*window, "ComboRapor");
    auto* istatistik = child<QComboBox>(*window, "ComboIstatistik");
    auto entries = [](QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    };
    EXPECT_EQ((QStringList{"Oku", "Oku / Yaz", "Oku / Yaz / Sil"}), entries(fatura));
    EXPECT_EQ((QStringList{"Yetki Yok", "Oku / Yaz", ""}), entries(rapor));
    EXPECT_EQ((QStringList{"Yetki Yok", "Oku / Yaz"}), entries(istatistik));
    // Istatistik is hidden and disabled yet still holds and saves a value, as the stored 1 below
    // shows.
    EXPECT_TRUE(istatistik->isHidden());
    EXPECT_FALSE(istatistik->isEnabled());
    // A user made by addUser starts at index 2 in every area combo and at 1 in Rapor and
    // Istatistik.
    for (const char* column : UserRights::areaColumns())
        EXPECT_EQ(2, child<QComboBox>(*window, (QByteArray("Combo") + column).constData())->currentIndex()) << column;
    EXPECT_EQ(1, rapor->currentIndex());
    EXPECT_EQ(1, istatistik->currentIndex());

    fatura->setCurrentIndex(0);
    stok->setCurrentIndex(1);
    rapor->setCurrentIndex(0);
    // BitBtn8 saves the rights and stays on the rights page, with the button still enabled.
    button(*window, "BitBtn8")->click();
    EXPECT_EQ(QStringList{kDone}, texts());
    EXPECT_EQ("PageRights", currentPage(*window));
    EXPECT_TRUE(button(*window, "BitBtn8")->isEnabled());

    const UserRights stored = LoadUserRights(db(), veli);
    EXPECT_EQ(0, stored.areas[0]);
    EXPECT_EQ(1, stored.areas[7]); // Stok
    EXPECT_EQ(2, stored.areas[8]);
    EXPECT_EQ(0, stored.Rapor);
    EXPECT_EQ(1, stored.Istatistik);
    EXPECT_EQ(2, LoadUserRights(db(), 2).areas[0]); // ali untouched

    // Back on the list the same user is selected; the page shows what was saved.
    button(*window, "ButtonYetkiGeriDon")->click();
    EXPECT_EQ("PageList", currentPage(*window));
    EXPECT_EQ("veli", selectedName(*window));
    // Changed on screen only, without saving, so reopening the rights page must reload the stored
    // 0.
    fatura->setCurrentIndex(2);
    button(*window, "ButtonYetkiler")->click();
    EXPECT_EQ(0, fatura->currentIndex());
    EXPECT_EQ(1, stok->currentIndex());
    EXPECT_EQ(0, rapor->currentIndex());
}

TEST_F(UsersWindowTest, FirstUserModeCreatesTheAdministratorAndCloses)
{
    // With no users left, the dialog opens on an empty list.
    db().exec("delete from Kullanicilar");
    auto window = openWindow();
    EXPECT_TRUE(listed(*window).isEmpty());
    // First-user mode retitles the dialog, goes straight to the user page, shows Label20 and hides
    // BitBtn5.
    window->setMode(TFormKullanicilar::Mode::FirstUser);
    EXPECT_EQ("İlk Şifrenizi Oluşturun", window->windowTitle());
    EXPECT_EQ("PageUser", currentPage(*window));
    EXPECT_TRUE(child<QLabel>(*window, "Label20")->isVisible());
    EXPECT_EQ("İlk Şifrenizi Oluşturun", child<QLabel>(*window, "Label20")->text());
    EXPECT_FALSE(button(*window, "BitBtn5")->isVisible());

    fillUserPage(*window, "Patron", "patron", "gizli", "gizli");
    button(*window, "ButtonKaydet")->click();
    EXPECT_EQ(QStringList{kDone}, texts());
    // A successful save closes the dialog as accepted, and the user is stored with the kind
    // "Yönetici" instead of the ordinary "Kullanıcı".
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QDialog::Accepted, window->result());

    const std::vector<UserRow> users = LoadUsers(db());
    ASSERT_EQ(1u, users.size());
    EXPECT_EQ("patron", users[0].userName);
    EXPECT_EQ("Yönetici", users[0].kind);
}

TEST_F(UsersWindowTest, EscapeClosesTheWindowOnRelease)
{
    auto window = openWindow();
    button(*window, "ButtonEkle")->click();
    auto* box = child<QLineEdit>(*window, "EditAdSoyad");
    // Pressing Escape alone leaves the dialog open; it closes on key release, as rejected, and
    // nothing is written.
    QTest::keyPress(box, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    QTest::keyRelease(box, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QDialog::Rejected, window->result());
    EXPECT_EQ(1, userCount());
}

} // namespace
} // namespace ferlo
