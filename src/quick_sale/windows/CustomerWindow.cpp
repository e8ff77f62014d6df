/*
 * Shows the customer a copy of the quick-sale till's total and basket in a separate window that
 * takes no input. The grid shares the till's basket model, so rows change with the till. The
 * till's basketShown signal copies the total and moves to the current row, and its exiting signal
 * hides the window. With two or more screens, open maximises the window on a screen other than the
 * till's; with one, it restores the saved place or centres it over the till. A splitter drag or a
 * resize by hand marks the layout changed, and a hide that the program asks for writes it back to
 * the settings file.
 */
#include "quick_sale/windows/CustomerWindow.h"

#include "quick_sale/windows/KeptWindow.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/TillWindows.h"
#include "session/Session.h"
#include "session/SettingsIni.h"
#include "ui/Gradient.h"
#include "ui/Shell.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <limits>

namespace ferlo {

namespace {

const QString WindowSection = QStringLiteral("HSME");
const QString PanelSection = QStringLiteral("HSPME");
const QString PanelKey = QStringLiteral("Pn2");
// Panel2's height when the settings file has none; the basket gets the rest of the splitter.
constexpr int DefaultPanelHeight = 200;
// Minimum height of both panels, and the least the basket gets when open splits the space.
constexpr int SmallestPanel = 100;
// Returned only when "Top" is missing, so it marks a window that has no saved place.
constexpr int NoPlace = std::numeric_limits<int>::min();
const QString FontHint = QStringLiteral("Yazı Büyüklüğü İçin   Ctrl + Fare Tekerlek");

} // namespace

// Picks the screen for the customer: -1 with fewer than two screens, otherwise 1 when the till's
// centre is on screen 0 and 0 when it is on any other. With three screens and the till on screen 2
// the result is 0. A centre on no screen counts as screen 0 and gives 1.
int CustomerScreenIndex(const std::vector<QRect>& screens, const QRect& mainWindow)
{
    if (screens.size() < 2)
        return -1;
    int mainScreen = 0;
    for (size_t i = 0; i < screens.size(); ++i)
        if (screens[i].contains(mainWindow.center())) {
            mainScreen = int(i);
            break;
        }
    return mainScreen == 0 ? 1 : 0;
}

CustomerWindow::CustomerWindow(Shell& shell, QuickSaleTab& till)
    : QWidget(nullptr, Qt::Window), m_shell(shell), m_till(till)
{
    setWindowTitle(QStringLiteral("Müşteri Ekranı"));
    setMinimumSize(300, 300);
    // The till keeps the keyboard: the customer's screen takes no input.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("TFormHSMusteriEkrani"));
    setStyleSheet(QStringLiteral("#TFormHSMusteriEkrani, #Panel1, #Panel2 { background: #404040; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    // The sale total, as large as its panel allows.
    Panel2 = new QWidget(Splitter1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumHeight(SmallestPanel);
    auto* top = new QHBoxLayout(Panel2);
    top->setContentsMargins(4, 0, 4, 0);
    DBEdit28 = new QLineEdit(Panel2);
    DBEdit28->setReadOnly(true);
    DBEdit28->setFocusPolicy(Qt::NoFocus);
    DBEdit28->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBEdit28->setStyleSheet(QStringLiteral("background: #404040; color: white; border: none;"));
    QFont bold = DBEdit28->font();
    bold.setBold(true);
    DBEdit28->setFont(bold);
    top->addWidget(DBEdit28);
    Panel2->installEventFilter(this);

    // The basket, on the till's own model.
    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumHeight(SmallestPanel);
    auto* bottom = new QVBoxLayout(Panel1);
    bottom->setContentsMargins(0, 0, 0, 0);
    DBGridHizliSatis = new ListGrid(Panel1);
    // Uses the till grid's own model, so rows and edits show here without copying.
    DBGridHizliSatis->setModel(till.DBGridHizliSatis->model());
    DBGridHizliSatis->setColumnHidden(BasketModel::DeleteColumn, true);
    DBGridHizliSatis->setLayoutState(&m_layout);
    DBGridHizliSatis->setFontSizeRange(9, 30);
    DBGridHizliSatis->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridHizliSatis->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridHizliSatis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridHizliSatis->setFocusPolicy(Qt::NoFocus);
    DBGridHizliSatis->verticalHeader()->hide();
    DBGridHizliSatis->setAlternatingRowColors(true);
    QPalette colours = DBGridHizliSatis->palette();
    colours.setColor(QPalette::AlternateBase, fromWindowsColor(0x0DB9F2));
    DBGridHizliSatis->setPalette(colours);
    DBGridHizliSatis->setToolTip(FontHint);
    DBGridHizliSatis->setColumnWidth(1, 250);
    DBGridHizliSatis->setColumnWidth(2, 50);
    DBGridHizliSatis->setColumnWidth(4, 55);
    bottom->addWidget(DBGridHizliSatis);
    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(Panel1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // setSizes does not emit splitterMoved, so only a drag by the person marks the layout changed.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { m_layout.changed = true; });

    PopupMenu1 = new QMenu(DBGridHizliSatis);
    PopupMenu1->addAction(FontHint);
    connect(PopupMenu1->addAction(QStringLiteral("Kolonları Sıfırla")), &QAction::triggered, this,
            [this] { ResetGridColumns(DBGridHizliSatis); });
    DBGridHizliSatis->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridHizliSatis, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGridHizliSatis->viewport()->mapToGlobal(at)); });

    connect(&till, &QuickSaleTab::basketShown, this, &CustomerWindow::follow);
    connect(&till, &QuickSaleTab::exiting, this, &QWidget::hide);
    follow();
}

// Only an index inside the model's rows is selected; otherwise the old selection stays.
void CustomerWindow::follow()
{
    DBEdit28->setText(m_till.DBEdit28->text());
    const int current = m_till.till().basket.current;
    if (current >= 0 && current < DBGridHizliSatis->model()->rowCount()) {
        DBGridHizliSatis->selectRow(current);
        DBGridHizliSatis->scrollTo(DBGridHizliSatis->model()->index(current, 0));
    }
}

void CustomerWindow::open()
{
    // An open window is only brought forward, and its layout and splitter are left as they are.
    if (isVisible()) {
        raise();
        return;
    }
    std::vector<QRect> geometries;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* s : screens)
        geometries.push_back(s->geometry());
    const int other = CustomerScreenIndex(geometries, m_shell.mainWidget()->frameGeometry());
    const SettingsIni& ini = m_shell.session().ini();
    const auto report = [this](const QString& text) { m_shell.ReportError(text); };
    if (other >= 0) {
        // The other screen gives the place and the size.
        LoadFormLayout(ini, nullptr, QString(), m_layout.gridSection(), DBGridHizliSatis, report);
        setScreen(screens[other]);
        setGeometry(screens[other]->availableGeometry());
        showMaximized();
    } else {
        LoadFormLayout(ini, this, WindowSection, m_layout.gridSection(), DBGridHizliSatis, report);
        // Without a saved place, centred over the till.
        if (ini.ReadSettingInt(WindowSection, QStringLiteral("Top"), NoPlace) == NoPlace)
            move(m_shell.mainWidget()->frameGeometry().center() - rect().center());
        show();
    }
    // With the default 200 and a 500-high splitter the sizes are {200, 300}; with a 250-high
    // splitter they are {200, 100}.
    const int panel = m_shell.session().ini().ReadSettingInt(PanelSection, PanelKey, DefaultPanelHeight);
    Splitter1->setSizes({panel, std::max(SmallestPanel, Splitter1->height() - panel)});
    follow();
    // Showing the window causes resizes that resizeEvent counts as changes, so opening it alone
    // saves nothing.
    m_layout.changed = false;
}

void CustomerWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A size the person gave; a maximised window's is the screen's.
    if (isVisible() && windowState() == Qt::WindowNoState)
        m_layout.changed = true;
}

void CustomerWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hide from the window system, such as a minimise, saves nothing; only the program's own
    // hide with a change does.
    if (event->spontaneous() || !m_layout.changed)
        return;
    const SettingsIni& ini = m_shell.session().ini();
    const auto report = [this](const QString& text) { m_shell.ReportError(text); };
    SaveFormLayout(ini, this, WindowSection, m_layout.gridSection(), DBGridHizliSatis, report);
    try {
        // A failed write is reported, and the flag is still cleared so the next hide does not
        // retry it.
        ini.WriteSettingInt(PanelSection, PanelKey, Panel2->height());
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1cikage_"), e);
    }
    m_layout.changed = false;
}

bool CustomerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The total fills its panel: its font is half the panel's height.
    if (watched == Panel2 && event->type() == QEvent::Resize) {
        QFont font = DBEdit28->font();
        // A 100-high panel gives a 50-point total; the floor of 1 stops a size of 0 from a
        // collapsed panel.
        font.setPointSize(std::max(1, Panel2->height() / 2));
        DBEdit28->setFont(font);
    }
    return QWidget::eventFilter(watched, event);
}

void InstallCustomerWindow(Shell& shell, QuickSaleTab& till)
{
    auto* kept = new KeptWindow<CustomerWindow>(&till);
    // Captures shell and till by reference, so both must outlive the till's callback; get is given
    // the factory that builds the window.
    till.openCustomerWindow = [&shell, &till, kept] {
        kept->get([&] { return new CustomerWindow(shell, till); }).open();
    };
}

} // namespace ferlo
