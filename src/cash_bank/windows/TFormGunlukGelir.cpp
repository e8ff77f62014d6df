/*
 * Daily income table dialog: for a date range it lists each sales line with its invoice, stock,
 * prices, discount and income, plus the total. A date change runs recompute, which asks
 * ComputeDailyIncome for lines and a total, loads the lines into DailyIncomeModel and shows the
 * total. The model's texts feed both the grid and the printed ListReport, so the screen and the
 * paper show the same strings. The grid layout is loaded from the ini on first show and saved on
 * close when it has changed. Ctrl+R and Ctrl+Space work both in the window and inside the grid
 * through the event filter.
 */
#include "cash_bank/windows/TFormGunlukGelir.h"

#include "reports/ListReportPrinter.h"
#include "session/Session.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// The order here indexes Captions, the row texts and the print widths and heads; ColumnCount sizes
// those arrays.
enum Column { ColFatura, ColStok, ColStokAdi, ColAlis, ColMiktar, ColSatis, ColIndirim, ColGelir, ColumnCount };

const char* const Captions[ColumnCount] = {"Fatura No", "Stok No",      "Stok Adı",  "Alış Fiyatı",
                                           "Miktar",    "Satış Fiyatı", "İndirim %", "Gelir Miktarı"};

const QColor AlternateRowColor(0xF0, 0xF0, 0xF0);

