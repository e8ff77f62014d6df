#pragma once

#include "ui/Layouts.h"

#include <QRect>
#include <QWidget>
#include <vector>

class QLineEdit;
class QMenu;
class QSplitter;

namespace ferlo {

class QuickSaleTab;
class Shell;

// The screen the customer window opens on, maximised: the first of
// `screens` (their geometries) other than the main window's, which is the
// screen holding the centre of `mainWindow` (the first screen when none
// does). -1 with a single screen: the window keeps its saved layout.
int CustomerScreenIndex(const std::vector<QRect>& screens, const QRect& mainWindow);

// TFormHSMusteriEkrani "Müşteri Ekranı": the till's basket and sale total on
// a screen facing the customer. It shows what the till shows, following
// every change of the basket, the hold and the sale; it has no logic of its
// own. Made once, then shown and hidden.
class CustomerWindow : public QWidget {
    Q_OBJECT
public:
    CustomerWindow(Shell& shell, QuickSaleTab& till);

    // Shows the window: maximised on another screen when there is one,
    // otherwise at its saved place and size. Already shown, it comes to the
    // front.
    void open();

    QWidget* Panel2 = nullptr;   // the total, its height from [HSPME] Pn2
    QLineEdit* DBEdit28 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* Panel1 = nullptr;   // the basket
    ListGrid* DBGridHizliSatis = nullptr;
    QMenu* PopupMenu1 = nullptr; // "Kolonları Sıfırla"

    bool layoutChanged() const { return m_layout.changed; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The total and the current line as the till shows them now.
    void follow();

    Shell& m_shell;
    QuickSaleTab& m_till;
    // Window, grid and Panel2 height are written at hiding when any changed
    // while the window was shown.
    GridLayoutState m_layout{QStringLiteral("HSMEGrd")};
};

} // namespace ferlo
