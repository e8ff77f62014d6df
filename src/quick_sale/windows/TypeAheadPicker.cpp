/*
 * Builds the till's type-ahead stock picker and wires it to the till. InstallTypeAheadPicker gives
 * the till an opener that makes the picker once through KeptWindow and then calls openWith with
 * the typed key. openWith disables the main window, installs the application-wide key forwarder
 * and seeds the search box. Each change of the text schedules a SearchRunner query that fills the
 * ListModel and selects its first row. ChooseStock finishes any pending search, hides the window
 * and hands the found stock to the till. A non-spontaneous hide undoes what openWith set up, saves
 * a changed layout and gives the main window back its input.
 */
#include "quick_sale/windows/TypeAheadPicker.h"

#include "quick_sale/ItemEntry.h"
#include "quick_sale/TypeAheadSearch.h"
#include "quick_sale/windows/KeptWindow.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/TillWindows.h"
#include "session/Session.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/StockLists.h"
#include "ui/Gradient.h"
#include "ui/ListModel.h"
#include "ui/Messages.h"
#include "ui/OnScreenKeyboard.h"
#include "ui/SearchRunner.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace ferlo {

namespace {

// The settings section in which LoadFormLayout and SaveFormLayout keep the window's place and
// size; the grid's own section comes from m_layout.
const QString WindowSection = QStringLiteral("SSEC");
// Passed with the exception to ReportError when the search or the stock lookup fails; the keyboard
// button reports under a tag of its own.
const QString ErrorTag = QStringLiteral("1stoksec_");

// While the picker shows, a key that reaches the main window (typed before
// the picker took the keyboard, or sent to a box there) goes into the
// picker's box instead: typing fast loses no letter, and the till takes no
// key meanwhile.
class MainWindowKeys : public QObject {
public:
    // The filter does nothing until openWith installs it on qApp; hideEvent and the destructor
    // remove it again.
    MainWindowKeys(QWidget* mainWindow, QLineEdit* box, QObject* parent)
        : QObject(parent), m_main(mainWindow), m_box(box)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses and releases are redirected; every other event passes on unchanged.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys aimed at any window other than the main one are left alone. Edit1's window is the
        // picker, so the copy sent to Edit1 below is never caught again.
        if (!widget || widget->window() != m_main)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The copy keeps the type, key, modifiers, text, auto-repeat flag and count, so Edit1
        // handles it as if it had been typed there. sendEvent delivers it at once.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       ushort(key->count()));
        QApplication::sendEvent(m_box, &copy);
        // A release still reaches the main window, which counts the keys held.
        return event->type() == QEvent::KeyPress;
    }

private:
    QWidget* m_main;
    QLineEdit* m_box;
};

// Each panel button shows its function key as a tooltip and takes no focus, so clicking it leaves
// the keyboard focus in Edit1 and typing can go on.
QPushButton* panelButton(const QString& caption, const QString& hint, QWidget* parent)
{
    QPushButton* button = PlainButton(caption, parent);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(60, 40);
    return button;
}

} // namespace

