/*
 * Lists stock cards in a grid and changes their prices in bulk. The top panel picks an action, a
 * mode (rate or amount) and a value, and "Şimdi Güncelle" runs RunBulkPriceUpdate over the query
 * the grid currently shows. The search bar narrows that list through FilterStockList, and "Yeniden
 * Yükle" resets the search and shows every card. BulkPriceFilterActive records which of the two
 * lists is shown, so a run can reload the same one. m_adjusting stops the window's own clearing of
 * search controls from starting extra reloads. The window and grid layout are read on first show
 * and written back on close only if the user changed them.
 */
#include "stock_docs/windows/TFormTopluFiyatGuncelle.h"

#include "session/Session.h"
#include "stock_docs/StockLookup.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/ListModel.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace ferlo {

namespace {

// Compared against the combo texts: the name and supplier fields switch on the capital-letter key
// guard, and the name field and "Başında" are what a reset returns to.
const QString FieldName = QStringLiteral("Stok Adı");
const QString FieldSupplier = QStringLiteral("Tedarikçi");
const QString PositionStart = QStringLiteral("Başında");
const QString RateCaption = QStringLiteral("Oran % =");
const QString AmountCaption = QStringLiteral("Tutar   =");

// The list the window opens with, and the one its reload shows.
BoundSql openingList()
{
    // The opening list asks only for the six columns the grid shows; the reload asks for every
    // column of Stok.
    return {QStringLiteral("select ID,Tarih,StokAdi,AlisFiyati,SatisFiyati,Birim from stok"), {}};
}
BoundSql wholeList()
{
    return {QStringLiteral("select * from Stok"), {}};
}

// Each entry gives the field, its caption, its format and, for two text columns, a width.
std::vector<ListColumn> gridColumns()
{
    return {{"ID", QStringLiteral("Stok No"), ColumnFormat::Integer},
            {"Tarih", QStringLiteral("Kayıt Tarihi"), ColumnFormat::Date},
            {"StokAdi", QStringLiteral("Stok Adı"), ColumnFormat::Text, 300},
            {"AlisFiyati", QStringLiteral("Alış Fiyatı"), ColumnFormat::Money},
            {"SatisFiyati", QStringLiteral("Satış Fiyatı"), ColumnFormat::Money},
            {"Birim", QStringLiteral("Birim"), ColumnFormat::Text, 70}};
}

// A rate as typed: shortest form, a decimal comma, no grouping ("99,8").
QString plainRate(Money rate)
{
    // The sign is taken off first and put back at the end, so a rate between -1 and 0 keeps its
    // minus even though its whole part prints as "0".
    const std::int64_t units = rate.units();
    const std::int64_t magnitude = units < 0 ? -units : units;
    QString text = QString::number(magnitude / Money::Scale);
    if (const std::int64_t fraction = magnitude % Money::Scale) {
        // The fraction is padded to four digits before trailing zeros are chopped. For example, 50
        // becomes "0050" and then "005", and 8000 becomes "8000" and then "8", which gives "99,8".
        QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char(',') + decimals;
    }
    return units < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

// --- value box ----------------------------------------------------------------

void BulkValueBox::setRateMode(bool rate)
{
    // The value is emptied on a mode switch, so a number typed as an amount is not read as a rate,
    // or the reverse.
    m_rateMode = rate;
    setValue(std::nullopt);
}

QString BulkValueBox::valueText(bool editing) const
{
    // In amount mode the base formatting applies. In rate mode the same plain text is shown
    // whether editing or not, and an empty value shows as an empty box.
    if (!m_rateMode)
        return AmountBox::valueText(editing);
    return value() ? plainRate(*value()) : QString();
}

// --- window -------------------------------------------------------------------

TFormTopluFiyatGuncelle::TFormTopluFiyatGuncelle(Shell& shell, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_layout(QStringLiteral("TFGUGrd"))
{
    setWindowTitle(QStringLiteral("Toplu Fiyat Güncelle"));
    setMinimumSize(810, 400);
    Session& session = m_shell.session();
    // Used by each gradient panel to report problems with its settings, and by the layout load and
    // save.
    auto report = [this](const QString& text) { m_shell.ReportError(text); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Action, mode, value and the run.
    Panel1 = new GradientPanel(this);
    Panel1->setSettings(&session.ini(), report);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 4, 6, 4);
    // The caption order sets the meaning of the indexes that action() and mode() read.
    ComboBox1 = PickOnlyBox(BulkPriceActionCaptions(), Panel1);
    ComboBox2 = PickOnlyBox(BulkPriceModeCaptions(), Panel1);
    Label1 = new QLabel(RateCaption, Panel1);
    DBEdit1 = new BulkValueBox(Panel1);
    DBEdit1->setCurrency(session.settings().ParaBirimi);
    BitBtn1 = PlainButton(QStringLiteral("Şimdi Güncelle"), Panel1);
    top->addWidget(ComboBox1);
    top->addWidget(ComboBox2);
    top->addSpacing(10);
    top->addWidget(Label1);
    top->addWidget(DBEdit1);
    top->addWidget(BitBtn1);
    top->addStretch(1);
    layout->addWidget(Panel1);

    // The search bar.
    Panel42 = new GradientPanel(this);
    Panel42->setSettings(&session.ini(), report);
    Panel42->setFrameShape(QFrame::NoFrame);
    auto* bar = new QHBoxLayout(Panel42);
    bar->setContentsMargins(6, 4, 6, 4);
    ComboBox9 = PickOnlyBox(StockSearch::fields(), Panel42);
    ComboBox9->setCurrentText(FieldName);
    // All search fields fit in the drop-down without scrolling.
    ComboBox9->setMaxVisibleItems(int(StockSearch::fields().size()));
    ComboBox9->setToolTip(QStringLiteral("Arama Alanı"));
    ComboBox10 = PickOnlyBox(StockSearch::positions(), Panel42);
    ComboBox10->setToolTip(QStringLiteral("Arama Şekli"));
    DateEdit1 = new DateBox(QStringLiteral("İlk Tarih"), Panel42);
    DateEdit2 = new DateBox(QStringLiteral("Son Tarih"), Panel42);
    Edit4 = new QLineEdit(Panel42);
    Edit4->setMaxLength(210);
    Edit4->setPlaceholderText(QStringLiteral("ARA"));
    Button10 = PlainButton(QStringLiteral("Yeniden Yükle"), Panel42);
    SetButtonIcon(Button10, "view-refresh", QStringLiteral("Yeniden Yükle"));
    Button10->setToolTip(QStringLiteral("Yeniden Yükle"));
    bar->addWidget(ComboBox9);
    bar->addWidget(ComboBox10);
    bar->addWidget(DateEdit1);
    bar->addWidget(DateEdit2);
    bar->addWidget(Edit4, 1);
    bar->addWidget(Button10);
    layout->addWidget(Panel42);

    // The grid.
    Panel2 = new GradientPanel(this);
    Panel2->setSettings(&session.ini(), report);
    auto* gridLayout = new QVBoxLayout(Panel2);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The currency is given as a function, so the model reads it from the session's settings when
    // it asks for it.
    m_model = new ListModel(gridColumns(), [this] { return m_shell.session().settings().ParaBirimi; }, this);
    DBGridStok = new ListGrid(Panel2);
    DBGridStok->setModel(m_model);
    DBGridStok->setLayoutState(&m_layout);
    DBGridStok->setFontSizeRange(9, 25);
    DBGridStok->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridStok->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridStok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridStok->verticalHeader()->hide();
    DBGridStok->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridStok->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid's own background is kept so that setGridColor can return to it after a filter tint.
    m_gridBase = DBGridStok->palette().color(QPalette::Base);
    gridLayout->addWidget(DBGridStok);
    layout->addWidget(Panel2, 1);

    PopupMenu1 = new QMenu(this);
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("Kolonları Sıfırla"));
    connect(MenuItem1, &QAction::triggered, this, [this] { m_layout.reset(DBGridStok); });
    connect(DBGridStok, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGridStok->viewport()->mapToGlobal(at)); });

