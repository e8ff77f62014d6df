#pragma once

#include "stock_docs/ProducerDocuments.h"
#include "stock_docs/windows/TForm11.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimeEdit;

namespace ferlo {

class DateBox;
class GridLayoutState;
class ListGrid;
class OpenerPosting;
class Shell;
struct FoundStock;

// TFormMustahsilOran, "Müstahsil Oranları": the three deduction rates, each
// 0..99,9 in steps of 0,1. "Tamam" leaves accepted() true.
class TFormMustahsilOran : public QDialog {
    Q_OBJECT
public:
    TFormMustahsilOran(Shell& shell, const QString& stopaj, const QString& sgk, const QString& borsa,
                       QWidget* parent = nullptr);

    // The spin boxes' texts, with the decimal comma ("2,0").
    QString rateText(int which) const;
    bool accepted() const { return m_accepted; }

    QDoubleSpinBox* FloatSpinEdit1 = nullptr; // stopaj
    QDoubleSpinBox* FloatSpinEdit2 = nullptr; // SGK
    QDoubleSpinBox* FloatSpinEdit3 = nullptr; // borsa
    QPushButton* BitBtn1 = nullptr;           // İptal
    QPushButton* BitBtn2 = nullptr;           // Tamam

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_accepted = false;
};

// TFormMustahsil: the producer window, where producer receipts and dispatch
// notes (kinds 6, 14, 20, 24) are entered, changed, deleted and printed. Its
// save writes inside the opener's posting, which the opener commits after
// the window has closed.
class TFormMustahsil : public QDialog {
    Q_OBJECT
public:
    TFormMustahsil(Shell& shell, DocumentState state, OpenerPosting& posting, DocumentWindowServices services,
                   QWidget* parent = nullptr);
    ~TFormMustahsil() override;

    DocumentState& state() { return m_state; }
    const DocumentState& state() const { return m_state; }

    // A loaded document (change or delete).
    void loadDocument(const LoadedProducerDocument& document);
    // A conversion: the note's lines, rates, account, date and time, the
    // description of the conversion; rates, account, lines and entry locked.
    void loadConversion(const LoadedProducerDocument& note, const QString& description);

    // ProducerWindowCancelled: the opener commits nothing.
    bool cancelled() const { return m_cancelled; }
    bool closedBySave() const { return !m_unsaved; }
    bool conversionSaved() const { return m_conversionSaved; }

    std::vector<DocumentLine>& lines() { return m_model->lines(); }
    const ProducerTotals& totals() const { return m_totals; }
    // The rates of the three buttons; the defaults for a caption that does
    // not read as a number.
    ProducerRates rates() const;
    bool lineEditPending() const;

    // --- handlers ---------------------------------------------------------
    void AddStockLine(const FoundStock& stock);
    void BitBtn1Click(); // İptal
    void BitBtn2Click(); // the stock picker
    void BitBtn3Click(); // print
    void BitBtn4Click(); // save, change or delete
    void BitBtn5Click(); // apply the line edit
    void Button1Click(); // the rates dialog (all three rate buttons)
    void MenuItemSilClick();
    void Edit1Click();
    void RecomputeTotals();
    // The net total at the limit: warned, and true (no line is added).
    bool MemToplamBuyukluguKontrol();

    // --- controls -----------------------------------------------------------
    QLineEdit* Edit1 = nullptr;  // account title
    QLabel* Label10 = nullptr;
    QLineEdit* Edit2 = nullptr;  // the account row's description
    QLineEdit* Edit4 = nullptr;  // the header's description
    DateBox* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QCheckBox* CheckBoxVade = nullptr;
    DateBox* DateTimePicker3 = nullptr;
    QPushButton* Button1 = nullptr; // stopaj %
    QPushButton* Button2 = nullptr; // SGK %
    QPushButton* Button3 = nullptr; // borsa %
    QLineEdit* DBEdit1 = nullptr;   // toplam
    QLineEdit* DBEdit2 = nullptr;   // stopaj
    QLineEdit* DBEdit3 = nullptr;   // sgk
    QLineEdit* DBEdit4 = nullptr;   // borsa
    QLineEdit* DBEdit5 = nullptr;   // genel toplam
    ListGrid* DBGrid1 = nullptr;
    QWidget* Panel5 = nullptr;      // around the grid
    DocumentQuantityBox* DBEdit8 = nullptr;
    DocumentPriceBox* DBEdit6 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QLineEdit* EditBarkod = nullptr;
    QLineEdit* EditStokNo = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    bool ProducerHeaderChanged = false;
    bool ProducerLinesChanged = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void applyMode();
    void headerEdited();
    void bothChanged();
    bool entryKey(QLineEdit* box, QKeyEvent* key);
    void findAndAdd(QLineEdit* box, bool barcode);
    bool refusePendingEdit();
    void currentLineChanged();
    void storeEditedLine();
    void editKeyDown();
    void setRates(const ProducerRates& rates);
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
    ProducerTotals m_totals;
    std::optional<qint64> m_account; // SelectedCariID of the document
    std::unique_ptr<GridLayoutState> m_gridLayout;
    int m_editedRow = -1;
    bool m_unsaved = true;
    bool m_cancelled = false;
    bool m_conversionSaved = false;
    bool m_layoutChanged = false;
    bool m_loading = false;
};

// OpenNewProducerDocument: the producer window for a new document of kind
// 6, 14, 20 or 24 ("Müstahsil Makbuzu Ekle"); after it closes the opener
// commits what it saved and the kind's list stands on the new document.
void OpenNewProducerDocument(Shell& shell, const DocumentWindowServices& services, int kind);

// The producer branch of OpenExistingDocument: the document of header row
// `id` in `table` in the producer window for change or delete.
void OpenExistingProducerDocument(Shell& shell, const DocumentWindowServices& services, DocumentTable table,
                                  qint64 id, const QString& mode);

// ConvertProducerDispatchToReceipt: the waiting producer dispatch note of
// the dispatch-note list's current row into a receipt under its code (20
// into 6, 24 into 14). The receipt, its payment and the note's mark are
// committed together; the note is marked only when the receipt was stored.
void ConvertProducerDispatchToReceipt(Shell& shell, const DocumentWindowServices& services);

} // namespace ferlo