// Builds the window with no parent, as a top-level window of its own. The connections and filters
// set up here stay for the object's life, across every show and hide.
TypeAheadPicker::TypeAheadPicker(Shell& shell, QuickSaleTab& till)
    : QWidget(nullptr, Qt::Window), m_shell(shell), m_till(till)
{
    setWindowTitle(QStringLiteral("STOK SEÇ"));
    setObjectName(QStringLiteral("TFormStokSec"));
    setMinimumSize(700, 470);
    setStyleSheet(QStringLiteral("#TFormStokSec { background: #808080; } #Panel2 { background: #404040; }"));
    // One reporter shared by the panel's settings and the layout loading below.
    const auto report = [this](const QString& text) { m_shell.ReportError(text); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The buttons and the search text, the text kept in the middle.
    Panel1 = new GradientPanel(this);
    Panel1->setSettings(&shell.session().ini(), report);
    auto* top = new QHBoxLayout(Panel1);
    SpeedButton1 = panelButton(QStringLiteral("Seç"), QStringLiteral("F1"), Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(350);
    QFont large = Edit1->font();
    large.setPointSize(16);
    large.setBold(true);
    Edit1->setFont(large);
    CapitalsWhileTyping(Edit1);
    GuardSearchKeys(Edit1, [] { return true; });
    SpeedButton3 = panelButton(QStringLiteral("Klavye"), QStringLiteral("F3"), Panel1);
    SpeedButton2 = panelButton(QStringLiteral("Kapat"), QStringLiteral("F2"), Panel1);
    top->addWidget(SpeedButton1);
    top->addStretch();
    top->addWidget(Edit1, 2);
    top->addStretch();
    top->addWidget(SpeedButton3);
    top->addWidget(SpeedButton2);
    layout->addWidget(Panel1);

    // The list of the text: bundles on yellow, the selection drawn over it.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* bottom = new QVBoxLayout(Panel2);
    // The columns are keyed by the query's field names. The currency text for money cells is
    // fetched through the lambda rather than fixed here.
    m_model = new ListModel({{"ID", QStringLiteral("Stok No"), ColumnFormat::Integer},
                             {"StokAdi", QStringLiteral("Stok Adı"), ColumnFormat::Text, 200},
                             {"SatisFiyati", QStringLiteral("Satış Fiyatı"), ColumnFormat::Money},
                             {"KdvOrani", QStringLiteral("KDV Oranı"), ColumnFormat::Integer}},
                            [this] { return m_shell.session().settings().ParaBirimi; }, this);
    // Rows whose KampanyaID field is 1 get their own background; every other role and row falls
    // back to the model's default.
    m_model->setStyle([](const ListModel& model, int row, int, int role) -> QVariant {
        if (role == Qt::BackgroundRole && model.value(row, "KampanyaID").toLongLong() == 1)
            return fromWindowsColor(0x00FFFF);
        return QVariant();
    });
    DBGridStok = new ListGrid(Panel2);
    DBGridStok->setModel(m_model);
    // The grid shares m_layout. Its changed flag, which resizeEvent also sets, decides whether
    // hideEvent saves the layout.
    DBGridStok->setLayoutState(&m_layout);
    DBGridStok->setFontSizeRange(9, 40);
    DBGridStok->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridStok->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridStok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridStok->verticalHeader()->hide();
    DBGridStok->setAlternatingRowColors(true);
    QPalette colours = DBGridStok->palette();
    colours.setColor(QPalette::AlternateBase, QColor(0xA6, 0xCA, 0xF0));
    DBGridStok->setPalette(colours);
    bottom->addWidget(DBGridStok);
    layout->addWidget(Panel2, 1);
    PopupMenu1 = new QMenu(DBGridStok);
    connect(PopupMenu1->addAction(QStringLiteral("Kolonları Sıfırla")), &QAction::triggered, this,
            [this] { ResetGridColumns(DBGridStok); });
    DBGridStok->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridStok, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGridStok->viewport()->mapToGlobal(at)); });

    // Each finished search selects the first row, so Enter or F1 straight after typing chooses the
    // top match. An empty result selects nothing.
    m_search = new SearchRunner(shell.session(), *m_model, [this](const BoundSql&) {
        if (m_model->rowCount() > 0)
            DBGridStok->selectRow(0);
    }, this);
    // Built now but inactive: openWith installs it on the application and hideEvent removes it. It
    // watches the window that holds the main widget.
    m_forwarder = new MainWindowKeys(shell.mainWidget()->window(), Edit1, this);

    connect(SpeedButton1, &QPushButton::clicked, this, &TypeAheadPicker::ChooseStock);
    connect(SpeedButton2, &QPushButton::clicked, this, &TypeAheadPicker::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TypeAheadPicker::SpeedButton3Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TypeAheadPicker::Edit1Change);
    connect(DBGridStok, &QTableView::clicked, this, &TypeAheadPicker::ChooseStock);
    // Both filters route F1 to F3, Esc, Enter and the arrows through eventFilter before the box or
    // the grid handles them.
    Edit1->installEventFilter(this);
    DBGridStok->installEventFilter(this);
    // When the till exits, the picker hides. That runs hideEvent's clean-up and enables the main
    // window again.
    connect(&till, &QuickSaleTab::exiting, this, &QWidget::hide);
    // The on-screen keyboard types into Edit1 only while the picker shows; a hidden picker offers
    // no target.
    AddKeyboardTarget(this, [this] { return isVisible() ? Edit1 : nullptr; });

    // An older company file gets the campaign mark the list reads.
    EnsureCampaignColumn(shell);
    // The saved place and size, or centred over the till.
    const SettingsIni& ini = shell.session().ini();
    LoadFormLayout(ini, this, WindowSection, m_layout.gridSection(), DBGridStok, report);
    // A missing Top key reads back as INT_MIN, which marks that no place was ever saved. The
    // window is then centred over the main widget. For example, a 700×470 window has its centre at
    // (349, 234); over a main frame centred at (640, 400), it moves to (291, 166).
    if (ini.ReadSettingInt(WindowSection, QStringLiteral("Top"), std::numeric_limits<int>::min())
        == std::numeric_limits<int>::min())
        move(shell.mainWidget()->frameGeometry().center() - rect().center());
}

TypeAheadPicker::~TypeAheadPicker()
{
    // Takes the forwarder out of the application's filters in case the picker is destroyed while
    // it shows.
    qApp->removeEventFilter(m_forwarder);
}

void TypeAheadPicker::openWith(const QString& typed)
{
    // The main window is disabled before showing, so the till takes no clicks while the picker is
    // open; the forwarder catches keys still on their way to it.
    m_shell.mainWidget()->setEnabled(false);
    qApp->installEventFilter(m_forwarder);
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
    // Setting the text fires Edit1Change. The picker is visible by now, so this schedules the
    // first search.
    Edit1->setText(StockPickerSearchText(Edit1->text(), typed));
    Edit1->end(false);
    // A resize caused by show() alone does not count as a layout change.
    m_layout.changed = false;
}

