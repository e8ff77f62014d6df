#pragma once

#include "stock_docs/StockCard.h"
#include "ui/CardWindow.h"

#include <QComboBox>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ferlo {

class AmountBox;
class DateBox;
class GradientPanel;
class ListTab;
class Shell;

// The barcode box of the stock card: an editable list that tells when it
// is about to drop down, so that its items can be made afresh.
class BarcodeComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void dropDown();
};

// TFormStok: the stock card window. A new card ("YENİ STOK KART EKLE"; on
// the stock tab it stays open for the next card after each save) or the
// card of an existing stock ("STOK KART BİLGİLERİNİ DEĞİŞTİR", closes after
// the save). It always saves to the card it was opened with.
class TFormStok : public CardWindow {
    Q_OBJECT
public:
    static inline const QString NewCaption = QStringLiteral("YENİ STOK KART EKLE");
    static inline const QString ChangeCaption = QStringLiteral("STOK KART BİLGİLERİNİ DEĞİŞTİR");
    // The two generator items of the barcode list.
    static inline const QString Ean8Item = QStringLiteral("Ean8 Kod Üret");
    static inline const QString Ean13Item = QStringLiteral("Ean13 Kod Üret");

    explicit TFormStok(Shell& shell, QWidget* parent = nullptr);

    // An empty card for a new stock; a non-empty barcode is put in its box.
    void setNewCard(const QString& barcode = QString());
    // The card of stock `stockId`, to be changed and saved to that stock.
    void setCard(qint64 stockId, const StockCard& card);

    // What the boxes hold, as the save reads them.
    StockCard card() const;

    void saveCard() override; // "Kaydet"
    // The barcode list: its generator items, and a generated code chosen.
    void ComboBox5DropDown();
    void ComboBox5CloseUp(int index);
    // Leaving the barcode box: a barcode of another card is refused.
    void ComboBox5Exit();

    // --- controls --------------------------------------------------------
    GradientPanel* Panel2 = nullptr; // the fields
    QWidget* Panel4 = nullptr;       // the note
    DateBox* DateTimePicker1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // Stok Türü
    QLineEdit* Edit1 = nullptr;     // Stok Adı
    QLineEdit* Edit2 = nullptr;     // Tedarikçi
    QLineEdit* Edit3 = nullptr;     // Tedarikci Adr.
    QLineEdit* Edit4 = nullptr;     // Tedarikci Tel.
    QLineEdit* Edit5 = nullptr;     // Ted. Web Adr.
    AmountBox* DBEdit1 = nullptr;   // Alış Fiyatı
    QComboBox* ComboBox2 = nullptr; // KDV of the purchase price
    AmountBox* DBEdit2 = nullptr;   // Satış Fiyatı
    QComboBox* ComboBox3 = nullptr; // KDV of the sale price
    QComboBox* ComboBox4 = nullptr; // Birim
    QLineEdit* Edit8 = nullptr;     // KDV Oranı
    BarcodeComboBox* ComboBox5 = nullptr; // Barkod
    QLineEdit* Edit9 = nullptr;     // Krıtik Adet
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // Çıkış
    QPushButton* BitBtn2 = nullptr; // Not
    QPushButton* BitBtn3 = nullptr; // Kaydet

protected:
    bool cardEvent(QObject* watched, QEvent* event) override;
    bool cardKeyPress(QObject* watched, QKeyEvent& key) override;

private:
    // The name typed into a new card: the stock list (when it is shown) and
    // the stock picker narrowed to the cards with that name.
    void twinSearch(const QString& text);
    void Edit8Change(const QString& text);
    // TFormStok.SaveStockCard: 1 insert, 2 update; false when it failed
    // (reported, the window open again).
    bool SaveStockCard(int mode);
    void clearForNextEntry();

    QString m_barcodeBeforeDropDown;
    bool m_checkingBarcode = false;
};

// OpenStockCard: opens the stock card modally. Modes: 1 a new card
// (with `barcode` in its box when given), 2 the card of `stockId`. Nothing
// happens for a user whose stock-card right is "0" or for a card that is
// not there. Returns the ID of the card saved last (a new card can save
// several), nothing when nothing was saved.
std::optional<qint64> OpenStockCard(Shell& shell, qint64 stockId, int mode, const QString& barcode = QString());

// The stock list's delete button (ToolButton29Click): deletes the
// list's current card after the movement check and the question, with its
// till shortcut buttons; the list then stands on the nearest earlier card.
// Nothing happens without a row or for a user whose stock-card right is
// below 2.
void DeleteCurrentStockCard(Shell& shell, ListTab& list);

} // namespace ferlo
