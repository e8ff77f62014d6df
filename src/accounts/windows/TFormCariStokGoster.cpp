/*
 * A picker dialog that lists rows from a bound query in a grid, with Add, Change, Delete, Choose
 * and Close actions, all configured by the PickerMode it is given. OpenPicker builds the window,
 * fills the list with the mode's base query, applies the saved layout and till colours, then runs
 * it modally. An optional search bar from the mode reruns the list through showList as the user
 * types. Choosing a row sets the main window's PickerChoiceMade and accepts the dialog. While the
 * window exists it is registered in FormCariStokGoster, and the previous value is put back when it
 * is destroyed. The account mode at the end fills a PickerMode for the Cari table.
 */
#include "accounts/windows/TFormCariStokGoster.h"

#include "accounts/AccountSearch.h"
#include "accounts/windows/TForm2.h"
#include "app/windows/Gradient.h"
#include "app/windows/ListTab.h"
#include "app/windows/MainWindow.h"
#include "app/windows/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace ferlo {

namespace {

// The till's dark colours (Windows colour values).
constexpr int TillWindowColor = 0x808080;
constexpr int TillPanelColor = 0x444444;
constexpr int TillSearchTextColor = 0x0DB9F2;

// The top panel's heights: the search bar beside the buttons or under them.
constexpr int TopPanelHeight = 60;
// arrangeTopPanel switches between these two heights when the search bar moves under the buttons
// or back beside them.
constexpr int TopPanelHeightWrapped = 91;

// Longer search texts are dropped.


QPushButton* makeButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(hint);
    // Enter belongs to the search box (it chooses), never to a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// --- the search bar -----------------------------------------------------------

QLineEdit* PickerSearchBar::makeSearchBox()
{
    auto* box = new QLineEdit(this);
    // The box itself stops input at TForm1::MaxSearchText characters, so it never holds a longer
    // text.
    box->setMaxLength(TForm1::MaxSearchText);
    box->setPlaceholderText(QStringLiteral("ARA"));
    box->setToolTip(QStringLiteral("ARA"));
    return box;
}

bool PickerSearchBar::refusesSearchText(TForm1& main, const QString& text)
{
    // The main window decides which texts are refused; AccountPickerSearch::Edit2Change empties
    // the box when this returns true.
    return main.SearchTextRefused(text);
}

// Returns true when the key has been handled here and the line edit must not see it. An apostrophe
// is always swallowed without being inserted. With `capitals`, one of the six small Turkish
// letters is replaced by the capital at the same index: typing "ş" inserts "Ş". Note that the
// capital always goes at the end of the text, wherever the cursor was. Any other key returns false
// and is typed normally.
bool PickerSearchBar::takeSearchKey(QLineEdit& box, const QString& typed, bool capitals)
{
    if (typed == QLatin1String("'"))
        return true;
    if (!capitals || typed.size() != 1)
        return false;
    static const QString small = QStringLiteral("iüçğöş");
    static const QString capital = QStringLiteral("İÜÇĞÖŞ");
    const qsizetype at = small.indexOf(typed.at(0));
    if (at < 0)
        return false;
    box.end(false);
    box.insert(QString(capital.at(at)));
    return true;
}

// --- the window -------------------------------------------------------------

TFormCariStokGoster::TFormCariStokGoster(TForm1& main, PickerMode mode, QWidget* parent)
    : QDialog(parent), m_main(main), m_mode(std::move(mode)), m_previous(FormCariStokGoster),
      m_layout(m_mode.gridSection)
{
    // The previous registered picker was saved in m_previous and comes back in the destructor, so
    // a picker opened from inside another one restores the outer one. PickerChoiceMade is reset so
    // that a caller sees true only after this window's choose succeeds.
    FormCariStokGoster = this;
    m_main.PickerChoiceMade = false;
    setWindowTitle(m_mode.caption);
    setMinimumSize(1000, 400);
    // Layout load errors and panel errors all go to the main window's error report.
    auto report = [this](const QString& text) { m_main.ReportError(text); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The list first: the search bar works on it.
    m_model = new ListModel(m_mode.columns, [this] { return m_main.settings().ParaBirimi; }, this);
    if (m_mode.style)
        m_model->setStyle(m_mode.style);

    Panel23 = new GradientPanel(this);
    Panel23->setSettings(&m_main.ini(), report);
    Panel23->setFixedHeight(TopPanelHeight);
    // Row 0 holds the buttons in column 0 and the search bar in column 1, which takes all extra
    // width. When the search bar wraps, arrangeTopPanel moves it to row 1, spanning both columns.
    m_topLayout = new QGridLayout(Panel23);
    m_topLayout->setContentsMargins(6, 4, 6, 4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    BitBtn18 = makeButton(QStringLiteral("Ekle"), QStringLiteral("Ekle   Ctrl + E"), Panel23);
    BitBtn1 = makeButton(QStringLiteral("Değiştir"), QStringLiteral("Değiştir   Ctrl + D"), Panel23);
    BitBtn3 = makeButton(QStringLiteral("F1"), QStringLiteral("Seç   F1"), Panel23);
    BitBtn2 = makeButton(QStringLiteral("Sil"), QStringLiteral("Sil"), Panel23);
    SpeedButton1 = makeButton(QStringLiteral("Kapat"), QStringLiteral("Kapat   Esc"), Panel23);
    buttons->addWidget(BitBtn18);
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(10); // the choose button stands 10 pixels apart
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(SpeedButton1);
    // The Delete button appears only when the mode provides deleteCard. The account mode sets
    // none, so it stays hidden there.
    BitBtn2->setVisible(bool(m_mode.deleteCard));
    m_topLayout->addLayout(buttons, 0, 0);
    m_topLayout->setColumnStretch(1, 1);
    if (m_mode.searchBar) {
        m_searchBar = m_mode.searchBar(*this);
        m_topLayout->addWidget(m_searchBar, 0, 1);
        // Through this filter, eventFilter below keeps the window's Ctrl shortcuts from being
        // taken by the text box.
        m_searchBar->textBox()->installEventFilter(this);
    }
    layout->addWidget(Panel23);

    Panel1 = new GradientPanel(this);
    Panel1->setSettings(&m_main.ini(), report);
    auto* gridLayout = new QVBoxLayout(Panel1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid = new ListGrid(Panel1);
    DBGrid->setModel(m_model);
    DBGrid->setLayoutState(&m_layout);
    DBGrid->setFontSizeRange(9, 25);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->hide();
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    if (m_mode.alternateRowColor.isValid()) {
        DBGrid->setAlternatingRowColors(true);
        QPalette p = DBGrid->palette();
        p.setColor(QPalette::AlternateBase, m_mode.alternateRowColor);
        DBGrid->setPalette(p);
    }
    // The unstyled base colour is kept so that setGridColor with an invalid colour can restore it.
    m_gridBase = DBGrid->palette().color(QPalette::Base);
    gridLayout->addWidget(DBGrid);
    layout->addWidget(Panel1, 1);

    // A search resets the model; the column widths stay as they were.
    auto widths = std::make_shared<std::vector<int>>();
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this, widths] {
        widths->clear();
        for (int c = 0; c < m_model->columnCount(); ++c)
            widths->push_back(DBGrid->columnWidth(c));
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, widths] {
        for (int c = 0; c < int(widths->size()) && c < m_model->columnCount(); ++c)
            DBGrid->setColumnWidth(c, (*widths)[size_t(c)]);
    });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { BitBtn3Click(); });

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn18, &QPushButton::clicked, this, [this] { BitBtn18Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    // The menu: on the grid's right click, its keys anywhere in the window.
    PopupMenu1 = new QMenu(this);
    // Each action is added both to the window, so its shortcut works wherever the focus is in the
    // dialog, and to the context menu, so the same object serves both uses.
    auto addMenuItem = [this](const QString& text, const QKeySequence& key, std::function<void()> run) {
        auto* action = new QAction(text, this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        addAction(action);
        PopupMenu1->addAction(action);
        return action;
    };
    MenuSec = addMenuItem(QStringLiteral("Seç"), QKeySequence(Qt::Key_F1), [this] { BitBtn3Click(); });
    MenuEkle = addMenuItem(QStringLiteral("Ekle"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { BitBtn18Click(); });
    MenuDegistir =
        addMenuItem(QStringLiteral("Değiştir"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { BitBtn1Click(); });
    MenuKapat = addMenuItem(QStringLiteral("Kapat"), QKeySequence(Qt::Key_Escape), [this] { SpeedButton1Click(); });
    // Ctrl+K puts the grid's columns back to the defaults held by the layout state.
    MenuKolonlar = addMenuItem(QStringLiteral("Kolonları Sıfırla"), QKeySequence(Qt::CTRL | Qt::Key_K),
                               [this] { m_layout.reset(DBGrid); });
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid->viewport()->mapToGlobal(at)); });
}

TFormCariStokGoster::~TFormCariStokGoster()
{
    // The list lets go of its statement before the window goes.
    m_model->clear();
    // Putting back the previous registration lets an outer picker be found again once this one
    // closes.
    FormCariStokGoster = m_previous;
}

void TFormCariStokGoster::openList()
{
    showList(m_mode.base());
}

// Painting is off while the query runs. On an exception it is turned back on before rethrowing, so
// the caller's catch sees a grid that repaints. After a successful query the first row is selected
// when there is one.
void TFormCariStokGoster::showList(BoundSql query)
{
    DBGrid->setUpdatesEnabled(false);
    try {
        m_model->setDatabase(m_main.db());
        m_model->setQuery(std::move(query));
    } catch (...) {
        DBGrid->setUpdatesEnabled(true);
        throw;
    }
    DBGrid->setUpdatesEnabled(true);
    if (m_model->rowCount() > 0)
        DBGrid->selectRow(0);
}

// Returns false and leaves the selection alone when the ID is not in the loaded rows. Otherwise it
// selects and scrolls to that row.
bool TFormCariStokGoster::locateId(qint64 id)
{
    const int row = m_model->locateId(id);
    if (row < 0)
        return false;
    DBGrid->selectRow(row);
    DBGrid->scrollTo(m_model->index(row, 0));
    return true;
}

void TFormCariStokGoster::showSavedCard(std::optional<qint64> saved)
{
    // A card window that returned no ID leaves the list as it is. With an ID, the search bar is
    // reset before the row is looked up.
    if (!saved)
        return;
    if (m_searchBar)
        m_searchBar->reset();
    locateId(*saved);
}

int TFormCariStokGoster::currentRow() const
{
    const QModelIndex index = DBGrid->currentIndex();
    // An index past the end, for example after a search shrank the list, counts as no row (-1).
    return index.isValid() && index.row() < m_model->rowCount() ? index.row() : -1;
}

qint64 TFormCariStokGoster::currentId() const
{
    const int row = currentRow();
    // With no current row this gives 0, not a valid ID.
    return row >= 0 ? m_model->idAt(row) : 0;
}

void TFormCariStokGoster::setGridColor(const QColor& color)
{
    QPalette p = DBGrid->palette();
    p.setColor(QPalette::Base, color.isValid() ? color : m_gridBase);
    DBGrid->setPalette(p);
}

void TFormCariStokGoster::prepareShow()
{
    // Applying the saved size and columns resizes the window, so `changed` is cleared afterwards.
    // m_layoutLoaded lets resizeEvent count only resizes made from here on.
    LoadFormLayout(m_main.ini(), this, m_mode.windowSection, m_mode.gridSection, DBGrid,
                   [this](const QString& text) { m_main.ReportError(text); });
    m_layout.changed = false;
    m_layoutLoaded = true;

    // Over the till the window takes the till's dark colours.
    if (m_main.PageControl2 && m_main.PageControl2->currentIndex() == TForm1::TabHizliSatis) {
        QPalette window = palette();
        window.setColor(QPalette::Window, fromWindowsColor(TillWindowColor));
        setPalette(window);
        Panel23->setSettings(nullptr);
        for (GradientPanel* panel : {Panel23, Panel1}) {
            QPalette p = panel->palette();
            p.setColor(QPalette::Window, fromWindowsColor(TillPanelColor));
            panel->setPalette(p);
            panel->setAutoFillBackground(true);
        }
        if (m_searchBar) {
            QPalette p = m_searchBar->palette();
            p.setColor(QPalette::WindowText, fromWindowsColor(TillSearchTextColor));
            m_searchBar->setPalette(p);
        }
    }
}

void TFormCariStokGoster::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the search box when the mode has one, so typing starts a search; otherwise it
    // goes to the grid.
    if (m_searchBar)
        m_searchBar->textBox()->setFocus();
    else
        DBGrid->setFocus();
}

void TFormCariStokGoster::resizeEvent(QResizeEvent* event)
{
    // The top panel is arranged again on every resize, including those made before showing.
    QDialog::resizeEvent(event);
    arrangeTopPanel();
    // A size the user gave (not the saved one applied before showing).
    if (m_layoutLoaded && isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        m_layout.changed = true;
}

void TFormCariStokGoster::arrangeTopPanel()
{
    // Nothing moves when a change does not cross the wrap width. In the account mode the width is
    // 1140: at 1100 the bar goes to row 1 and the panel is 91 high; widening to 1200 moves it back
    // with height 60.
    if (!m_searchBar)
        return;
    const bool below = width() < m_mode.searchBarWrapWidth;
    if (below == m_searchBarBelow)
        return;
    m_searchBarBelow = below;
    m_topLayout->removeWidget(m_searchBar);
    if (below)
        m_topLayout->addWidget(m_searchBar, 1, 0, 1, 2);
    else
        m_topLayout->addWidget(m_searchBar, 0, 1);
    Panel23->setFixedHeight(below ? TopPanelHeightWrapped : TopPanelHeight);
}

bool TFormCariStokGoster::eventFilter(QObject* watched, QEvent* event)
{
    // The menu keys Ctrl+E, Ctrl+D and Ctrl+K are the window's, not the
    // search box's editing keys.
    if (event->type() == QEvent::ShortcutOverride && m_searchBar && watched == m_searchBar->textBox()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_E || key->key() == Qt::Key_D || key->key() == Qt::Key_K)) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCariStokGoster::done(int result)
{
    // done() is reached by accept and reject alike, including Esc through MenuKapat. The layout is
    // therefore saved on every close, but only when it was changed after loading.
    if (m_layout.changed) {
        SaveFormLayout(m_main.ini(), this, m_mode.windowSection, m_mode.gridSection, DBGrid,
                       [this](const QString& text) { m_main.ReportError(text); });
        m_layout.changed = false;
    }
    QDialog::done(result);
}

void TFormCariStokGoster::BitBtn3Click()
{
    // Choosing does nothing on an empty list, without a current row, or when the mode has no
    // choose function.
    const int row = currentRow();
    if (m_model->rowCount() == 0 || row < 0 || !m_mode.choose)
        return;
    try {
        // A choose that returns false, such as a declined question, keeps the window open. An
        // exception is reported under the mode's tag, and the window also stays open.
        if (!m_mode.choose(*this, row))
            return;
        m_main.PickerChoiceMade = true;
        accept();
    } catch (const std::exception& e) {
        reportError(m_mode.chooseErrorTag, e);
    }
}

void TFormCariStokGoster::BitBtn18Click()
{
    // addRight is a pointer to a member of TCurrentUser, so each mode names the right it checks;
    // the account mode uses Cari. Without addCard or addRight the button does nothing.
    if (!m_mode.addCard || !m_mode.addRight || !MayAddOrChange(m_main.currentUser().*m_mode.addRight))
        return;
    runCardWindow([this] { m_mode.addCard(*this); });
}

void TFormCariStokGoster::BitBtn1Click()
{
    const TCurrentUser& user = m_main.currentUser();
    // Changing needs add-or-change permission for all four areas, Cari, Stok, Kasa and Banka,
    // whatever the mode.
    if (!MayAddOrChange(user.Cari) || !MayAddOrChange(user.Stok) || !MayAddOrChange(user.Kasa) ||
        !MayAddOrChange(user.Banka))
        return;
    const int row = currentRow();
    if (!m_mode.changeCard || row < 0)
        return;
    // The ID is read before the card window opens, so the lambda keeps the row it was opened for
    // even if the list changes meanwhile.
    const qint64 id = m_model->idAt(row);
    runCardWindow([this, id] { m_mode.changeCard(*this, id); });
}

void TFormCariStokGoster::BitBtn2Click()
{
    const TCurrentUser& user = m_main.currentUser();
    // Deleting needs delete permission for all four areas, Cari, Stok, Kasa and Banka, before the
    // mode's deleteCard is consulted.
    if (!MayDelete(user.Cari) || !MayDelete(user.Stok) || !MayDelete(user.Kasa) || !MayDelete(user.Banka))
        return;
    const int row = currentRow();
    if (!m_mode.deleteCard || row < 0)
        return;
    const qint64 id = m_model->idAt(row);
    runCardWindow([this, id] { m_mode.deleteCard(*this, id); });
}

void TFormCariStokGoster::SpeedButton1Click()
{
    reject();
}

void TFormCariStokGoster::runCardWindow(const std::function<void()>& open)
{
    try {
        // The main window's active list comes back to its row afterwards.
        ListTab* active = m_main.ActiveList;
        // Keeps the current ID of the main window's active list, or 0 when there is none or its
        // model is not open.
        const qint64 keep = active && active->model()->isOpen() ? active->currentId() : 0;
        open();
        // The row is selected again only if the same list is still the active one after the card
        // window closes.
        if (keep > 0 && m_main.ActiveList == active)
            active->selectId(keep);
    } catch (const std::exception& e) {
        // Errors from any card window opened here are reported under one tag.
        reportError(QStringLiteral("csgkart_"), e);
    }
}

void TFormCariStokGoster::reportError(const QString& tag, const std::exception& e)
{
    m_main.ReportError(tag, e);
}

void OpenPicker(TForm1& main, PickerMode mode)
{
    // The window lives on the stack. The list is filled before the saved layout and colours are
    // applied, and the modal run ends with the destructor restoring the previous picker
    // registration.
    TFormCariStokGoster window(main, std::move(mode), &main);
    window.openList();
    window.prepareShow();
    ExecModal(window);
}

// --- the account mode --------------------------------------------------------

namespace {

// These texts are compared with the field combo's current text. They must match items from
// AccountSearch::fields(), which fills the combo, or the comparisons never hold.
const QString FieldTitle = QStringLiteral("Ünvana Göre");
const QString FieldContact = QStringLiteral("Yetkiliye Göre");
const QString FieldNumber = QStringLiteral("Cari NO ya Göre");
const QString FieldGsm = QStringLiteral("GSM ye Göre");
const QString FieldCity = QStringLiteral("İle Göre");
const QString FieldDistrict = QStringLiteral("İlçeye Göre");

QComboBox* makeCombo(const QStringList& items, const QString& hint, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setToolTip(hint);
    return box;
}

} // namespace

// Changing the field goes through ComboBox2Change. The other three combos and each edit of the
// text rerun the search directly, and Enter in the box chooses the current row as F1 does.
AccountPickerSearch::AccountPickerSearch(TFormCariStokGoster& window) : PickerSearchBar(&window), m_window(window)
{
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    ComboBox2 = makeCombo(AccountSearch::fields(), QStringLiteral("Arama Alanı"), this);
    ComboBox2->setCurrentText(FieldTitle);
    ComboBox3 = makeCombo(AccountSearch::positions(), QStringLiteral("Arama Şekli"), this);
    ComboBox4 = makeCombo(AccountSearch::states(), QStringLiteral("Hesap Durumu"), this);
    ComboBox5 = makeCombo(AccountSearch::balances(), QStringLiteral("Bakiye Durumu"), this);
    Edit2 = makeSearchBox();
    Button3 = makeButton(QStringLiteral("Yeniden Yükle"), QStringLiteral("Yeniden Yükle"), this);
    // Digits only; it is attached to the box just while the number or GSM field is selected.
    m_digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    bar->addWidget(ComboBox2);
    bar->addWidget(ComboBox3);
    bar->addWidget(ComboBox4);
    bar->addWidget(ComboBox5);
    bar->addWidget(Edit2, 1);
    bar->addWidget(Button3);

    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
    for (QComboBox* box : {ComboBox3, ComboBox4, ComboBox5})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Edit2Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { m_window.BitBtn3Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    Edit2->installEventFilter(this);
}

void AccountPickerSearch::clearQuietly()
{
    // The flag makes Edit2Change return at once, so clearing the box does not run a search.
    m_adjusting = true;
    Edit2->clear();
    m_adjusting = false;
}

void AccountPickerSearch::Edit2Change()
{
    // Programmatic changes made while m_adjusting is set do not search.
    if (m_adjusting)
        return;
    const QString text = Edit2->text();
    // Refused texts empty the box; the list stays as it was.
    if (refusesSearchText(m_window.main(), text)) {
        clearQuietly();
        return;
    }
    try {
        // The query is built from the four combo texts and the trimmed search text. A failure is
        // reported under csge2chg_.
        m_window.showList(BuildAccountListQuery(ComboBox2->currentText(), ComboBox3->currentText(),
                                                ComboBox4->currentText(), ComboBox5->currentText(), text.trimmed()));
    } catch (const std::exception& e) {
        m_window.main().ReportError(QStringLiteral("csge2chg_"), e);
    }
}

void AccountPickerSearch::ComboBox2Change()
{
    if (m_adjusting)
        return;
    const QString field = ComboBox2->currentText();
    // m_adjusting keeps the clear and the validator change from searching; the single Edit2Change
    // at the end runs one search. Going from "Ünvana Göre" with "ABC" to "Cari NO ya Göre" empties
    // the box, makes it digits only, disables the three narrowing combos and searches once with
    // empty text.
    m_adjusting = true;
    if (field == FieldNumber || field == FieldGsm) {
        // The box is emptied before the validator is set, since text already typed for another
        // field may hold letters.
        Edit2->clear();
        Edit2->setValidator(m_digits);
    } else {
        Edit2->setValidator(nullptr);
    }
    // The position, state and balance combos apply only to fields other than number, GSM, city and
    // district.
    const bool narrowing = field != FieldNumber && field != FieldGsm && field != FieldCity && field != FieldDistrict;
    for (QComboBox* box : {ComboBox3, ComboBox4, ComboBox5})
        box->setEnabled(narrowing);
    m_adjusting = false;
    Edit2Change();
}

void AccountPickerSearch::Button3Click()
{
    // Everything is reset under m_adjusting, so none of these changes triggers its own search.
    m_adjusting = true;
    ComboBox2->setCurrentText(FieldTitle);
    for (QComboBox* box : {ComboBox3, ComboBox4, ComboBox5}) {
        box->setCurrentIndex(0);
        box->setEnabled(true);
    }
    Edit2->setValidator(nullptr);
    Edit2->clear();
    m_adjusting = false;
    m_window.setGridColor(QColor());
    try {
        // The full list is loaded with a plain query, without going through BuildAccountListQuery.
        m_window.showList(BoundSql{QStringLiteral("Select * from Cari"), {}});
    } catch (const std::exception& e) {
        m_window.main().ReportError(QStringLiteral("csgb3_"), e);
    }
}

bool AccountPickerSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit2 && event->type() == QEvent::KeyPress) {
        // Searching titles and contacts, the Turkish letters go in as capitals.
        const QString field = ComboBox2->currentText();
        // In any field an apostrophe is swallowed. Turkish capitals are forced only for the title
        // and contact fields.
        if (takeSearchKey(*Edit2, static_cast<QKeyEvent*>(event)->text(),
                          field == FieldTitle || field == FieldContact))
            return true;
    }
    return PickerSearchBar::eventFilter(watched, event);
}

PickerMode AccountPickerMode()
{
    // The column list pairs Cari table fields with their headers and formats. The mode sets no
    // deleteCard, so the Delete button is hidden.
    PickerMode mode;
    mode.caption = QStringLiteral("CARİ SEÇİM ");
    mode.windowSection = QStringLiteral("CSGC");
    mode.gridSection = QStringLiteral("CSGGrdC");
    mode.columns = {
        {"ID", QStringLiteral("Cari No"), ColumnFormat::Integer},
        {"Tarih", QStringLiteral("Kayıt Tarihi"), ColumnFormat::Date},
        {"Unvan", QStringLiteral("Ünvan")},
        {"Yetkili", QStringLiteral("Yetkili")},
        {"Gsm", QStringLiteral("GSM")},
        {"Tel", QStringLiteral("Tel")},
        {"Fax", QStringLiteral("Fax")},
        {"Adres", QStringLiteral("Adres")},
        {"il", QStringLiteral("il")},
        {"ilce", QStringLiteral("ilçe")},
        {"VergiDaire", QStringLiteral("Vergi Dairesi")},
        {"VergiNo", QStringLiteral("Vergi No")},
        {"EPosta", QStringLiteral("E-Posta")},
        {"Web", QStringLiteral("Web")},
        {"CLimit", QStringLiteral("Cari Risk Limiti")},
        {"Hesap", QStringLiteral("Aktif-Pasif")},
        {"STarih", QStringLiteral("Son İşlem Tarihi"), ColumnFormat::Date},
        {"Borc", QStringLiteral("Borç"), ColumnFormat::Money},
        {"Alacak", QStringLiteral("Alacak"), ColumnFormat::Money},
        {"Bakiye", QStringLiteral("Bakiye"), ColumnFormat::Money},
    };
    mode.base = [] { return BoundSql{QStringLiteral("select * from Cari"), {}}; };
    // Passive accounts on grey; the selection is drawn over it.
    mode.style = [](const ListModel& model, int row, int, int role) -> QVariant {
        // Other rows and roles get an empty QVariant, which leaves the model's default look in
        // place.
        if (role == Qt::BackgroundRole && model.value(row, "Hesap").toString() == QLatin1String("Pasif"))
            return QColor(fromWindowsColor(0xC0C0C0));
        return QVariant();
    };
    // The alternating colour turns on alternating rows in the grid, through the constructor.
    mode.alternateRowColor = fromWindowsColor(0xFCEEDC);
    mode.searchBar = [](TFormCariStokGoster& w) -> PickerSearchBar* { return new AccountPickerSearch(w); };
    mode.searchBarWrapWidth = 1140;

    // Returning false from here keeps the picker open; returning true makes BitBtn3Click set
    // PickerChoiceMade and accept.
    mode.choose = [](TFormCariStokGoster& w, int row) {
        const ListModel& list = *w.model();
        if (list.value(row, "Hesap").toString() == QLatin1String("Pasif") &&
            !Confirm(QStringLiteral("Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?"), &w))
            return false;
        w.main().SelectedCariID = list.idAt(row);
        // The title handed to the main window is cut to its first 255 characters.
        w.main().SelectedCariUnvan = list.value(row, "Unvan").toString().left(255);
        return true;
    };
    mode.chooseErrorTag = QStringLiteral("Fcsgdbgcdc_");

    mode.addRight = &TCurrentUser::Cari;
    mode.addCard = [](TFormCariStokGoster& w) {
        // The new card's title search reruns the picker's list as it is typed.
        w.showSavedCard(OpenAccountCard(w.main(), 0, 1, [&w](const BoundSql& query) { w.showList(query); }));
    };
    // The change card gets no search callback, unlike the new card.
    mode.changeCard = [](TFormCariStokGoster& w, qint64 id) { w.showSavedCard(OpenAccountCard(w.main(), id, 2)); };
    return mode;
}

void PickAccount(TForm1& main)
{
    // Opens the account picker modally. A chosen account is left in the main window's
    // SelectedCariID and SelectedCariUnvan, with PickerChoiceMade set.
    OpenPicker(main, AccountPickerMode());
}

} // namespace ferlo
