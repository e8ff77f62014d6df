#pragma once

#include "ui/Layouts.h"

#include <QWidget>

class QLineEdit;
class QMenu;
class QPushButton;

namespace ferlo {

class GradientPanel;
class ListModel;
class QuickSaleTab;
class SearchRunner;
class Shell;

// TFormStokSec "STOK SEÇ": the till's type-ahead stock picker. A letter
// typed into the barcode box opens it with that letter in its box; every
// change of the box lists the stock cards whose name contains the text,
// searched off the window's thread; a choice goes into the basket the way
// every stock the till takes does. While it shows, the main window takes no
// input, and keys that still reach it (typed while the picker opened) go
// into the picker's box. Made once, then shown and hidden.
class TypeAheadPicker : public QWidget {
    Q_OBJECT
public:
    TypeAheadPicker(Shell& shell, QuickSaleTab& till);
    ~TypeAheadPicker() override;

    // Shows the picker with `typed`, the key typed into the barcode box, in
    // its box (StockPickerSearchText).
    void openWith(const QString& typed);

    // Choose (F1, Enter, a single click): the current row's stock into the
    // basket and the picker hidden; nothing while the list is empty.
    void ChooseStock();
    // Close (F2, Esc, the close box): the picker hidden, its box emptied.
    void SpeedButton2Click();
    // F3: the on-screen keyboard.
    void SpeedButton3Click();

    ListModel* model() const { return m_model; }
    // The search of the typed text; tests wait for it.
    SearchRunner* searchRunner() const { return m_search; }
    bool layoutChanged() const { return m_layout.changed; }

    GradientPanel* Panel1 = nullptr;
    QPushButton* SpeedButton1 = nullptr; // "F1": choose
    QLineEdit* Edit1 = nullptr;          // the search text
    QPushButton* SpeedButton3 = nullptr; // "F3": keyboard
    QPushButton* SpeedButton2 = nullptr; // "F2": close
    QWidget* Panel2 = nullptr;
    ListGrid* DBGridStok = nullptr;
    QMenu* PopupMenu1 = nullptr; // "Kolonları Sıfırla"

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Edit1Change();
    // F1, F2, F3 and Esc (on its release) wherever the focus is in the
    // picker; true when the key was taken.
    bool windowKey(QEvent* event);

    Shell& m_shell;
    QuickSaleTab& m_till;
    ListModel* m_model = nullptr;
    SearchRunner* m_search = nullptr;
    // Passes the main window's keys to Edit1 while the picker shows.
    QObject* m_forwarder = nullptr;
    GridLayoutState m_layout{QStringLiteral("SSECGrd")};
};

} // namespace ferlo
