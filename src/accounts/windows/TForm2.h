#pragma once

#include "accounts/AccountCard.h"
#include "store/Statement.h"
#include "ui/CardWindow.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ferlo {

class AmountBox;
class DateBox;
class GradientPanel;

// TForm2: the account card window. A new account ("YENİ CARİ EKLE", stays
// open for the next one after each save) or the contact data, risk limit,
// state and note of an existing one ("CARİ BİLGİLERİNİ DEĞİŞTİR", closes
// after the save). It always saves to the account it was opened with.
class TForm2 : public CardWindow {
    Q_OBJECT
public:
    static inline const QString NewCaption = QStringLiteral("YENİ CARİ EKLE");
    static inline const QString ChangeCaption = QStringLiteral("CARİ BİLGİLERİNİ DEĞİŞTİR");

    // The creation handler. `pickerSearch`, when given, receives the title
    // search of a new card (the picker window reruns its list with it).
    explicit TForm2(Shell& shell, std::function<void(const BoundSql&)> pickerSearch = {},
                    QWidget* parent = nullptr);

    // An empty card for a new account: risk limit 0, today's date, "Aktif".
    void setNewCard();
    // The card of account `cariId`, to be changed and saved to that account.
    void setCard(qint64 cariId, const AccountCard& card);

    // What the boxes hold, as the save reads them.
    AccountCard card() const;

    void saveCard() override; // "Kaydet"
    void Button1Click();      // "?"

    // --- controls --------------------------------------------------------
    GradientPanel* Panel1 = nullptr; // the fields
    QWidget* Panel3 = nullptr;       // the note
    DateBox* DateTimePicker1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // Ünvan
    QLineEdit* Edit2 = nullptr;  // Yetkili
    QLineEdit* Edit3 = nullptr;  // GSM
    QLineEdit* Edit4 = nullptr;  // Telefon
    QLineEdit* Edit5 = nullptr;  // GSM2
    QLineEdit* Edit6 = nullptr;  // Adres
    QLineEdit* Edit7 = nullptr;  // İl
    QLineEdit* Edit8 = nullptr;  // İlçe
    QLineEdit* Edit9 = nullptr;  // Ver.Dair.
    QLineEdit* Edit10 = nullptr; // Ver. No
    QLineEdit* Edit11 = nullptr; // E-Posta
    QLineEdit* Edit12 = nullptr; // Web
    AmountBox* DBEdit1 = nullptr;    // Risk Limiti
    QComboBox* ComboBox1 = nullptr; // Aktif - Pasif
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // Çıkış
    QPushButton* BitBtn2 = nullptr; // Not
    QPushButton* BitBtn3 = nullptr; // Kaydet
    QPushButton* Button1 = nullptr; // ?

protected:
    bool cardKeyPress(QObject* watched, QKeyEvent& key) override;

private:
    void markTyped(QWidget* box);
    void whitenBoxes();
    // The title typed into a new card: the account list (when it is shown)
    // and the picker narrowed to the accounts with that title.
    void twinSearch(const QString& text);
    // TForm2.SaveAccount: 1 insert, 2 update; false when it failed (reported).
    bool SaveAccount(int mode);
    void clearForNextEntry();

    std::function<void(const BoundSql&)> m_pickerSearch;
};

// Opens the account card modally. Modes: 1 new account; 2 change; 3 change
// with the note shown; 4 change, from the due list. Returns the ID of the
// account saved last (a new card can save several), nothing when nothing
// was saved or the account does not exist. The caller shows the account.
std::optional<qint64> OpenAccountCard(Shell& shell, qint64 cariId, int mode,
                                      std::function<void(const BoundSql&)> pickerSearch = {});

} // namespace ferlo
