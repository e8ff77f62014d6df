#pragma once

#include "stock_docs/StockCount.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStyledItemDelegate>
#include <QPointer>

class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimeEdit;

namespace ferlo {

class ListGrid;
class OpenerPosting;
class Shell;
struct FoundStock;
struct LoadedDocument;

// The lines of a count as its grid shows them: "Stok No", "Açıklama",
// "Kalan" ("Eski Kalan" on a saved count), "Birim" and the one editable
// column "Fark ( + / - )".
class StockCountLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColStokNo, ColAciklama, ColKalan, ColBirim, ColFark, ColumnCount };

    explicit StockCountLinesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    const std::vector<StockCountLine>& lines() const { return m_lines; }
    void setLines(std::vector<StockCountLine> lines);
    // AddCountLine with the grid told; false for a stock already counted.
    bool addStock(const FoundStock& stock);
    void removeLine(int row);

    void setKalanCaption(const QString& caption);
    // The "Fark" column painted red while a save is refused for it.
    void setDifferenceRed(bool red);
    bool differenceRed() const { return m_red; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<StockCountLine> m_lines;
    QString m_kalanCaption = QStringLiteral("Kalan");
    bool m_red = false;
    bool m_readOnly = false;
};

// The editor of the "Fark" cell: only what IsCountDifferenceTyping allows.
class StockCountDifferenceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cell still being typed in is written to its line and closed.
    void commitOpenEditor();

private:
    mutable QPointer<QWidget> m_editor;
};

// TFormStokSayimFisi: the stock count voucher window. A new count is saved
// inside the opener's posting (`posting`), which the opener commits after
// the window has closed; a saved count ("Değiştir" or "Sil") is only shown.
class TFormStokSayimFisi : public QDialog {
    Q_OBJECT
public:
    TFormStokSayimFisi(Shell& shell, QString mode, OpenerPosting& posting, QWidget* parent = nullptr);
    ~TFormStokSayimFisi() override;

    // A saved count: its date, time, description and lines, "Eski Kalan",
    // nothing editable.
    void loadSavedCount(const LoadedDocument& document, std::vector<StockCountLine> lines);

    // The count was stored in the posting; otherwise the opener commits
    // nothing (CountSlipWindowCancelled).
    bool saved() const { return m_saved; }
    // CountSlipCode: the Kod a new count takes.
    qint64 code() const { return m_code; }
    const std::vector<StockCountLine>& lines() const { return m_model->lines(); }
    StockCountLinesModel* model() const { return m_model; }

    // --- handlers ---------------------------------------------------------
    void AddStockLine(const FoundStock& stock);
    void BitBtn1Click(); // İptal
    void BitBtn2Click(); // the stock picker
    void BitBtn4Click(); // Kaydet
    void MenuItemSilClick();
    void RecomputeTotals();

    // --- controls -----------------------------------------------------------
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit1 = nullptr; // description
    QLineEdit* Edit3 = nullptr; // "Toplam Fazla Miktar"
    QLineEdit* Edit2 = nullptr; // "Toplam Eksik Miktar"
    ListGrid* DBGrid1 = nullptr;
    QLineEdit* EditStokNo = nullptr;
    QLineEdit* EditBarkod = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr; // "Yazdır": nothing to print
    QPushButton* BitBtn4 = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    // Enter in the barcode or stock-number box: the stock of the typed text.
    void findAndAdd(QLineEdit* box);
    void save();
    bool showsSavedCount() const;

    Shell& m_shell;
    QString m_mode;
    OpenerPosting& m_posting;
    StockCountLinesModel* m_model = nullptr;
    StockCountDifferenceDelegate* m_delegate = nullptr;
    qint64 m_code = 0;
    bool m_saved = false;
    bool m_escapePressed = false;
};

// OpenNewStockCountSlip: the window for a new count ("Stok Sayım Fişi
// Ekle"); after it closes, what it saved is committed and the dispatch-note
// list stands on its last row. Errors are reported ("1ssfi__").
void OpenNewStockCountSlip(Shell& shell);

// The saved count `document` (a dispatch-note header of kind 25) shown in
// the count window, opened to change or delete (`mode`): it is neither, and
// "Kaydet" says so. Errors raise to the list's action.
void OpenSavedStockCountSlip(Shell& shell, const LoadedDocument& document, const QString& mode);

} // namespace ferlo
