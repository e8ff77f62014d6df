/*
 * Builds the stock mode of the shared picker window and the search bar that goes with it. Each
 * change of the bar's field, position, date or text boxes reruns the stock search. The mode's
 * choose step passes the chosen card to three places in turn: the caller's hand-over, which may
 * refuse it, then the till's basket, then the session's selection values. The till's hand-over is
 * one function held in a function-local static. It is called only while no TillStockHandOverPause
 * lives and the main window stands on the quick-sale tab. PickStock makes sure the campaign column
 * exists, opens the picker, and reads the chosen card back from the session.
 */
#include "stock_docs/windows/StockPicker.h"

#include "session/Session.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/StockLists.h"
#include "stock_docs/windows/TFormStok.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ferlo {

namespace {

// These texts are compared with the combo boxes' current texts and set as their defaults. For
// setCurrentText to take, they must match entries of StockSearch::fields() and
// StockSearch::positions().
const QString FieldName = QStringLiteral("Stok Adı");
const QString FieldSupplier = QStringLiteral("Tedarikçi");
const QString PositionStart = QStringLiteral("Başında");


} // namespace

StockPickerSearch::StockPickerSearch(TFormCariStokGoster& window) : PickerSearchBar(&window), m_window(window)
{
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    ComboBox9 = new QComboBox(this);
    ComboBox9->addItems(StockSearch::fields());
    ComboBox9->setCurrentText(FieldName);
    ComboBox9->setToolTip(QStringLiteral("Arama Alanı"));
    // As many visible items as fields, so the whole field list drops down without a scroll bar.
    ComboBox9->setMaxVisibleItems(StockSearch::fields().size());
    ComboBox10 = new QComboBox(this);
    ComboBox10->addItems(StockSearch::positions());
    ComboBox10->setToolTip(QStringLiteral("Arama Şekli"));
    DateEdit1 = new DateBox(QStringLiteral("İlk Tarih"), this);
    DateEdit2 = new DateBox(QStringLiteral("Son Tarih"), this);
    Edit4 = makeSearchBox();
    Button10 = makeReloadButton();
    bar->addWidget(ComboBox9);
    bar->addWidget(ComboBox10);
    bar->addWidget(DateEdit1);
    bar->addWidget(DateEdit2);
    bar->addWidget(Edit4, 1);
    bar->addWidget(Button10);

    // Only the text box passes typed=true, so only typing waits for the search delay. Field,
    // position and date changes search at once.
    for (QComboBox* box : {ComboBox9, ComboBox10})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Edit4Change(); });
    for (DateBox* box : {DateEdit1, DateEdit2})
        connect(box, &DateBox::dateChanged, this, [this] { Edit4Change(); });
    connect(Edit4, &QLineEdit::textChanged, this, [this] { Edit4Change(true); });
    // Return in the text box goes to the window's BitBtn3Click, not to the search.
    connect(Edit4, &QLineEdit::returnPressed, this, [this] { m_window.BitBtn3Click(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    // The filter sees each key before the line edit does. That lets Up/Down and the capital-letter
    // handling in eventFilter take the key first.
    Edit4->installEventFilter(this);
}

void StockPickerSearch::Edit4Change(bool typed)
{
    // m_adjusting is raised while the bar changes its own boxes (clearing a refused text, or
    // Button10Click's reset). Those programmatic changes then start no searches.
    if (m_adjusting)
        return;
    // Refused texts empty the box; the list stays as it was.
    if (refusesSearchText(Edit4->text())) {
        // Clearing fires textChanged again; the raised flag makes that second call return at once.
        m_adjusting = true;
        Edit4->clear();
        m_adjusting = false;
        return;
    }
    // The grid takes this colour while a filter applies; Button10Click sets it back to white with
    // the unfiltered list.
    m_window.setGridColor(fromWindowsColor(0xC0DCC0));
    // The query is built inside the lambda, so it reads the boxes' values when the window runs it.
    // A delayed typed search therefore uses the latest text.
    m_window.search(
        [this] {
            const QString field = ComboBox9->currentText();
            // The second argument of searchedText is true for the name and supplier fields. This
            // is the same condition eventFilter uses for takeSearchKey.
            return FilterStockList(field, searchedText(*Edit4, field == FieldName || field == FieldSupplier),
                                   ComboBox10->currentText(), DateEdit1->date(), DateEdit2->date());
        },
        QStringLiteral("csge4c_"), typed);
}

void StockPickerSearch::Button10Click()
{
    // All five boxes are reset under the flag, so their change signals run no searches. One
    // unfiltered load follows instead.
    m_adjusting = true;
    DateEdit1->clear();
    DateEdit2->clear();
    ComboBox9->setCurrentText(FieldName);
    ComboBox10->setCurrentText(PositionStart);
    Edit4->clear();
    m_adjusting = false;
    m_window.setGridColor(QColor(Qt::white));
    try {
        // A failing reload is reported through the shell and not passed on.
        m_window.showList(BoundSql{QStringLiteral("select * from Stok"), {}});
    } catch (const std::exception& e) {
        m_window.shell().ReportError(QStringLiteral("csgb10_"), e);
    }
}

bool StockPickerSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit4 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Up and Down walk the list while the text keeps the focus.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // The grid moves as its own keys move it, reading on as needed.
            QKeyEvent move(QEvent::KeyPress, key->key(), Qt::NoModifier);
            // A copy without modifiers goes to the grid. Returning true keeps the caret where it
            // is in the text box.
            QApplication::sendEvent(m_window.grid(), &move);
            return true;
        }
        // Searching names and suppliers, the Turkish letters go in as capitals.
        const QString field = ComboBox9->currentText();
        // When takeSearchKey returns true, it has handled the key itself, so the original event is
        // eaten.
        if (takeSearchKey(*Edit4, key->text(), field == FieldName || field == FieldSupplier))
            return true;
    }
    return PickerSearchBar::eventFilter(watched, event);
}

