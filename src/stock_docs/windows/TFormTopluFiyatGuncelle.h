#pragma once

#include "stock_docs/BulkPriceUpdate.h"
#include "ui/AmountBox.h"
#include "ui/Layouts.h"

#include <QColor>
#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ferlo {

class DateBox;
class GradientPanel;
class ListModel;
class ListTab;
class Shell;

// The value box of the bulk price update: a rate or an amount. In amount
// mode it is an amount box ("1.234,50 ₺", "1234,5" while typing); in rate
// mode it shows the plain rate ("99,8") whether focused or not. Digits and
// one comma are typed, digits stop once the text is longer than 10
// characters.
class BulkValueBox : public AmountBox {
    Q_OBJECT
public:
    using AmountBox::AmountBox;

    bool rateMode() const { return m_rateMode; }
    // Switches the mode; the value is dropped.
    void setRateMode(bool rate);

protected:
    QString valueText(bool editing) const override;

private:
    bool m_rateMode = true;
};

// TFormTopluFiyatGuncelle: "Toplu Fiyat Güncelle", the sale or purchase
// prices of the listed stock cards raised or lowered at once. The list is
// the stock table narrowed by the window's own search bar.
class TFormTopluFiyatGuncelle : public QDialog {
    Q_OBJECT
public:
    explicit TFormTopluFiyatGuncelle(Shell& shell, QWidget* parent = nullptr);
    ~TFormTopluFiyatGuncelle() override;

    ListModel* model() const { return m_model; }
    // The list the window opens with. Errors raise.
    void openList();

    // --- handlers -----------------------------------------------------
    void Edit4Change();   // the search, on every change of the search bar
    void Button10Click(); // the whole list, the search bar reset
    void ComboBox2Change(); // the mode: the value box is emptied
    void DBEdit1Exit();   // the rate's bound
    void BitBtn1Click();  // "Şimdi Güncelle"

    BulkPriceAction action() const;
    BulkPriceMode mode() const;

    // Set by a search, cleared by the reload: after a run the search is run
    // again or the whole list reloaded.
    bool BulkPriceFilterActive = false;
    // The window's layout is written at close only when this is set.
    bool layoutChanged() const { return m_layout.changed; }

    // --- controls -------------------------------------------------------
    GradientPanel* Panel1 = nullptr;  // action, mode, value, run
    GradientPanel* Panel42 = nullptr; // the search bar
    GradientPanel* Panel2 = nullptr;  // the grid
    QComboBox* ComboBox1 = nullptr;   // action
    QComboBox* ComboBox2 = nullptr;   // mode
    QLabel* Label1 = nullptr;         // "Oran % =" / "Tutar   ="
    BulkValueBox* DBEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Şimdi Güncelle"
    QComboBox* ComboBox9 = nullptr;   // search field
    QComboBox* ComboBox10 = nullptr;  // search position
    DateBox* DateEdit1 = nullptr;     // "İlk Tarih"
    DateBox* DateEdit2 = nullptr;     // "Son Tarih"
    QLineEdit* Edit4 = nullptr;       // search text
    QPushButton* Button10 = nullptr;  // reload
    ListGrid* DBGridStok = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItem1 = nullptr;     // "Kolonları Sıfırla"

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList(const BoundSql& query);
    void setGridColor(const QColor& color);
    // The end of a run, whatever it was: the grid back, the button enabled.
    void endRun();

    Shell& m_shell;
    ListModel* m_model = nullptr;
    GridLayoutState m_layout;
    bool m_layoutLoaded = false;
    bool m_adjusting = false; // the window itself changes the search bar
    QColor m_gridBase;
};

// ToolButton102Click, Ctrl+G on the stock list: the bulk price update over
// the stock cards. Nothing when the stock list has no rows or the user's
// stock-card right is "0".
void OpenBulkPriceUpdate(Shell& shell, const ListTab& stockList);

} // namespace ferlo