QString dateText(const QDate& date)
{
    // An invalid date, such as an empty date box, gives an empty text instead of a formatted one.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

// --- the lines -----------------------------------------------------------------

DailyIncomeModel::DailyIncomeModel(std::function<QString()> currency, QObject* parent)
    : QAbstractTableModel(parent), m_currency(std::move(currency))
{
}

// A full reset, so views drop the old rows and their current index in one step.
void DailyIncomeModel::setLines(std::vector<DailyIncomeLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int DailyIncomeModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int DailyIncomeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// One string per column in Column order. The currency is read at each call, so a changed currency
// setting shows at the next repaint; without a callback, amounts get no currency text. A line
// without a discount shows an empty cell.
QStringList DailyIncomeModel::texts(const DailyIncomeLine& l) const
{
    const QString currency = m_currency ? m_currency() : QString();
    return {QString::number(l.faturaNo),
            QString::number(l.stokNo),
            l.stokAdi,
            l.alisFiyati.toDisplay(currency),
            l.miktar.toDisplay(),
            l.satisFiyati.toDisplay(currency),
            l.indirim ? l.indirim->toDisplay() : QString(),
            l.karZarar.toDisplay(currency)};
}

QVariant DailyIncomeModel::data(const QModelIndex& index, int role) const
{
    // An index past the last line, for example after a reset, gets no data.
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return {};
    const DailyIncomeLine& line = m_lines[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return texts(line).value(index.column());
    case Qt::ForegroundRole:
        // Only the income cell turns red, and only when the income is below zero; a line of -5 is
        // red, while a line of 0 is not.
        if (index.column() == ColGelir && line.karZarar < Money())
            return QColor(Qt::red);
        return {};
    // Stok Adı is the only left-aligned column; the numbers align right.
    case Qt::TextAlignmentRole:
        if (index.column() == ColStokAdi)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DailyIncomeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions in range come from Captions; everything else is left to the
    // base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(Captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- the window ----------------------------------------------------------------

TFormGunlukGelir::TFormGunlukGelir(Shell& shell, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_layout(QStringLiteral("TFKZGrd"))
{
    setWindowTitle(QStringLiteral("Günlük Gelir Tablosu"));
    setMinimumSize(810, 400);
    auto report = [this](const QString& text) { m_shell.ReportError(text); };
    // Each panel reads its gradient settings from the session ini and reports any problem through
    // the shell.
    auto panel = [&] {
        auto* p = new GradientPanel(this);
        p->setSettings(&m_shell.session().ini(), report);
        return p;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = panel();
    auto* dates = new QHBoxLayout(Panel1);
    IlkTarih = new DateBox(QStringLiteral("İlk Tarih"), Panel1);
    SonTarih = new DateBox(QStringLiteral("Son Tarih"), Panel1);
    for (DateBox* box : {IlkTarih, SonTarih})
        box->setClearsOnClick(false);
    dates->addWidget(new QLabel(QStringLiteral("İlk Tarih"), Panel1));
    dates->addWidget(IlkTarih);
    dates->addSpacing(20);
    dates->addWidget(new QLabel(QStringLiteral("Son Tarih"), Panel1));
    dates->addWidget(SonTarih);
    dates->addStretch(1);
    layout->addWidget(Panel1);

    Panel2 = panel();
    auto* buttons = new QHBoxLayout(Panel2);
    BitBtnYazdir = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Yazdır"), Panel2);
    BitBtnYazdir->setToolTip(QStringLiteral("Yazdır   Ctrl + R"));
    // With auto-default off, pressing Enter in the dialog does not start printing.
    BitBtnYazdir->setAutoDefault(false);
    connect(BitBtnYazdir, &QPushButton::clicked, this, &TFormGunlukGelir::print);
    buttons->addWidget(BitBtnYazdir);
    buttons->addStretch(1);
    layout->addWidget(Panel2);

    Panel3 = panel();
    auto* gridLayout = new QVBoxLayout(Panel3);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The currency is fetched from the settings each time the model formats a row.
    m_model = new DailyIncomeModel([this] { return m_shell.session().settings().ParaBirimi; }, this);
    DBGrid1 = new ListGrid(Panel3);
    DBGrid1->setModel(m_model);
    DBGrid1->setLayoutState(&m_layout);
    // The 9 to 25 font range is what Ctrl and the mouse wheel can reach, as the reminder panel
    // says.
    DBGrid1->setFontSizeRange(9, 25);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setAlternatingRowColors(true);
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::AlternateBase, AlternateRowColor);
    DBGrid1->setPalette(p);
    // These widths are only the start; a saved layout loaded in showEvent can replace them.
    DBGrid1->setColumnWidth(ColStokAdi, 400);
    DBGrid1->setColumnWidth(ColIndirim, 60);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    gridLayout->addWidget(DBGrid1);
    layout->addWidget(Panel3, 1);

    Panel4 = panel();
    auto* totals = new QHBoxLayout(Panel4);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Toplam Gelir = "), Panel4));
    ToplamKZ = new QLineEdit(Panel4);
    ToplamKZ->setReadOnly(true);
    ToplamKZ->setAlignment(Qt::AlignRight);
    ToplamKZ->setMinimumWidth(180);
    totals->addWidget(ToplamKZ);
    layout->addWidget(Panel4);

    Panel5 = panel();
    auto* reminders = new QHBoxLayout(Panel5);
    reminders->addWidget(new QLabel(QStringLiteral("Yazı Büyüklüğü İçin   Ctrl + Fare Tekerlek"), Panel5));
    reminders->addStretch(1);
    layout->addWidget(Panel5);

    // The keys are the window's own (keyPressEvent): shown beside the items.
    PopupMenu1 = new QMenu(this);
    // The shortcut text after the tab only labels the item; the keys themselves are handled by
    // windowKey, not by the actions.
    MenuYazdir = PopupMenu1->addAction(QStringLiteral("Yazdır\tCtrl + R"), this, &TFormGunlukGelir::print);
    MenuFaturaBul =
        PopupMenu1->addAction(QStringLiteral("Seçili Kaydı Fatura da Bul"), this, &TFormGunlukGelir::findInvoice);
    MenuKolonlar = PopupMenu1->addAction(QStringLiteral("Kolonları Sıfırla"), this, &TFormGunlukGelir::resetColumns);
    PopupMenu1->addSeparator();
    MenuCikis = PopupMenu1->addAction(QStringLiteral("Çıkış\tEsc"), this, &QDialog::reject);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    // Each date change recomputes the whole table from the database.
    connect(IlkTarih, &DateBox::dateChanged, this, &TFormGunlukGelir::recompute);
    connect(SonTarih, &DateBox::dateChanged, this, &TFormGunlukGelir::recompute);
    // The window opens on the sales invoices of today and later.
    IlkTarih->setDate(m_shell.session().today());
}

// The grid is hidden while the lines are swapped. The dates queried are kept in m_first and
// m_last, so the printed footer shows the range actually computed.
void TFormGunlukGelir::recompute()
{
    DBGrid1->hide();
    m_first = IlkTarih->date();
    m_last = SonTarih->date();
    try {
        DailyIncome income = ComputeDailyIncome(*m_shell.session().db(), m_first, m_last);
        m_model->setLines(std::move(income.lines));
        m_total = income.total;
    } catch (const std::exception& e) {
        // A failed computation shows nothing rather than a part.
        m_model->setLines({});
        // Both the failure branch and the normal one end with showTotal and show, so the grid is
        // never left hidden.
        m_total = Money();
        showTotal();
        DBGrid1->show();
        m_shell.ReportError(QStringLiteral("1fkzh_"), e);
        return;
    }
    showTotal();
    DBGrid1->show();
}

void TFormGunlukGelir::showTotal()
{
    ToplamKZ->setText(m_total.toDisplay(m_shell.session().settings().ParaBirimi));
    // Red text for a negative total; any other total clears the style.
    ToplamKZ->setStyleSheet(m_total < Money() ? QStringLiteral("color: red;") : QString());
}

ListReport TFormGunlukGelir::buildReport() const
{
    ListReport r;
    r.title = QStringLiteral("Günlük Gelir Tablosu");
    r.heading = r.title;
    // Relative widths with Stok Adı the widest. The print heads shorten two captions ("İnd.%",
    // "Gelir") to fit.
    const double widths[ColumnCount] = {0.8, 0.8, 2.6, 1.3, 0.9, 1.3, 0.6, 1.3};
    const char* const heads[ColumnCount] = {"Fatura No", "Stok No", "Stok Adı", "Alış Fiyatı",
                                            "Miktar",    "Satış Fiyatı", "İnd.%", "Gelir"};
    for (int c = 0; c < ColumnCount; ++c)
        r.columns.push_back({QString::fromUtf8(heads[c]), widths[c],
                             c == ColStokAdi ? Qt::AlignLeft : Qt::AlignRight, false});
    for (const DailyIncomeLine& line : m_model->lines())
        r.rows.push_back(m_model->texts(line));
    r.footer.push_back({QStringLiteral("Toplam Gelir ="),
                        m_total.toDisplay(m_shell.session().settings().ParaBirimi), true});
    r.footer.push_back({QStringLiteral("Sorgulanan İlk Tarih : "), dateText(m_first)});
    // An empty "Son Tarih" had no upper bound: nothing is printed for it.
    r.footer.push_back({QStringLiteral("Sorgulanan Son Tarih : "), dateText(m_last)});
    return r;
}

void TFormGunlukGelir::print()
{
    // Printing an empty table, or printing by a user without the print right, does nothing at all.
    if (m_model->rowCount() == 0 || !MayPrint(m_shell.session().currentUser()))
        return;
    // The grid stays hidden and the button disabled while the preview runs. Both are restored
    // whether the preview succeeds or throws, since the catch does not return.
    DBGrid1->hide();
    BitBtnYazdir->setEnabled(false);
    try {
        previewListReport(buildReport(), this, [](QDialog& d) { return ExecModal(d); });
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1fkzy_"), e);
    }
    BitBtnYazdir->setEnabled(true);
    DBGrid1->show();
}

void TFormGunlukGelir::findInvoice()
{
    // With no current index the row is -1, which the check rejects.
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The invoice list must exist and be open; otherwise the request is dropped without a message.
    ListTab* invoices = DocumentList(m_shell, DocumentTable::Fatura);
    if (!invoices || !invoices->model()->isOpen())
        return;
    try {
        invoices->selectId(m_model->lines()[std::size_t(row)].faturaNo);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1fkzfb_"), e);
    }
}

void TFormGunlukGelir::resetColumns()
{
    QFont font = DBGrid1->font();
    font.setPointSize(9);
    DBGrid1->setFont(font);
    // Resets columns 0 to 5 (Fatura No through Satış Fiyatı) to 100 and the font to 9, then marks
    // the layout changed so done saves it.
    for (int c = 0; c < 6; ++c)
        DBGrid1->setColumnWidth(c, 100);
    m_layout.changed = true;
}

void TFormGunlukGelir::showEvent(QShowEvent* event)
{
    // The layout is loaded only at the first show. The flag is then cleared so that applying the
    // saved layout is not itself counted as a change to save.
    if (!m_layoutLoaded) {
        LoadFormLayout(m_shell.session().ini(), this, QStringLiteral("TFKZ"), m_layout.gridSection(), DBGrid1,
                       [this](const QString& text) { m_shell.ReportError(text); });
        m_layout.changed = false;
        m_layoutLoaded = true;
    }
    QDialog::showEvent(event);
}

void TFormGunlukGelir::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A size the person gave, not the saved one applied before showing.
    if (m_layoutLoaded && isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        m_layout.changed = true;
}

bool TFormGunlukGelir::windowKey(const QKeyEvent& key)
{
    // Only Control with no other modifier counts, so Ctrl+Shift+R is not handled here.
    if (key.modifiers() != Qt::ControlModifier)
        return false;
    if (key.key() == Qt::Key_Space) {
        // Ctrl+Space shows the number of rows in an information box.
        Information(QString::number(m_model->rowCount()), this);
        return true;
    }
    if (key.key() == Qt::Key_R) {
        print();
        return true;
    }
    return false;
}

void TFormGunlukGelir::keyPressEvent(QKeyEvent* event)
{
    // Keys windowKey does not take, Esc among them, go to QDialog.
    if (!windowKey(*event))
        QDialog::keyPressEvent(event);
}

bool TFormGunlukGelir::eventFilter(QObject* watched, QEvent* event)
{
    // The grid would take Ctrl+Space and Ctrl+R for itself.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && windowKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFormGunlukGelir::done(int result)
{
    // done runs for accept and reject alike, so Esc and Çıkış also save a changed layout before
    // closing.
    if (m_layout.changed) {
        SaveFormLayout(m_shell.session().ini(), this, QStringLiteral("TFKZ"), m_layout.gridSection(), DBGrid1,
                       [this](const QString& text) { m_shell.ReportError(text); });
        m_layout.changed = false;
    }
    QDialog::done(result);
}

} // namespace ferlo
