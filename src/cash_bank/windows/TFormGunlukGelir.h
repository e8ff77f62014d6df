#pragma once

#include "cash_bank/PlaceMovementChanges.h"
#include "reports/ListReport.h"
#include "ui/Layouts.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ferlo {

class DateBox;
class GradientPanel;
class ListGrid;
class Shell;

// The lines of the daily income table (Buf): read only, money with the
// currency text, a negative income in red.
class DailyIncomeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DailyIncomeModel(std::function<QString()> currency, QObject* parent = nullptr);

    void setLines(std::vector<DailyIncomeLine> lines);
    const std::vector<DailyIncomeLine>& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The texts of a line as the grid and the report show them.
    QStringList texts(const DailyIncomeLine& line) const;

private:
    std::function<QString()> m_currency;
    std::vector<DailyIncomeLine> m_lines;
};

// TFormGunlukGelir: "Günlük Gelir Tablosu", the income of the sales
// invoices' lines of a date range. It writes nothing.
class TFormGunlukGelir : public QDialog {
    Q_OBJECT
public:
    explicit TFormGunlukGelir(Shell& shell, QWidget* parent = nullptr);

    DailyIncomeModel* model() const { return m_model; }
    const Money& total() const { return m_total; }

    // Computes the table for the two date boxes; a failure leaves it empty
    // with a total of 0 and is reported.
    void recompute();
    // The report, previewed (nothing for an empty table or without the
    // printing right).
    void print();
    // "Seçili Kaydı Fatura da Bul": the invoice list on the selected line's
    // invoice.
    void findInvoice();
    // "Kolonları Sıfırla": font size 9, the first six columns 100 wide.
    void resetColumns();
    ListReport buildReport() const;

    void done(int result) override;

    // --- controls -------------------------------------------------------
    GradientPanel* Panel1 = nullptr; // the dates
    GradientPanel* Panel2 = nullptr; // the buttons
    GradientPanel* Panel3 = nullptr; // the grid
    GradientPanel* Panel4 = nullptr; // the total
    GradientPanel* Panel5 = nullptr; // the reminders
    DateBox* IlkTarih = nullptr;
    DateBox* SonTarih = nullptr;
    QPushButton* BitBtnYazdir = nullptr;
    ListGrid* DBGrid1 = nullptr;
    QLineEdit* ToplamKZ = nullptr; // "Toplam Gelir = "
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuYazdir = nullptr;
    QAction* MenuFaturaBul = nullptr;
    QAction* MenuKolonlar = nullptr;
    QAction* MenuCikis = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ctrl+Space (the number of lines) and Ctrl+R (the report); true when
    // the key was one of them.
    bool windowKey(const QKeyEvent& key);
    void showTotal();

    Shell& m_shell;
    DailyIncomeModel* m_model = nullptr;
    GridLayoutState m_layout;
    Money m_total;
    QDate m_first, m_last; // the range of the last computation
    bool m_layoutLoaded = false;
};

} // namespace ferlo
