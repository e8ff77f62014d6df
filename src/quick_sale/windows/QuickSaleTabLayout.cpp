// The till tab's layout: the resize rules of its panels, the layout kept in
// settings.ini, and the basket grid's colours.

#include "quick_sale/windows/KeypadGrid.h"
#include "quick_sale/windows/QuickSaleTab.h"

#include "session/Session.h"
#include "session/SettingsIni.h"
#include "stock_docs/windows/TFormStok.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWheelEvent>

#include <algorithm>

namespace ferlo {

namespace {

// Saved panel sizes live under this section, one key per panel such as "Pn76". SaveQuickSaleLayout
// writes them and LoadQuickSaleLayout reads them back.
const QString PanelSection = QStringLiteral("HSP");
const QString PageSection = QStringLiteral("PC8");
const QString PageKey = QStringLiteral("0");
const QString ColourSection = QStringLiteral("HSGRCL");
const QString GridColourKey = QStringLiteral("GrdClr");
const QString RowColourKey = QStringLiteral("SatClr");
const QString TextColourKey = QStringLiteral("YazClr");

// The platform's own window and text colours as settings.ini keeps them.
constexpr int WindowColourValue = int(0xFF000005);
// The high byte of this value is set, so storedColour turns it into no colour, and the text keeps
// the palette's own colour.
constexpr int DefaultColourValue = 0x20000000;

// The first sizes of the panels.
constexpr int Pn76 = 700, Pn78 = 75, Pn86 = 50, Pn79 = 80, Pn80 = 27, Pn81 = 216, Pn83 = 500, Pn85 = 350, Pn92 = 65;

// A stored colour; a value with its high byte set names one of the
// platform's own colours.
std::optional<QColor> storedColour(int value)
{
    // Any bit in the high byte means no explicit colour. For example, 0xFF000005 & 0xFF000000 is
    // nonzero, so the caller keeps the palette's default. A value whose high byte is zero goes to
    // fromWindowsColor as a plain colour.
    if (value & int(0xFF000000))
        return std::nullopt;
    return fromWindowsColor(value);
}

// This is the inverse of storedColour. An absent colour writes the platform value back, so the
// next load again yields no colour instead of a fixed one.
int storedValue(const std::optional<QColor>& colour, int platformValue)
{
    return colour ? toWindowsColor(*colour) : platformValue;
}

void setPointSize(QWidget* widget, int points)
{
    QFont font = widget->font();
    // Callers pass h / 2 or h / 2 - 2, which is zero or negative for a panel a few pixels high. A
    // point size must be positive, so it is held at 1.
    font.setPointSize(std::max(1, points));
    widget->setFont(font);
}

// The sizes of a splitter's parts: `first` and `last` as given (one of
// them may be absent, -1), the part that stretches gets the rest.
QList<int> splitterSizes(const QSplitter* splitter, std::initializer_list<int> fixed)
{
    // Each size is given in the splitter's order, and -1 marks the part that stretches.
    QList<int> sizes(fixed);
    const int whole = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    // One handle width is taken off for every part, not one fewer than the parts.
    int rest = whole - splitter->handleWidth() * (int(sizes.size()));
    for (int s : sizes)
        rest -= std::max(s, 0);
    // Example: a horizontal splitter 1000 wide with 5-pixel handles and {700, -1, 216} gives rest
    // = 1000 - 15 - 700 - 216 = 69. The -1 becomes 69, and it becomes 1 if the others already fill
    // the splitter.
    for (int& s : sizes)
        if (s < 0)
            s = std::max(rest, 1);
    return sizes;
}

} // namespace

void QuickSaleTab::panelResized(QWidget* panel)
{
    // Resizing Panel81 neither re-lays its keys here nor marks the layout as changed.
    if (panel == Panel81) {
        showTender(); // a wide keypad area has room for the currency
        return;
    }
    layOutPanel(panel);
    // Resizes made before the first load finishes are not taken as the user's change.
    if (m_layout.loaded)
        m_layout.changed = true;
}

void QuickSaleTab::layOutPanel(QWidget* panel)
{
    const int w = panel->width();
    const int h = panel->height();
    if (panel == Panel78) {
        // The payment keys in one row, each a fifth of it.
        const int width = w / 5 - 2;
        QPushButton* keys[] = {SpeedNakit, SpeedKKarti, SpeedNakitKKarti, SpeedVeresiye, SpeedBekle};
        for (int k = 0; k < 5; ++k)
            keys[k]->setGeometry(k * (width + 2), 0, width, h);
    } else if (panel == Panel79) {
        setPointSize(DBEdit28, h / 2);
    } else if (panel == Panel80) {
        // Everything scales with the row height. Example: h = 27 gives 11 points, the barcode box
        // 0–162, the stock number box at 167 (81 wide), the invoice box at 253 (81 wide), and the
        // caption from 339 to the right edge.
        const int points = h / 2 - 2;
        const struct {
            QLineEdit* box;
            int left, width;
        } boxes[] = {{EditBarkod, 0, 6 * h}, {EditStokNo, 6 * h + 5, 3 * h}, {EditFaturaNo, 9 * h + 10, 3 * h}};
        for (const auto& b : boxes) {
            setPointSize(b.box, points);
            b.box->setGeometry(b.left, 0, b.width, h);
        }
        Panel80Caption->setGeometry(12 * h + 15, 0, std::max(0, w - 12 * h - 15), h);
    } else if (panel == Panel83 || panel == Panel92) {
        layOutSideKeys();
    } else if (panel == Panel84) {
        const KeypadGrid grid(panel->size());
        // Digits fill rows 0–2 three to a row: d = 1 goes to (0, 0), d = 5 to (1, 1), d = 9 to (2,
        // 2).
        for (int d = 1; d <= 9; ++d)
            digitKeys[d]->setGeometry(grid.key((d - 1) / 3, (d - 1) % 3));
        digitKeys[0]->setGeometry(grid.doubleKey(3));
        Speed_virgul->setGeometry(grid.key(3, 2));
        Speed_sil->setGeometry(grid.halfRow(4, 0));
        Speed_enter->setGeometry(grid.halfRow(4, 1));
        Speed_Miktar_Fiyat->setGeometry(grid.wholeRow(5));
    } else if (panel == Panel85) {
        // The banknotes in a column.
        const int height = h / 6 - 6;
        // The step equals the key height, so each key sits right below the last one. Example: h =
        // 600 gives height 94 and tops at 5, 99, 193 and so on.
        for (int k = 0; k < 6; ++k)
            banknoteKeys[k]->setGeometry(5, k * height + 5, w - 10, height);
    } else if (panel == Panel86) {
        setPointSize(Panel86, h / 2);
    } else if (panel == Panel94) {
        const int height = h / 8 - 6;
        for (int k = 0; k < 8; ++k)
            quantityKeys[k]->setGeometry(5, k * height + 5, w - 10, height);
    }
}

void QuickSaleTab::layOutSideKeys()
{
    // The tool column: seven keys stacked from the top, each a seventh of
    // the basket's height.
    const int height = Panel83->height() / 7;
    QPushButton* keys[] = {SpeedPrior, SpeedNext, SpeedStokBul, SpeedSil, SpeedArttir, SpeedAzalt, SpeedIndirim};
    for (int k = 0; k < 7; ++k)
        keys[k]->setGeometry(0, k * height, Panel92->width(), height);
}

void QuickSaleTab::LoadQuickSaleLayout()
{
    const SettingsIni& ini = m_shell.session().ini();
    try {
        // A missing key gives the panel's first size from the constants above.
        const auto size = [&ini](const char* key, int first) {
            return ini.ReadSettingInt(PanelSection, QLatin1String(key), first);
        };
        const int pn76 = size("Pn76", Pn76), pn78 = size("Pn78", Pn78), pn86 = size("Pn86", Pn86),
                  pn79 = size("Pn79", Pn79), pn80 = size("Pn80", Pn80), pn81 = size("Pn81", Pn81),
                  pn83 = size("Pn83", Pn83), pn85 = size("Pn85", Pn85), pn92 = size("Pn92", Pn92);
        // Splitter2 has three parts: Panel76's width, a middle part that stretches, and Panel81's
        // width.
        Splitter2->setSizes(splitterSizes(Splitter2, {pn76, -1, pn81}));
        // The four stored heights go in as they are, with no part left to stretch.
        Panel76Splitter->setSizes({pn79, pn80, pn83, pn78});
        Panel81Splitter->setSizes(splitterSizes(Panel81Splitter, {pn86, -1}));
        TabSheet4Splitter->setSizes(splitterSizes(TabSheet4Splitter, {pn85, -1}));
        Splitter9->setSizes(splitterSizes(Splitter9, {pn92, -1}));
        // A stored page outside the tab range is pulled to the first or last page.
        showKeypadPage(std::clamp(ini.ReadSettingInt(PageSection, PageKey, 0), 0, PageControl8->count() - 1));
        // Grid and text colours end as no colour when the stored value has its high byte set. The
        // row colour always ends as a concrete colour, falling back to DefaultRowColour.
        m_gridColour = storedColour(ini.ReadSettingInt(ColourSection, GridColourKey, WindowColourValue));
        m_textColour = storedColour(ini.ReadSettingInt(ColourSection, TextColourKey, DefaultColourValue));
        m_rowColour = storedColour(ini.ReadSettingInt(ColourSection, RowColourKey, DefaultRowColour))
                          .value_or(fromWindowsColor(DefaultRowColour));
        applyBasketColours();
        LoadFormLayout(ini, nullptr, QString(), m_layout.gridSection(), DBGridHizliSatis,
                       [this](const QString& text) { m_shell.ReportError(text); });
        showCurrency();
        // The setSizes calls above resize panels and may mark a change, so the flag is cleared
        // once loading is done.
        m_layout.changed = false;
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsga_"), e);
    }
    // This is set even when loading threw, so later resizes still count as changes.
    m_layout.loaded = true;
}

void QuickSaleTab::SaveQuickSaleLayout()
{
    // Nothing is written unless a resize, a colour or a column reset changed something since
    // loading.
    if (!m_layout.changed)
        return;
    const SettingsIni& ini = m_shell.session().ini();
    SaveFormLayout(ini, nullptr, QString(), m_layout.gridSection(), DBGridHizliSatis,
                   [this](const QString& text) { m_shell.ReportError(text); });
    ini.WriteSettingInt(ColourSection, GridColourKey, storedValue(m_gridColour, WindowColourValue));
    // The row colour is never absent, so it is always written as a plain colour value.
    ini.WriteSettingInt(ColourSection, RowColourKey, toWindowsColor(m_rowColour));
    ini.WriteSettingInt(ColourSection, TextColourKey, storedValue(m_textColour, DefaultColourValue));
    const struct {
        const char* key;
        int value;
    } sizes[] = {{"Pn76", Panel76->width()},  {"Pn78", Panel78->height()}, {"Pn79", Panel79->height()},
                 {"Pn80", Panel80->height()}, {"Pn81", Panel81->width()},  {"Pn83", Panel83->height()},
                 {"Pn85", Panel85->height()}, {"Pn92", Panel92->width()},  {"Pn86", Panel86->height()}};
    for (const auto& s : sizes)
        ini.WriteSettingInt(PanelSection, QLatin1String(s.key), s.value);
    ini.WriteSettingInt(PageSection, PageKey, PageControl8->currentIndex());
}

void QuickSaleTab::showCurrency()
{
    const QString currency = m_shell.session().settings().ParaBirimi;
    const int amounts[] = {5, 10, 20, 50, 100, 200};
    // Each banknote key shows its amount, a space and the session's currency, from 5 up to 200.
    for (int k = 0; k < 6; ++k)
        banknoteKeys[k]->setText(QString::number(amounts[k]) + QLatin1Char(' ') + currency);
    basketChanged(); // the total and the basket's prices
}

void QuickSaleTab::applyBasketColours()
{
    // The palette is rebuilt from the style's standard one each time. A colour that was reset to
    // none therefore returns to the default instead of keeping the last one shown.
    QPalette colours = DBGridHizliSatis->style()->standardPalette();
    if (m_gridColour)
        colours.setColor(QPalette::Base, *m_gridColour);
    if (m_textColour)
        colours.setColor(QPalette::Text, *m_textColour);
    // The row colour is set for both the active and the inactive group, so the selected row keeps
    // it when the grid loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Highlight, m_rowColour);
    // Selected rows draw their text in the same colour as every other row.
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Text));
    DBGridHizliSatis->setPalette(colours);
}