    // Ctrl+Space: the number of listed cards.
    auto* countKey = new QAction(this);
    countKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
    // The count comes from the model's countAll, not from the rows loaded; a failure is reported
    // with its code.
    connect(countKey, &QAction::triggered, this, [this] {
        try {
            Information(QString::number(m_model->countAll()), this);
        } catch (const std::exception& e) {
            m_shell.ReportError(QStringLiteral("Ftfgfsc_"), e);
        }
    });
    addAction(countKey);

    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
    // A new action or mode chosen: the rate is held to the new bound.
    for (QComboBox* box : {ComboBox1, ComboBox2})
        connect(box, &QComboBox::activated, this, [this] { DBEdit1Exit(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    // Any change to the field, position, dates or search text reruns the filter.
    for (QComboBox* box : {ComboBox9, ComboBox10})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Edit4Change(); });
    for (DateBox* box : {DateEdit1, DateEdit2})
        connect(box, &DateBox::dateChanged, this, [this] { Edit4Change(); });
    connect(Edit4, &QLineEdit::textChanged, this, [this] { Edit4Change(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    // Searching names and suppliers, the Turkish letters go in as capitals.
    GuardSearchKeys(Edit4, [this] {
        return ComboBox9->currentText() == FieldName || ComboBox9->currentText() == FieldSupplier;
    });

    // Sets the Tab order: top panel, then search bar (including the date boxes' text fields), then
    // the grid.
    TabChain({ComboBox1, ComboBox2, DBEdit1, BitBtn1, ComboBox9, ComboBox10, DateEdit1->textBox(),
              DateEdit2->textBox(), Edit4, Button10, DBGridStok});
    FocusOnShow(*this, [this] { return DBEdit1; });

    // The value box's exit and Escape from any control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

TFormTopluFiyatGuncelle::~TFormTopluFiyatGuncelle()
{
    // The list lets go of its statement before the window goes.
    m_model->clear();
}

BulkPriceAction TFormTopluFiyatGuncelle::action() const
{
    // With no selection (-1) the first action is used.
    return BulkPriceAction(std::max(0, ComboBox1->currentIndex()));
}

BulkPriceMode TFormTopluFiyatGuncelle::mode() const
{
    // Only index 1 means amount; any other index, -1 included, means rate.
    return ComboBox2->currentIndex() == 1 ? BulkPriceMode::Amount : BulkPriceMode::Rate;
}

void TFormTopluFiyatGuncelle::openList()
{
    showList(openingList());
}

void TFormTopluFiyatGuncelle::showList(const BoundSql& query)
{
    // The database is set again on every load, and the first row is selected only when there is
    // one. Query errors are raised to the caller, which reports them.
    m_model->setDatabase(m_shell.session().db());
    m_model->setQuery(query);
    if (m_model->rowCount() > 0)
        DBGridStok->selectRow(0);
}

void TFormTopluFiyatGuncelle::setGridColor(const QColor& color)
{
    QPalette p = DBGridStok->palette();
    p.setColor(QPalette::Base, color.isValid() ? color : m_gridBase);
    DBGridStok->setPalette(p);
}

void TFormTopluFiyatGuncelle::Edit4Change()
{
    // Clearing Edit4 below fires textChanged and re-enters this method; the flag makes that nested
    // call return at once.
    if (m_adjusting)
        return;
    const QString text = Edit4->text();
    // Text with a quote is cleared and nothing is reloaded. Text that is too long is cleared, and
    // the filter then runs with the empty text.
    if (RejectQuoteInSearchText(text, this)) {
        m_adjusting = true;
        Edit4->clear();
        m_adjusting = false;
        return;
    }
    if (text.size() > MaxSearchText) {
        m_adjusting = true;
        Edit4->clear();
        m_adjusting = false;
    }
    // Marks the list as narrowed and tints the grid until a reset.
    BulkPriceFilterActive = true;
    setGridColor(fromWindowsColor(0xC0DCC0));
    try {
        showList(FilterStockList(ComboBox9->currentText(), Edit4->text().trimmed(), ComboBox10->currentText(),
                                 DateEdit1->date(), DateEdit2->date()));
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("tftfge4c_"), e);
    }
}

void TFormTopluFiyatGuncelle::Button10Click()
{
    // The flag holds through all the resets, so none of their change signals runs the filter; the
    // whole list is loaded once at the end.
    m_adjusting = true;
    DateEdit1->clear();
    DateEdit2->clear();
    ComboBox9->setCurrentText(FieldName);
    ComboBox10->setCurrentText(PositionStart);
    Edit4->clear();
    m_adjusting = false;
    setGridColor(QColor());
    BulkPriceFilterActive = false;
    try {
        showList(wholeList());
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("tftfgb10c_"), e);
    }
}

void TFormTopluFiyatGuncelle::ComboBox2Change()
{
    const bool rate = mode() == BulkPriceMode::Rate;
    DBEdit1->setRateMode(rate);
    Label1->setText(rate ? RateCaption : AmountCaption);
}

void TFormTopluFiyatGuncelle::DBEdit1Exit()
{
    // Nothing is done when this action and mode have no bound, the box is empty or the value is at
    // most the bound. For example, with a bound of 100, a value of 150 shows the bound's message
    // and becomes 100, while exactly 100 stays.
    const std::optional<BulkValueBound> bound = BulkValueBoundOf(action(), mode());
    const std::optional<Money> value = DBEdit1->value();
    if (!bound || !value || *value <= bound->bound)
        return;
    Information(bound->message, this);
    DBEdit1->setValue(bound->bound);
}

void TFormTopluFiyatGuncelle::BitBtn1Click()
{
    // With an empty list the button does nothing, and no message is shown.
    if (m_model->rowCount() == 0)
        return;
    // A rate typed without leaving the box is held to its bound first.
    DBEdit1Exit();
    const std::optional<Money> value = DBEdit1->value();
    if (!value) {
        Information(MsgBulkValueEmpty, this);
        return;
    }
    if (!Confirm(MsgBulkConfirm, this))
        return;
    const BulkPriceAction chosen = action();
    // The grid stays hidden and the button disabled during the run; every outcome calls endRun to
    // undo this.
    DBGridStok->hide();
    BitBtn1->setEnabled(false);
    BulkPriceResult result;
    try {
        // The run uses the grid's ordered query, so it covers the cards listed, narrowed or not.
        result = RunBulkPriceUpdate(*m_shell.session().db(), m_model->orderedQuery(), chosen, mode(), *value);
    } catch (const std::exception& e) {
        endRun();
        m_shell.ReportFailure(QStringLiteral("tftfgbb1c_"), e, this);
        return;
    }
    switch (result.status) {
    case BulkPriceResult::Status::Updated:
        // The list shows the new prices, narrowed as it was.
        if (BulkPriceFilterActive)
            Edit4Change();
        else
            Button10Click();
        endRun();
        Information(MsgBulkDone, this);
        // The till builds its buttons again with the new prices.
        m_shell.session().ShortcutPanelStale = true;
        break;
    case BulkPriceResult::Status::BelowZero:
        // The same list, on the card that refused the run.
        try {
            // reopenAt gives -1 when the refused card is not in the reloaded list, and then no row
            // is selected.
            const int row = m_model->reopenAt(result.refusedId);
            if (row >= 0)
                DBGridStok->selectRow(row);
        } catch (const std::exception& e) {
            m_shell.ReportError(QStringLiteral("tftfgbb1c_"), e);
        }
        endRun();
        Warning(result.message(chosen), this);
        break;
    case BulkPriceResult::Status::AboveLimit:
        // After a limit refusal the search is reset and every card is listed again.
        endRun();
        Warning(result.message(chosen), this);
        Button10Click();
        break;
    }
}

void TFormTopluFiyatGuncelle::endRun()
{
    DBGridStok->show();
    BitBtn1->setEnabled(true);
}

void TFormTopluFiyatGuncelle::showEvent(QShowEvent* event)
{
    // The saved layout is applied only on the first show. The changed flag is cleared after every
    // show, so applying it is not taken for a user change.
    if (!m_layoutLoaded) {
        LoadFormLayout(m_shell.session().ini(), this, QStringLiteral("TFGU"), m_layout.gridSection(), DBGridStok,
                       [this](const QString& text) { m_shell.ReportError(text); });
        m_layoutLoaded = true;
    }
    m_layout.changed = false;
    QDialog::showEvent(event);
}

void TFormTopluFiyatGuncelle::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A size the user gave, not the saved one applied before showing.
    if (m_layoutLoaded && isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        m_layout.changed = true;
}

void TFormTopluFiyatGuncelle::done(int result)
{
    // done is reached by accept and reject alike, so every close writes a changed layout once.
    if (m_layout.changed) {
        SaveFormLayout(m_shell.session().ini(), this, QStringLiteral("TFGU"), m_layout.gridSection(), DBGridStok,
                       [this](const QString& text) { m_shell.ReportError(text); });
        m_layout.changed = false;
    }
    QDialog::done(result);
}

void TFormTopluFiyatGuncelle::keyPressEvent(QKeyEvent* event)
{
    // Closed when Escape is released.
    if (TakeEscapeOnRelease(event, [this] { reject(); }))
        return;
    QDialog::keyPressEvent(event);
}

void TFormTopluFiyatGuncelle::keyReleaseEvent(QKeyEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { reject(); }))
        return;
    QDialog::keyReleaseEvent(event);
}

bool TFormTopluFiyatGuncelle::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in any filtered child closes the window. Focus leaving the value box checks its
    // bound, and that event is still passed on.
    if (TakeEscapeOnRelease(event, [this] { reject(); }))
        return true;
    if (watched == DBEdit1 && event->type() == QEvent::FocusOut)
        DBEdit1Exit();
    return QDialog::eventFilter(watched, event);
}

void OpenBulkPriceUpdate(Shell& shell, const ListTab& stockList)
{
    // Without listed stock rows, or without the user's right to add or change stock, nothing opens
    // and no message is shown. The window lives on the stack for the modal run, and any error from
    // the first load is reported with its code.
    if (!ListTab::hasRows(stockList) || !MayAddOrChange(shell.session().currentUser().Stok))
        return;
    try {
        TFormTopluFiyatGuncelle window(shell, shell.mainWidget());
        window.openList();
        ExecModal(window);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tb102c_"), e);
    }
}

} // namespace ferlo
