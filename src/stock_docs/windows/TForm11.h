#pragma once

#include "stock_docs/Documents.h"
#include "ui/AmountBox.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimeEdit;
class QTimer;

namespace ferlo {

class DateBox;
class GridLayoutState;
class ListGrid;
class OpenerPosting;
class Shell;
struct FoundStock;

// What the document windows get from the rest of the program: the payment
// window and the till's campaign bundles, both installed by their own
// subsystems (none installed: an invoice stays unpaid, a bundle adds
// nothing).
struct DocumentWindowServices {
    DocumentPayment* payment = nullptr;
    CampaignLines* campaigns = nullptr;
    // A waiting producer dispatch note (kinds 20 and 24), the current row of
    // the dispatch-note list, into a producer receipt; unset: nothing.
    std::function<void()> convertProducerDispatchNote = {};
};

// The lines of a document as its grid shows them: "Stok No", "Açıklama",
// "Miktar", "Birim", "Birim Fiyat", "İndirim %", "KDV", "KDV Durum",
// "Tutar", or the fields a window names (a producer document has no
// discount and no VAT).
class DocumentLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Field { Sn, Ac, Mi, Bi, Bif, In, K, Kd, T };
    explicit DocumentLinesModel(QString currency, QObject* parent = nullptr);
    DocumentLinesModel(QString currency, std::vector<Field> fields, QObject* parent = nullptr);

    std::vector<DocumentLine>& lines() { return m_lines; }
    const std::vector<DocumentLine>& lines() const { return m_lines; }
    // After the lines changed in any way: the grid shows them anew.
    void changed();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString m_currency;
    std::vector<Field> m_fields;
    std::vector<DocumentLine> m_lines;
};

// The entry boxes under a document's lines: "Stok No" (digits) and
// "Barkod" (at most 25 characters), right-aligned.
QLineEdit* MakeStockNoBox(QWidget* parent);
QLineEdit* MakeBarcodeBox(QWidget* parent);
// For a window's event filter: an entry box (or the lines grid, whose
// frame is `marked`) shows the focus colour while it has the focus.
void MarkEntryFocus(QObject* watched, const QEvent* event, QWidget* box, QWidget* marked = nullptr);

// Runs a document window's save: a refusal is told and the window stays,
// `saveButton` enabled again; a save cancelled at the risk question or a
// failed payment (told by the payment window) sets `cancelled`, nothing
// stored; any other failure is told (reported with `tag` as it stands
// then) and the window stays with what was typed. True when the window
// closes.
bool RunDocumentSave(Shell& shell, QWidget* window, QPushButton* saveButton, const QString& tag, bool& cancelled,
                     const std::function<void()>& save);

// The quantity box of a document line: digits and one comma, at most 10
// characters (a further digit beeps), at most three decimals; a typed digit
// is refused with "Miktar ve Birim Fiyat Çarpımı Sınırı Aşıyor." when the
// quantity it would make times the line's price passes the limit.
class DocumentQuantityBox : public NumberBox {
    Q_OBJECT
public:
    explicit DocumentQuantityBox(QWidget* parent = nullptr);
    std::optional<Quantity> value() const { return m_value; }
    void setValue(const std::optional<Quantity>& value);
    // The line's other factor, for the limit.
    void setPrice(const std::optional<Money>& price) { m_price = price; }

protected:
    QString valueText(bool editing) const override;
    bool mayType(QChar c) const override;

private:
    std::optional<Quantity> m_value;
    std::optional<Money> m_price;
};

// The unit price box of a document line: the amount box, with the same
// limit on the price it would make times the line's quantity.
class DocumentPriceBox : public AmountBox {
    Q_OBJECT
public:
    explicit DocumentPriceBox(QWidget* parent = nullptr) : AmountBox(parent) {}
    void setQuantity(const std::optional<Quantity>& quantity) { m_quantity = quantity; }

protected:
    bool mayType(QChar c) const override;

private:
    std::optional<Quantity> m_quantity;
};