namespace {
// One hand-over for the whole program. SetTillStockHandOver replaces it, and an empty function
// removes it.
std::function<void(qint64)>& tillHandOver()
{
    static std::function<void(qint64)> handOver;
    return handOver;
}
} // namespace

void SetTillStockHandOver(std::function<void(qint64 stockId)> handOver)
{
    tillHandOver() = std::move(handOver);
}

namespace {
// A count, not a flag: nested pauses add up, and the basket hand-over resumes only when every
// pause has been destroyed.
int tillHandOverPauses = 0;
} // namespace

TillStockHandOverPause::TillStockHandOverPause()
{
    ++tillHandOverPauses;
}

TillStockHandOverPause::~TillStockHandOverPause()
{
    --tillHandOverPauses;
}

PickerMode StockPickerMode(StockHandOver handOver)
{
    PickerMode mode;
    mode.caption = QStringLiteral("STOK SEÇİM");
    mode.windowSection = QStringLiteral("CSGS");
    mode.gridSection = QStringLiteral("CSGGrdS");
    mode.columns = StockCardColumns();
    mode.base = [] { return BoundSql{QStringLiteral("select * from stok"), {}}; };
    // Campaign bundles on yellow; the selection is drawn over it.
    mode.style = [](const ListModel& model, int row, int, int role) -> QVariant {
        // KampanyaID 1 marks a campaign bundle. Other roles and rows return an empty QVariant and
        // keep the default look.
        if (role == Qt::BackgroundRole && model.value(row, "KampanyaID").toLongLong() == 1)
            return fromWindowsColor(0x00FFFF);
        return QVariant();
    };
    mode.alternateRowColor = QColor(0xC0, 0xC0, 0xC0);
    mode.searchBar = [](TFormCariStokGoster& w) -> PickerSearchBar* { return new StockPickerSearch(w); };
    mode.searchBarWrapWidth = 1055;

    // The order matters. A refusing caller hand-over returns false before the till or the session
    // is touched. The session values are written last, only for an accepted choice.
    mode.choose = [handOver](TFormCariStokGoster& w, int row) {
        const ListModel& list = *w.model();
        const qint64 id = list.idAt(row);
        if (handOver && !handOver(w, id))
            return false;
        // The basket gets the stock only when all three hold: a till hand-over is installed, no
        // pause lives, and the quick-sale tab is current.
        if (tillHandOver() && tillHandOverPauses == 0 && w.shell().currentTab() == Shell::TabHizliSatis)
            tillHandOver()(id);
        Session& session = w.shell().session();
        session.SelectedStockID = id;
        // The name is cut to its first 255 characters.
        session.SelectedStockName = list.value(row, "StokAdi").toString().left(255);
        const QVariant price = list.value(row, "SatisFiyati");
        // A null sale price becomes a default Money, not zero read from a double.
        session.SelectedStockSalePrice = price.isNull() ? Money() : Money::fromDouble(price.toDouble());
        return true;
    };
    mode.chooseErrorTag = QStringLiteral("Fcsgdbgsdc_");

    // After a saved card the whole list again, standing on that card.
    mode.addRight = &TCurrentUser::Stok;
    // showSavedCard gets whatever OpenStockCard returns for the new card or for the changed card.
    mode.addCard = [](TFormCariStokGoster& w) { w.showSavedCard(OpenStockCard(w.shell(), 0, 1)); };
    mode.changeCard = [](TFormCariStokGoster& w, qint64 id) { w.showSavedCard(OpenStockCard(w.shell(), id, 2)); };
    return mode;
}

// The returned values are the ones choose has just written to the session. OpenPicker returning
// false means the window closed without a choice.
std::optional<PickedStock> PickStock(Shell& shell, StockHandOver handOver)
{
    try {
        EnsureCampaignColumn(shell);
        if (!OpenPicker(shell, StockPickerMode(std::move(handOver))))
            return std::nullopt;
        const Session& session = shell.session();
        return PickedStock{session.SelectedStockID, session.SelectedStockName, session.SelectedStockSalePrice};
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1sgos_"), e);
        return std::nullopt;
    }
}

} // namespace ferlo