void QuickSaleTab::resetBasketColumns()
{
    QFont font = DBGridHizliSatis->font();
    font.setPointSize(12);
    DBGridHizliSatis->setFont(font);
    const int widths[] = {100, 200, 70, 100, 70, 150, 30};
    // Widths are indexed by column up to DeleteColumn. The array holds seven entries, so
    // DeleteColumn must not exceed 6.
    for (int c = 0; c <= BasketModel::DeleteColumn; ++c)
        DBGridHizliSatis->setColumnWidth(c, widths[c]);
    m_gridColour.reset();
    m_textColour.reset();
    m_rowColour = fromWindowsColor(DefaultRowColour);
    applyBasketColours();
    m_layout.changed = true;
}

void QuickSaleTab::chooseBasketColour(BasketColour which)
{
    const QPalette shown = DBGridHizliSatis->palette();
    // The dialog opens on the colour now in effect. For grid and text that is the palette's own
    // colour when none is stored.
    QColorDialog dialog(which == BasketColour::Grid  ? shown.color(QPalette::Base)
                        : which == BasketColour::Row ? m_rowColour
                                                     : shown.color(QPalette::Text),
                        m_shell.mainWidget());
    // Cancelling, or an invalid colour, leaves every colour and setting untouched.
    if (ExecModal(dialog) != QDialog::Accepted || !dialog.currentColor().isValid())
        return;
    const QColor chosen = dialog.currentColor();
    QString key;
    switch (which) {
    case BasketColour::Grid:
        m_gridColour = chosen;
        key = GridColourKey;
        break;
    case BasketColour::Row:
        m_rowColour = chosen;
        key = RowColourKey;
        break;
    case BasketColour::Text:
        m_textColour = chosen;
        key = TextColourKey;
        break;
    }
    applyBasketColours();
    try {
        // The choice is written at once as well as marked changed. SaveQuickSaleLayout rewrites
        // all three colours later.
        m_shell.session().ini().WriteSettingInt(ColourSection, key, toWindowsColor(chosen));
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsrnk_"), e);
    }
    m_layout.changed = true;
}