// TForm11: the document window, where invoices, dispatch notes, stock
// vouchers, orders and quotations are entered, changed, deleted and
// printed. Its save writes inside the opener's posting (`posting`), which
// the opener commits after the window has closed.
class TForm11 : public QDialog {
    Q_OBJECT
public:
    TForm11(Shell& shell, DocumentState state, OpenerPosting& posting, DocumentWindowServices services,
            QWidget* parent = nullptr);
    ~TForm11() override;

    DocumentState& state() { return m_state; }
    const DocumentState& state() const { return m_state; }

    // The opener's preparations.
    void setAccount(std::optional<qint64> cariId, const QString& unvan);
    // A loaded document (change, delete, or a conversion's source lines).
    void loadDocument(const LoadedDocument& document);
    // A conversion: the source's lines, account, date and time, the
    // description of the conversion; account, lines and entry locked.
    void loadConversion(const LoadedDocument& source, const QString& description);

    // The window closed without storing the document: the opener commits
    // nothing (DocumentWindowCancelled).
    bool cancelled() const { return m_cancelled; }
    // The window was closed by its save button (whether or not the document
    // was stored).
    bool closedBySave() const { return !m_unsaved; }
    // The converted document was stored in the posting (ConversionSaved).
    bool conversionSaved() const { return m_conversionSaved; }

    std::vector<DocumentLine>& lines() { return m_model->lines(); }
    Money total() const { return m_total; }
    bool lineEditPending() const;

    // --- handlers ---------------------------------------------------------
    void AddStockLine(const FoundStock& stock);
    void BitBtn1Click(); // İptal
    void BitBtn2Click(); // add through the stock picker
    void BitBtn3Click(); // print
    void BitBtn4Click(); // save, change or delete
    void BitBtn5Click(); // apply the line edit
    void MenuItemSilClick();
    void Edit1Click();   // the account picker
    void RecomputeTotals();

    // --- controls -----------------------------------------------------------
    QLineEdit* Edit1 = nullptr;   // account title
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;   // the account row's description
    QLineEdit* Edit4 = nullptr;   // the document's description
    DateBox* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QCheckBox* CheckBoxVade = nullptr;
    DateBox* DateTimePicker3 = nullptr;
    ListGrid* DBGrid1 = nullptr;
    DocumentQuantityBox* DBEdit3 = nullptr;
    DocumentPriceBox* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr; // discount
    QPushButton* BitBtn5 = nullptr;
    QLineEdit* DBEdit4 = nullptr; // total
    QLineEdit* EditStokNo = nullptr;
    QLineEdit* EditBarkod = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QWidget* Panel9 = nullptr;    // around the grid: red while a stock is not found
    QMenu* PopupMenu1 = nullptr;

    bool DocumentHeaderChanged = false;
    bool DocumentLinesChanged = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void applyMode();
    void headerEdited();
    // A key in the barcode or stock-number box; true when it was taken.
    bool entryKey(QLineEdit* box, QKeyEvent* key);
    // Enter in one of them: the stock of the typed text as a line.
    void findAndAdd(QLineEdit* box, bool barcode);
    void signalNotFound();
    bool refusePendingEdit();
    bool totalOverLimit();
    void currentLineChanged();
    void storeEditedLine();
    void editKeyDown();
    DocumentHeader headerOfWindow() const;
    void save();
    void closeAfterSave();
    void writeLayout();
    void report(const QString& tag, const std::exception& e);

    Shell& m_shell;
    DocumentState m_state;
    OpenerPosting& m_posting;
    DocumentWindowServices m_services;
    DocumentLinesModel* m_model = nullptr;
    std::vector<LoadedLine> m_loaded; // BufDegistir
    Money m_total;
    std::optional<qint64> m_account; // SelectedCariID of the document
    std::unique_ptr<GridLayoutState> m_gridLayout;
    QTimer* m_notFoundTimer = nullptr;
    int m_editedRow = -1; // the line the pending edit belongs to
    bool m_unsaved = true;
    bool m_cancelled = false;
    bool m_conversionSaved = false;
    bool m_layoutChanged = false;
    bool m_loading = false;
};

} // namespace ferlo
