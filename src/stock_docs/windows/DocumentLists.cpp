#include "stock_docs/windows/DocumentLists.h"

#include "session/Session.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"

namespace ferlo {

namespace {

struct DocumentList {
    Shell::MainTab tab;
    const char* name;       // the list's context
    const char* section;    // settings.ini grid section
    SqlCatalogue::Object catalogue;
    const char* noun;       // "Fatura", "İrsaliye", ...
    const char* heading;    // report heading
    bool dueDate;           // the invoice list shows the due date
};

ListSpec documentList(Shell& shell, const DocumentList& d)
{
    const QString noun = QString::fromUtf8(d.noun);
    ListSpec definition;
    definition.name = QString::fromLatin1(d.name);
    definition.gridSection = QString::fromLatin1(d.section);
    definition.columns = {
        {"ID", noun + QStringLiteral(" NO"), ColumnFormat::Integer},
        {"Kod", noun + QStringLiteral(" Kod"), ColumnFormat::Integer},
        {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
        {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
        {"Tur", noun + QStringLiteral(" Türü"), ColumnFormat::Text},
        {"Unvan", QStringLiteral("Cari Ünvan"), ColumnFormat::Text, 250},
        {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text},
        {"Tutar", QStringLiteral("Tutar"), ColumnFormat::Money},
        {"Durum", QStringLiteral("Durum"), ColumnFormat::Text},
    };
    if (d.dueDate)
        definition.columns.push_back({"Vade", QStringLiteral("Vade Tarihi"), ColumnFormat::Date});
    // The base statement is the catalogue's text for the list.
    const SqlCatalogue::Object object = d.catalogue;
    definition.base = [&shell, object] {
        return BoundSql{shell.session().catalogue().lookup(object, QStringLiteral("1")).value_or(QString()), {}};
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
    return definition;
}

} // namespace

void InstallDocumentLists(Shell& shell)
{
    const DocumentList lists[] = {
        {Shell::TabFatura, "Fatura", "FTRGrd", SqlCatalogue::Invoices, "Fatura", "FATURA", true},
        {Shell::TabIrsaliye, "Irsaliye", "IRGrd", SqlCatalogue::DispatchNotes, "İrsaliye", "İRSALİYE", false},
        {Shell::TabSiparis, "Siparis", "SIGrd", SqlCatalogue::Orders, "Sipariş", "SİPARİŞ", false},
        {Shell::TabTeklif, "Teklif", "TEGrd", SqlCatalogue::Quotations, "Teklif", "TEKLİF", false},
    };
    for (const DocumentList& d : lists)
        shell.addList(d.tab, documentList(shell, d));
}

} // namespace ferlo