void QuickSaleTab::resetKeypadArea()
{
    QList<int> sizes = Splitter2->sizes();
    // The width Panel81 gained moves to the middle part, so the total stays the same. Example:
    // {700, 84, 300} becomes {700, 168, 216}. A narrower Panel81 gives a negative gain and shrinks
    // the middle part.
    const int grown = sizes[2] - Pn81;
    sizes[2] = Pn81;
    sizes[1] += grown;
    Splitter2->setSizes(sizes);
}

bool QuickSaleTab::basketWheel(QWheelEvent* event)
{
    // Any wheel turn over the basket clears the keypad's typed digits, even one left to the grid.
    m_till.keypad.buffer.clear();
    if (!(event->modifiers() & Qt::ShiftModifier))
        return false; // Ctrl zooms the grid's font, otherwise it scrolls
    // Some platforms turn a wheel held with Shift sideways.
    const QPoint turn = event->angleDelta();
    // A positive turn clicks the increase key and a negative one the decrease key. A zero turn
    // does neither but is still consumed.
    const int delta = turn.y() != 0 ? turn.y() : turn.x();
    if (delta > 0)
        SpeedArttir->click();
    else if (delta < 0)
        SpeedAzalt->click();
    return true;
}

void QuickSaleTab::openCurrentStockCard()
{
    const TBasketLine* line = m_till.basket.currentLine();
    // Without a current line, or with a stock number of zero or less, nothing opens.
    if (!line || line->StokNo <= 0)
        return;
    OpenStockCard(m_shell, line->StokNo, 2);
}

} // namespace ferlo
