/*
 * Installs the invoice, dispatch note, order and quotation list tabs in the shell from one table
 * of DocumentList rows. documentList turns each row into a ListSpec whose callbacks the list tab
 * calls later. base gives the catalogue statement on a reload, filter builds the filtered
 * statement from the filter bar, setup adds the bar's extra widgets and style colours cells. The
 * invoice list also gets a due date box, made in setup. base, filter and setup share that box
 * through one shared pointer, so callbacks built before the box exists can still read and clear
 * it.
 */
#include "stock_docs/windows/DocumentLists.h"

#include "session/Session.h"
#include "stock_docs/DocumentListFilters.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QBoxLayout>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>
#include <utility>

namespace ferlo {

namespace {

// The caption of the default search field and of the one field searched in capitals.
const QString Title = QStringLiteral("Cari Ünvan");

struct DocumentList {
    Shell::MainTab tab;
    const char* name;       // the list's context
    const char* section;    // settings.ini grid section
    SqlCatalogue::Object catalogue;
    const char* noun;       // "Fatura", "İrsaliye", ...
    const char* heading;    // report heading
    bool invoices;          // the invoice list: due date, its own filter
    const QStringList& kinds;
    const QStringList& statuses;
    const QStringList& fields;
    const char* showAllHint;
};

// Filter bar boxes, in order.
enum { ComboKind, ComboStatus, ComboField };

// The status column of every list.
constexpr int ColDurum = 8;

// The colour of a paid invoice's status cell by how it was paid; a cheque
// or bill shows its colour only while the invoice has no due date.
QVariant paymentColour(const QString& status, bool hasDue)
{
    // These statuses are coloured whether or not there is a due date.
    static const std::pair<const char*, int> colours[] = {
        {"Nakit", 0xC1FFE0},  {"K.Kartı", 0xFFB7DB}, {"Havale/Eft", 0x5EAEFF},
        {"Taksit", 0xBFDFFE}, {"Nakit-K.Kartı", 0xC0C0C0}};
    // Çek and Senet are tested first and only without a due date. With a due date they fall
    // through to the table, match nothing and get no payment colour.
    if (!hasDue && status == QStringLiteral("Çek"))
        return fromWindowsColor(0xFFFF4A);
    if (!hasDue && status == QStringLiteral("Senet"))
        return fromWindowsColor(0xD5D5FF);
    for (const auto& [name, colour] : colours)
        if (status == QString::fromUtf8(name))
            return fromWindowsColor(colour);
    // An invalid QVariant tells the caller that no payment colour applies.
    return QVariant();
}

// Invoices: a row with a due date is pink once the date has come, lime
// before; the status cell has the colour of the payment over it.
std::function<QVariant(const ListModel&, int, int, int)> invoiceColours(Shell& shell)
{
    // The shell is captured by reference, so it must outlive the list that calls this style.
    return [&shell](const ListModel& model, int row, int column, int role) -> QVariant {
        if (role != Qt::BackgroundRole)
            return QVariant();
        const QVariant due = model.value(row, "Vade");
        const bool hasDue = !due.isNull();
        // On the status cell a payment colour wins over the due colouring; without one, the cell
        // takes its row's colour.
        if (column == ColDurum) {
            const QVariant paid = paymentColour(model.value(row, "Durum").toString(), hasDue);
            if (paid.isValid())
                return paid;
        }
        if (!hasDue)
            return QVariant();
        // The due date's midnight against now: due today is overdue.
        return fromWindowsColor(due.toDate() <= shell.session().today() ? 0xC184FF : 0x00FF00);
    };
}

// Dispatch notes and orders: a waiting document's status in red.
QVariant waitingInRed(const ListModel& model, int row, int column, int role)
{
    // Only the foreground of the status cell changes; every other role and cell keeps its default.
    if (role == Qt::ForegroundRole && column == ColDurum &&
        model.value(row, "Durum").toString() == QStringLiteral("Bekliyor"))
        return fromWindowsColor(0x0000FF);
    return QVariant();
}

ListSpec documentList(Shell& shell, const DocumentList& d)
{
    const QString noun = QString::fromUtf8(d.noun);
    ListSpec definition;
    definition.name = QString::fromLatin1(d.name);
    definition.gridSection = QString::fromLatin1(d.section);
    // Durum is the ninth column, index 8, which is what ColDurum names. A column inserted before
    // it would move the colouring to the wrong cell.
    definition.columns = {
        {"ID", noun + QStringLiteral(" NO"), ColumnFormat::Integer},
        {"Kod", noun + QStringLiteral(" Kod"), ColumnFormat::Integer},
        {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
        {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
        {"Tur", noun + QStringLiteral(" Türü"), ColumnFormat::Text, 150},
        {"Unvan", QStringLiteral("Cari Ünvan"), ColumnFormat::Text, 250},
        {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 250},
        {"Tutar", QStringLiteral("Tutar"), ColumnFormat::Money},
        {"Durum", QStringLiteral("Durum"), ColumnFormat::Text},
    };
    if (d.invoices)
        definition.columns.push_back({"Vade", QStringLiteral("Vade Tarihi"), ColumnFormat::Date});
    // The invoice list's third date box, made in setup.
    auto due = std::make_shared<QPointer<DateBox>>();
    // The base statement is the catalogue's text for the list; the due
    // date goes back to empty with the other boxes.
    const SqlCatalogue::Object object = d.catalogue;
    // Invoices: the first reload of the run checks that no two share a code.
    auto codesChecked = std::make_shared<bool>(!d.invoices);
    definition.base = [&shell, object, due, codesChecked] {
        // The QPointer is null before setup has made the box and after the box is destroyed, so
        // only a live box is cleared.
        if (*due) {
            // Blocked so the cleared box does not emit dateChanged, which setup connects to a
            // filter rerun, in the middle of a reload.
            const QSignalBlocker quiet(due->data());
            (*due)->clear();
        }
        if (!*codesChecked) {
            *codesChecked = true;
            if (InvoiceCodesRepeat(*shell.session().db()))
                shell.ReportError(QStringLiteral("1faaykay2advar!!!"));
        }
        // A missing catalogue text gives an empty statement.
        return BoundSql{shell.session().catalogue().lookup(object, QStringLiteral("1")).value_or(QString()), {}};
    };
    // The order of these three must match ComboKind, ComboStatus and ComboField, which the filters
    // use as indexes into f.combos.
    definition.combos = {{d.kinds, 0, QString()},
                         {d.statuses, 0, d.invoices ? QStringLiteral("Durum") : QString()},
                         {d.fields, int(d.fields.indexOf(Title)), QString()}};
    definition.dates = true;
    definition.popupOpens = ListTab::hasRows;
    definition.firstLastRows = true;
    definition.showAllOnSearchHint = QString::fromUtf8(d.showAllHint);
    if (d.invoices) {
        // The due date is read each time the filter runs; it is an invalid date while the box is
        // absent.
        definition.filter = [due](const ListFilter& f) -> std::optional<BoundSql> {
            return FilterInvoiceList(f.combos.value(ComboKind), f.combos.value(ComboStatus),
                                     f.combos.value(ComboField), f.text, f.first, f.last,
                                     *due ? (*due)->date() : QDate());
        };
    } else {
        const QString table = QString::fromLatin1(d.name);
        definition.filter = [table](const ListFilter& f) -> std::optional<BoundSql> {
            return FilterDocumentList(table, f.combos.value(ComboKind), f.combos.value(ComboStatus),
                                      f.combos.value(ComboField), f.typed, f.first, f.last);
        };
    }
    const bool invoices = d.invoices;
    // Runs once the tab's widgets exist, so it can reach the search box, the combo boxes and the
    // filter bar layout.
    definition.setup = [invoices, due](ListTab& list) {
        list.totalsAction->setText(QStringLiteral("Toplam Tutar"));
        list.searchBox->setMaxLength(100);
        QComboBox* field = list.comboBoxes[ComboField];
        // Titles are searched in capitals.
        GuardSearchKeys(list.searchBox, [field] { return field->currentText() == Title; });
        if (!invoices)
            return;
        // A new search field starts with an empty text.
        QObject::connect(field, &QComboBox::currentIndexChanged, &list, [&list] {
            // An already empty box needs no rerun.
            if (list.searchBox->text().isEmpty())
                return;
            {
                // Blocked so the clear itself emits nothing; runFilter below then runs once with
                // the new field.
                const QSignalBlocker quiet(list.searchBox);
                list.searchBox->clear();
            }
            list.runFilter();
        });
        auto* box = new DateBox(QStringLiteral("Vade Tarihi"), list.filterBar);
        box->setObjectName(QStringLiteral("dueDate"));
        auto* bar = static_cast<QBoxLayout*>(list.filterBar->layout());
        // The due box is placed right after the last date box in the bar.
        bar->insertWidget(bar->indexOf(list.lastDate) + 1, box);
        // A changed due date reruns the filter at once.
        QObject::connect(box, &DateBox::dateChanged, &list, [&list] { list.runFilter(); });
        *due = box;
    };
    ListReportSpec report;
    report.title = QString::fromUtf8(d.heading);
    report.heading = QString::fromUtf8(d.heading);
    report.columns = {
        {noun + QStringLiteral(" No"), "ID", ColumnFormat::Integer, 0.7},
        {QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
        {noun + QStringLiteral(" Türü"), "Tur", ColumnFormat::Text, 1.5},
        {QStringLiteral("Cari Ünvan"), "Unvan", ColumnFormat::Text, 2.5},
        {QStringLiteral("Tutar"), "Tutar", ColumnFormat::Money, 1.2},
        {QStringLiteral("Durum"), "Durum", ColumnFormat::Text, 0.9},
    };
    report.sums = {{QStringLiteral("Toplam Tutar ="), "Tutar"}};
    definition.report = report;
    // The report sum and the tab's totals both add up the Tutar column under the same caption.
    definition.totals = {{QStringLiteral("Toplam Tutar ="), "Tutar"}};
    // Quotations get no style, and dispatch notes and orders show a waiting status in red.
    if (d.invoices)
        definition.style = invoiceColours(shell);
    else if (d.catalogue != SqlCatalogue::Quotations)
        definition.style = waitingInRed;
    return definition;
}

} // namespace

void InstallDocumentLists(Shell& shell)
{
    using namespace DocumentListFilter;
    // Quotations reuse the order search fields.
    const DocumentList lists[] = {
        {Shell::TabFatura, "Fatura", "FTRGrd", SqlCatalogue::Invoices, "Fatura", "FATURA", true, invoiceKinds(),
         invoiceStatuses(), invoiceFields(), "Bütün Fatuta Kayıtlarını Göster"},
        {Shell::TabIrsaliye, "Irsaliye", "IRGrd", SqlCatalogue::DispatchNotes, "İrsaliye", "İRSALİYE", false,
         dispatchNoteKinds(), dispatchNoteStatuses(), dispatchNoteFields(), "Bütün İrsaliye Kayıtlarını Görüntüle"},
        {Shell::TabSiparis, "Siparis", "SIGrd", SqlCatalogue::Orders, "Sipariş", "SİPARİŞ", false, orderKinds(),
         orderStatuses(), orderFields(), "Bütün Sipariş Kayıtlarını Görüntüle"},
        {Shell::TabTeklif, "Teklif", "TEGrd", SqlCatalogue::Quotations, "Teklif", "TEKLİF", false, quotationKinds(),
         quotationStatuses(), orderFields(), "Bütün Teklif Kayıtlarını Görüntüle"},
    };
    for (const DocumentList& d : lists) {
        ListTab* list = shell.addList(d.tab, documentList(shell, d));
        // Each tab also gets a "Tümü" action carrying its show-all hint.
        list->addShowAllAction(QStringLiteral("Tümü"), QString::fromUtf8(d.showAllHint));
    }
}

} // namespace ferlo
