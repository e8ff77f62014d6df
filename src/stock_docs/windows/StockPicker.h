#pragma once

#include "ui/TFormCariStokGoster.h"

#include "store/Money.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ferlo {

class DateBox;
class Shell;

// The window waiting for a chosen stock card (a document, the producer
// receipt, the stock count, the till's basket) takes it here, before the
// selection values are written. False refuses the choice: nothing is
// chosen and the picker stays open (a campaign bundle chosen for a
// campaign, for example).
using StockHandOver = std::function<bool(TFormCariStokGoster& picker, qint64 stockId)>;

// The search bar of the stock mode: field, position, two dates, the text
// box and the reload button.
class StockPickerSearch : public PickerSearchBar {
    Q_OBJECT
public:
    explicit StockPickerSearch(TFormCariStokGoster& window);

    QLineEdit* textBox() const override { return Edit4; }
    void reset() override { Button10Click(); }

    // The search of the bar's state, run on every change of a box; a typed
    // text (`typed`) is searched after a short delay.
    void Edit4Change(bool typed = false);
    void Button10Click();

    QComboBox* ComboBox9 = nullptr;  // field
    QComboBox* ComboBox10 = nullptr; // position
    DateBox* DateEdit1 = nullptr;    // "İlk Tarih"
    DateBox* DateEdit2 = nullptr;    // "Son Tarih"
    QLineEdit* Edit4 = nullptr;
    QPushButton* Button10 = nullptr; // "Yeniden Yükle"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormCariStokGoster& m_window;
    bool m_adjusting = false;
};

// The stock mode: caption "STOK SEÇİM", the stock cards with their search
// bar, campaign bundles in yellow, the stock card window for new and
// changed cards. A choice hands the stock over, then keeps it as the
// session's SelectedStockID, SelectedStockName and SelectedStockSalePrice.
PickerMode StockPickerMode(StockHandOver handOver = {});

// While the main window shows the till, a stock chosen in the picker also
// goes into the till's basket: the till installs its hand-over here.
void SetTillStockHandOver(std::function<void(qint64 stockId)> handOver);
// While one lives, a stock chosen in the picker stays out of the basket: a
// window over the till picks a stock for a purpose of its own.
class TillStockHandOverPause {
public:
    TillStockHandOverPause();
    ~TillStockHandOverPause();
    TillStockHandOverPause(const TillStockHandOverPause&) = delete;
    TillStockHandOverPause& operator=(const TillStockHandOverPause&) = delete;
};

// A stock card chosen in the picker.
struct PickedStock {
    qint64 id = 0;
    QString name;
    Money salePrice;
};

// Lets the user choose a stock card; nothing when no choice was made (or
// the list failed: reported). A choice is also kept as the session's
// SelectedStockID, SelectedStockName and SelectedStockSalePrice.
std::optional<PickedStock> PickStock(Shell& shell, StockHandOver handOver = {});

} // namespace ferlo
