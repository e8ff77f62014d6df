#pragma once

#include "cash_bank/PlaceCards.h"
#include "ui/CardWindow.h"

#include <optional>
#include <vector>

class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ferlo {

class GradientPanel;
class Shell;

// What the cash-box and the bank card have in common over every card
// window: a date that is only picked (typed keys and the wheel do nothing),
// name boxes in Turkish capitals, boxes where "'" and "!" become a double
// quote, and "İptal" in place of "Çıkış". A save writes the card the window
// was opened with and closes it; a refused or failed save leaves it open.
class PlaceCardWindow : public CardWindow {
    Q_OBJECT
protected:
    PlaceCardWindow(Shell& shell, QWidget* parent);

    // The "Tarih" row of `form`: a date picked from the calendar.
    QDateEdit* addDateRow(QFormLayout& form);
    // A text box of at most `maxLength` characters on its own row.
    enum BoxRule { Plain = 0, Capitals = 1, NoQuotes = 2 };
    QLineEdit* addTextRow(QFormLayout& form, const QString& caption, int maxLength, int rules);
    // CardWindow::layOut, then "Çıkış" becomes "İptal".
    void layOutCard(int noteLimit, QWidget* firstBox);

    // The save of the card: `check` first (its warning shown, "Kaydet"
    // enabled again), then `save` as CardWindow::runSave does; a saved card
    // closes the window.
    void saveWith(const std::optional<QString>& check, const QString& errorTag, const std::function<qint64()>& save);

    bool cardEvent(QObject* watched, QEvent* event) override;
    bool cardKeyPress(QObject* watched, QKeyEvent& key) override;

private:
    QDateEdit* m_date = nullptr;
    std::vector<QLineEdit*> m_capitals;
    std::vector<QLineEdit*> m_noQuotes;
};

// TFormKasaEkle: the cash-box card, a new one or the one it was opened with.
class TFormKasaEkle : public PlaceCardWindow {
    Q_OBJECT
public:
    static inline const QString NewCaption = QStringLiteral("YENİ KASA KART EKLE");
    static inline const QString ChangeCaption = QStringLiteral("KASA KART BİLGİLERİNİ DEĞİŞTİR");

    explicit TFormKasaEkle(Shell& shell, QWidget* parent = nullptr);

    // An empty card dated today.
    void setNewCard();
    // The card of cash box `id`, to be changed and saved to that box.
    void setCard(qint64 id, const CashBoxCard& card);
    // What the boxes hold.
    CashBoxCard card() const;

    void saveCard() override; // "Kaydet"

    GradientPanel* Panel1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr; // Tarih
    QLineEdit* Edit1 = nullptr;           // Kasa Adı
    QLineEdit* Edit2 = nullptr;           // Açıklama
    QPushButton* BitBtn1 = nullptr;       // İptal
    QPushButton* BitBtn2 = nullptr;       // Kaydet
};

// TFormBanka: the bank-account card, 500 pixels wide; "Not" shows the note
// in place of the fields.
class TFormBanka : public PlaceCardWindow {
    Q_OBJECT
public:
    static inline const QString NewCaption = QStringLiteral("YENİ BANKA KART EKLE");
    static inline const QString ChangeCaption = QStringLiteral("BANKA KART BİLGİLERİNİ DEĞİŞTİR");

    explicit TFormBanka(Shell& shell, QWidget* parent = nullptr);

    void setNewCard();
    void setCard(qint64 id, const BankCard& card);
    BankCard card() const;

    void saveCard() override; // "Kaydet"

    GradientPanel* Panel1 = nullptr;      // the fields
    QWidget* Panel2 = nullptr;            // the note
    QDateEdit* DateTimePicker1 = nullptr; // Tarih
    QLineEdit* Edit1 = nullptr;           // Hesap Adı
    QLineEdit* Edit2 = nullptr;           // Banka Adı
    QLineEdit* Edit3 = nullptr;           // Şube
    QLineEdit* Edit4 = nullptr;           // Yetkili
    QLineEdit* Edit5 = nullptr;           // Telefon
    QLineEdit* Edit6 = nullptr;           // Adres
    QLineEdit* Edit7 = nullptr;           // Hesap No
    QPlainTextEdit* Memo1 = nullptr;      // the note
    QPushButton* BitBtn1 = nullptr;       // İptal
    QPushButton* BitBtn2 = nullptr;       // Not
    QPushButton* BitBtn3 = nullptr;       // Kaydet
};

// Open the card window modally over the open picker (or the main window):
// mode 1 a new card, 2 the card `id`. A new card is refused with the limit
// message (and no window) when the table is full. Returns the ID of the
// saved card; nothing when nothing was saved or card `id` does not exist.
// The save joins a posting that is open (the picker opened from the payment
// window), otherwise it commits; the views refresh after the commit.
// The cash-box opener's errors raise; the bank opener reports its own
// ("Tfcsgbkg__") and returns nothing.
std::optional<qint64> OpenCashBoxCard(Shell& shell, int mode, qint64 id = 0);
std::optional<qint64> OpenBankCard(Shell& shell, int mode, qint64 id = 0);

// Delete card `id` after its checks and the question (information messages
// and the question over `parent`); the delete joins an open posting as the
// saves do. When the session's current cash box (bank) was deleted, it
// becomes the settings' default, or 1 when the default was deleted, and the
// views are refreshed so that its list loads again. True when deleted; an
// error is reported ("csgks_" / "csgbs_").
bool DeleteCashBox(Shell& shell, qint64 id, QWidget* parent);
bool DeleteBank(Shell& shell, qint64 id, QWidget* parent);

} // namespace ferlo
