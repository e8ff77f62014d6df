#pragma once

#include "session/Users.h"

#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace ferlo {

class Database;
class TForm1;

// The users window (administrator only): the list of users, the page that
// adds or changes one and the page of a user's rights. The rules live in
// app/Users; this window reads the boxes, calls them and shows their answer.
class TFormKullanicilar : public QDialog {
    Q_OBJECT
public:
    // List: the list page (the menu command). New: the user page for a new
    // user of kind "Kullanıcı". FirstUser: the first administrator of a new
    // company file; the window closes after a successful save.
    enum class Mode { List, New, FirstUser };

    explicit TFormKullanicilar(TForm1& main, QWidget* parent = nullptr);

    void setMode(Mode mode);
    void showListPage();
    // Clears the four boxes and shows the user page in mode "Yeni".
    void showNewUserPage(bool firstUser);

    // "Yeni" or "Degistir": what the user page's "Kaydet" does.
    QString UserWindowMode;

    // --- controls -------------------------------------------------------
    QStackedWidget* PageControl1 = nullptr;
    QWidget* PageList = nullptr;
    QWidget* PageUser = nullptr;
    QWidget* PageRights = nullptr;

    QTableWidget* TableUsers = nullptr;
    QPushButton* ButtonEkle = nullptr;
    QPushButton* ButtonDegistir = nullptr;
    QPushButton* ButtonSil = nullptr;
    QPushButton* ButtonYetkiler = nullptr;
    QPushButton* ButtonCikis = nullptr;

    QLineEdit* EditAdSoyad = nullptr;
    QLineEdit* EditKullaniciAdi = nullptr;
    QLineEdit* EditSifre = nullptr;
    QLineEdit* EditSifreTekrar = nullptr;
    QToolButton* ButtonSifreGoster = nullptr;
    QToolButton* ButtonSifreTekrarGoster = nullptr;
    QLabel* Label20 = nullptr;         // "İlk Şifrenizi Oluşturun"
    QPushButton* BitBtn5 = nullptr;    // "Geri Dön" of the user page
    QPushButton* ButtonKaydet = nullptr;

    std::array<QComboBox*, UserRights::AreaCount> ComboAreas{}; // Fatura .. KasaHesap
    QComboBox* ComboRapor = nullptr;
    QComboBox* ComboIstatistik = nullptr; // hidden and disabled
    QPushButton* ButtonYetkiGeriDon = nullptr;
    QPushButton* BitBtn8 = nullptr;       // "Kaydet" of the rights page

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListPage();
    void buildUserPage();
    void buildRightsPage();
    QVBoxLayout* addPage(QWidget*& page, const QString& name, const QString& title);
    QPushButton* addButton(const QString& name, const QString& text);
    QLineEdit* addBox(QWidget* page, const QString& name, int maxLength);
    QToolButton* addMaskToggle(QLineEdit* box, const QString& name);
    QComboBox* addRightCombo(const QString& column, const QStringList& entries);

    Database& db();
    // Reads the users again and selects the row of `selectId` (else the first).
    void loadList(qint64 selectId = 0);
    // The user of the selected row; nullptr when the list is empty.
    const UserRow* selectedUser() const;
    UserInput typedInput() const;
    // The apostrophe guard of a box: "Uyumsuz." and the box emptied.
    void rejectQuote(QLineEdit* box);

    void ButtonEkleClick();
    void ButtonDegistirClick();
    void ButtonSilClick();
    void ButtonYetkilerClick();
    void ButtonKaydetClick();
    void AddUser();
    void ChangeUser();
    void BitBtn8Click();
    // Esc pressed in the window presses "Çıkış" once released.
    bool escapeReleased(QKeyEvent* event);

    TForm1& m_main;
    std::vector<UserRow> m_users;
    bool m_firstUser = false;
    bool m_escapeDown = false;
};

} // namespace ferlo