void TypeAheadPicker::Edit1Change()
{
    // Also runs for the clear in hideEvent. While the picker is hidden it only cancels, so
    // emptying the box on hide starts no search.
    if (!isVisible()) {
        m_search->cancel();
        return;
    }
    // A refused text empties the box, whose empty text then lists every card.
    if (SearchTextRefused(Edit1->text(), this)) {
        m_search->cancel();
        Edit1->clear();
        return;
    }
    m_search->schedule([this] { return std::optional<BoundSql>(TypeAheadStockList(Edit1->text())); },
                       [this](const std::exception& e) { m_shell.ReportError(ErrorTag, e); });
}

void TypeAheadPicker::ChooseStock()
{
    // Enter right after the last key: that text's rows first.
    m_search->finishNow();
    if (m_model->rowCount() == 0)
        return;
    // With no current index the top row is chosen. The id is read before hide(), because hideEvent
    // clears the model.
    const int row = DBGridStok->currentIndex().isValid() ? DBGridStok->currentIndex().row() : 0;
    const qint64 id = m_model->idAt(row);
    // The picker hides before the lookup, so the main window is enabled when the basket changes. A
    // failed or empty lookup still leaves the picker closed.
    hide();
    try {
        // The card is looked up by its stock number; when nothing is found, nothing is added and
        // nothing is reported.
        if (const std::optional<FoundStock> stock =
                FindStock(*m_shell.session().db(), QStringLiteral("StokNo"), QString::number(id)))
            m_till.takeStock(*stock);
    } catch (const std::exception& e) {
        m_shell.ReportError(ErrorTag, e);
    }
}

void TypeAheadPicker::SpeedButton2Click()
{
    hide();
}

void TypeAheadPicker::SpeedButton3Click()
{
    try {
        ShowOnScreenKeyboard(m_shell, this);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1stoksecklv_"), e);
    }
}

void TypeAheadPicker::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Clean-up runs only for a hide made by the program: hide(), the till's exit or the close
    // keys. A hide from the window system, such as minimising, is spontaneous and keeps the
    // search, the list and the disabled main window.
    if (event->spontaneous())
        return;
    qApp->removeEventFilter(m_forwarder);
    m_search->cancel();
    Edit1->clear();
    m_model->clear();
    // The layout is written only when the window was resized, or the grid changed it, while shown;
    // afterwards it is marked saved.
    if (m_layout.changed) {
        SaveFormLayout(m_shell.session().ini(), this, WindowSection, m_layout.gridSection(), DBGridStok,
                       [this](const QString& text) { m_shell.ReportError(text); });
        m_layout.changed = false;
    }
    // The main window is enabled only after the picker's own clean-up. The focus returns to the
    // barcode box when that box is showing, ready for the next scan.
    m_shell.mainWidget()->setEnabled(true);
    m_shell.mainWidget()->activateWindow();
    if (m_till.EditBarkod->isVisible())
        m_till.EditBarkod->setFocus();
}

void TypeAheadPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a resize while shown counts, so sizes set while building or restoring the layout are
    // not saved back.
    if (isVisible())
        m_layout.changed = true;
}

bool TypeAheadPicker::windowKey(QEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { SpeedButton2->click(); }))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    // Each function key clicks its button, so it runs the same slot as a mouse click.
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_F1:
        SpeedButton1->click();
        return true;
    case Qt::Key_F2:
        SpeedButton2->click();
        return true;
    case Qt::Key_F3:
        SpeedButton3->click();
        return true;
    default:
        return false;
    }
}

bool TypeAheadPicker::event(QEvent* event)
{
    // Catches the function keys on the window itself, for keys whose focus is neither in Edit1 nor
    // in the grid.
    if (windowKey(event))
        return true;
    return QWidget::event(event);
}

bool TypeAheadPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Edit1 && watched != DBGridStok)
        return QWidget::eventFilter(watched, event);
    if (windowKey(event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter in either widget chooses the current row. ChooseStock first finishes the pending
    // search.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ChooseStock();
        return true;
    }
    // Up and Down walk the list while the text keeps the focus.
    if (watched == Edit1 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // A plain copy without modifiers, so Shift or Ctrl held in the box does not change how the
        // grid moves its selection.
        QKeyEvent move(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(DBGridStok, &move);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InstallTypeAheadPicker(Shell& shell, QuickSaleTab& till)
{
    // The holder is made now and parented to the till; the picker itself is made on the first
    // opening and reused after. The opener holds shell by reference, so shell must outlive the
    // till.
    auto* kept = new KeptWindow<TypeAheadPicker>(&till);
    till.openTypeAhead = [&shell, &till, kept](const QString& typed) {
        kept->get([&] { return new TypeAheadPicker(shell, till); }).openWith(typed);
    };
}

} // namespace ferlo
