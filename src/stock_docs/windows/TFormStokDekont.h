#pragma once

#include "stock_docs/StockVoucher.h"
#include "ui/AmountBox.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

namespace ferlo {

class ListTab;
class Shell;

// The quantity box of the stock voucher: one quantity, nothing when empty.
// Unfocused it shows the quantity as every window does ("1.234,50",
// "1,255"), focused the same without grouping dots ("1234,50"). Only
// digits, one "," with at most three decimals after it, Backspace and
// Escape are typed, at most 10 characters; every change passes the amount
// guard.
class StockSlipQuantityBox : public NumberBox {
public:
    explicit StockSlipQuantityBox(QWidget* parent = nullptr);

    // The currency text the amount guard lets through.
    void setCurrency(const QString& currency) { m_currency = currency; }

    std::optional<Quantity> value() const { return m_value; }
    void setValue(const std::optional<Quantity>& value);

    static QString editText(Quantity value); // "1234,50", "1,255"

protected:
    QString valueText(bool editing) const override;
    bool mayType(QChar c) const override;

private:
    void onTextChanged();

    QString m_currency;
    std::optional<Quantity> m_value;
};

// What the stock tab hands to the voucher openers.
struct StockVoucherLinks {
    // The "Stok Hesabı" list: after a save or delete it is opened again on
    // the movement concerned. May be null.
    ListTab* movements = nullptr;
    // Goes to the document a movement was made by: an invoice for FistID 1
    // to 16, a dispatch note otherwise. Unset: answering OK goes nowhere.
    std::function<void(qint64 fistKod, qint64 fistId)> goToDocument;
};

// The stock voucher window: a new stock-in or stock-out of one card, or the
// change of a movement that no document made. Prepared and shown by the
// openers below.
class TFormStokDekont : public QDialog {
    Q_OBJECT
public:
    TFormStokDekont(Shell& shell, StockVoucherLinks links, QWidget* parent = nullptr);

    // --- the voucher context, set by the opener ----------------------------
    quint8 CurrentSlipOperation = StockSlipOperation::StokGiris; // 6, 7 or 8
    qint64 StockID = 0;          // the card of a new voucher or of the changed movement
    qint64 EditedMovementID = 0; // the changed movement

    // Sets StockID and names that card at the top of the window. Errors
    // raise.
    void setStock(qint64 stockId);

    // --- handlers -----------------------------------------------------
    void BitBtn4Click(); // "Kaydet"
    void SaveNewSlip();
    void SaveChangedSlip();
    void BitBtn5Click(); // the long-description editor

    // Every template of TempStok into the list.
    void loadAllTemplates();

    // --- controls -------------------------------------------------------
    QLabel* StockLabel = nullptr;    // "Stok: 12 - ÇAY 1000 GR"
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit1 = nullptr;      // "Açıklama :"
    QPushButton* BitBtn5 = nullptr;  // "Açıklamayı Gör"
    QCheckBox* CheckBox2 = nullptr;  // "Bu Açıklamayı Şablon Olarak Kaydet"
    StockSlipQuantityBox* DBEdit1 = nullptr; // "Miktar     ="
    QTableWidget* DBGrid1 = nullptr; // "Kayıtlı Şablon Açıklamalar"
    QAction* MenuHepsiniSirala = nullptr; // "Hepsini Sırala"
    QPushButton* BitBtn1 = nullptr;  // "İptal"
    QPushButton* BitBtn4 = nullptr;  // "Kaydet"
    QPushButton* BitBtn6 = nullptr;  // "Açıklamayı Sil"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StockSlip slipOfWindow() const;

    Shell& m_shell;
    StockVoucherLinks m_links;
};

// The checks of the add button and the "Ekle" item of the "Stok Hesabı"
// list before its stock menu opens: the stock-movement right (refused
// silently) and a campaign bundle (refused with its message). True when the
// menu may open. Errors raise to the caller.
bool CheckStockVoucherAdd(Shell& shell, qint64 stockId);

// "Stok Girişi Ekle" (stockIn) and "Stok Çıkışı Ekle": a new voucher on
// card `stockId`. A stock-out on a card at or below its critical quantity
// is announced first; the voucher opens all the same.
void OpenStockVoucher(Shell& shell, qint64 stockId, bool stockIn, const StockVoucherLinks& links = {});

// The edit button of the "Stok Hesabı" list: the change of movement
// `movementId`. A movement made by a document is not opened: the user is
// asked whether to go to its invoice or dispatch note.
void OpenStockVoucherChange(Shell& shell, qint64 movementId, const StockVoucherLinks& links = {});

// The delete button of the "Stok Hesabı" list: deletes movement
// `movementId` after the question, and takes its quantity back from the
// card. A movement made by a document is never deleted here: the user is
// asked whether to go to its document. Needs the delete right.
void DeleteStockMovement(Shell& shell, qint64 movementId, const StockVoucherLinks& links = {});

} // namespace ferlo
