/*
 * Builds the select statements behind the four document lists' filter bars and holds the captions
 * their boxes show. Each statement is assembled piece by piece into a BoundSql: first the kind and
 * status clauses, then the search on a column chosen from a fixed caption table, then the optional
 * dates. Every typed value is added as a named parameter. A field caption missing from the tables
 * yields a statement that matches no row. InvoiceCodesRepeat runs a separate check on the invoice
 * codes.
 */
#include "stock_docs/DocumentListFilters.h"

#include "store/Database.h"

#include <stdexcept>
#include <utility>

namespace ferlo {

namespace {

// The captions with a meaning of their own: All adds no clause, and in the invoice list Waiting
// selects invoices with an empty Durum.
const QString All = QStringLiteral("Tümü");
const QString Waiting = QStringLiteral("Beklemede");

// Search field captions and their columns.
const std::pair<const char*, const char*> kInvoiceColumns[] = {
    {"Fatura No", "ID"},  {"Fatura Kod", "Kod"}, {"Cari Ünvan", "Unvan"},
    {"Cari No", "CariID"}, {"Açıklama", "Aciklama"}, {"Tutar", "Tutar"}};
// Dispatch notes, orders and quotations share this table; the order and quotation field box shows
// only its last four captions.
const std::pair<const char*, const char*> kDocumentColumns[] = {
    {"İrsaliye No", "ID"}, {"İrsaliye Kod", "Kod"}, {"Cari Ünvan", "Unvan"},
    {"Cari No", "CariID"}, {"Açıklama", "Aciklama"}, {"Tutar", "Tutar"}};

// Exact caption match; null tells the caller to return nothing().
template <size_t N>
const char* columnOf(const std::pair<const char*, const char*> (&columns)[N], const QString& caption)
{
    for (const auto& [name, column] : columns)
        if (caption == QString::fromUtf8(name))
            return column;
    return nullptr;
}

QStringList captions(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

// The only table names FilterDocumentList accepts; the table is the one text pasted into the
// statement's FROM, so anything else raises.
const char* const kTables[] = {"Irsaliye", "Siparis", "Teklif"};

void addKind(BoundSql& bound, const QString& kind)
{
    // Ends with "and " because the search clause is always appended right after it, so no clause
    // is left dangling.
    if (kind == All)
        return;
    bound.sql += QStringLiteral("Tur=:Tur and ");
    bound.params.push_back({":Tur", kind});
}

void addSearch(BoundSql& bound, const char* column, const QString& text)
{
    // A prefix match: "Ak" becomes "Ak%". An empty text gives "%", which matches every non-null
    // value.
    bound.sql += QString::fromLatin1(column) + QStringLiteral(" Like :Ara");
    bound.params.push_back({":Ara", text + QLatin1Char('%')});
}

void addDates(BoundSql& bound, const QDate& first, const QDate& last)
{
    // Each bound is independent, so one valid date alone limits just one side. Both clauses begin
    // with " and " because the search clause always comes before them.
    if (first.isValid()) {
        bound.sql += QStringLiteral(" and Tarih>=:IlkTarih");
        bound.params.push_back({":IlkTarih", first});
    }
    if (last.isValid()) {
        bound.sql += QStringLiteral(" and Tarih<=:SonTarih");
        bound.params.push_back({":SonTarih", last});
    }
}

BoundSql nothing(const QString& table)
{
    // The condition 0 is false for every row, so the list shows empty with the table's columns.
    return BoundSql{QStringLiteral("select * from ") + table + QStringLiteral(" where 0"), {}};
}

} // namespace

namespace DocumentListFilter {

const QStringList& invoiceKinds()
{
    static const QStringList k = captions(
        {"Tümü", "Mal Alış", "Toptan Satış", "Perakende Satış", "Müstahsil Makbuzu", "Alınan Hizmet",
         "Verilen Hizmet", "Tevkifatlı Alış", "Tevkifatlı Satış", "Alınan Proforma", "Verilen Proforma",
         "Mal Alış İade", "Toptan Satış İade", "Perakende Satış İade", "Müstahsil İade Makbuzu",
         "Tevkifatlı Alış İade", "Tevkifatlı Satış İade"});
    return k;
}

const QStringList& dispatchNoteKinds()
{
    static const QStringList k =
        captions({"Tümü", "Mal Alış", "Toptan Satış", "Perakende Satış", "Müstahsil", "Mal Alış İade",
                  "Toptan Satış İade", "Perakende Satış İade", "Müstahsil İade"});
    return k;
}

const QStringList& orderKinds()
{
    static const QStringList k = captions({"Tümü", "Alınan Siparişler", "Verilen Siparişler"});
    return k;
}

const QStringList& quotationKinds()
{
    static const QStringList k = captions({"Tümü", "Alınan Teklifler", "Verilen Teklifler"});
    return k;
}

const QStringList& invoiceStatuses()
{
    static const QStringList s = captions(
        {"Tümü", "Beklemede", "Çek", "K.Kartı", "Nakit", "Senet", "Taksit", "Veresiye", "Nakit-K.Kartı"});
    return s;
}

const QStringList& dispatchNoteStatuses()
{
    static const QStringList s = captions({"Tümü", "Bekliyor", "Faturalı"});
    return s;
}

const QStringList& orderStatuses()
{
    static const QStringList s = captions({"Tümü", "Bekliyor", "Faturalı", "Sevk"});
    return s;
}

const QStringList& quotationStatuses()
{
    static const QStringList s = captions({"Tümü", "Bekliyor", "Faturalı", "Sevk", "Siparişte"});
    return s;
}

const QStringList& invoiceFields()
{
    static const QStringList f = captions({"Fatura No", "Fatura Kod", "Cari Ünvan", "Cari No", "Açıklama", "Tutar"});
    return f;
}

const QStringList& dispatchNoteFields()
{
    static const QStringList f =
        captions({"İrsaliye No", "İrsaliye Kod", "Cari Ünvan", "Cari No", "Açıklama", "Tutar"});
    return f;
}

const QStringList& orderFields()
{
    static const QStringList f = captions({"Cari Ünvan", "Cari No", "Açıklama", "Tutar"});
    return f;
}

} // namespace DocumentListFilter

BoundSql FilterInvoiceList(const QString& kind, const QString& status, const QString& field, const QString& text,
                           const QDate& first, const QDate& last, const QDate& due)
{
    const QString table = QStringLiteral("Fatura");
    const char* column = columnOf(kInvoiceColumns, field);
    if (!column)
        return nothing(table);
    BoundSql bound{QStringLiteral("select * from Fatura where "), {}};
    addKind(bound, kind);
    // Beklemede has no stored status of its own: it is the empty Durum, written into the text
    // because it needs no parameter.
    if (status == Waiting) {
        bound.sql += QStringLiteral("Durum='' and ");
    } else if (status != All) {
        bound.sql += QStringLiteral("Durum=:Durum and ");
        bound.params.push_back({":Durum", status});
    }
    // For kind "Mal Alış", status "Beklemede", field "Cari Ünvan" and text " Ak " this gives
    // "select * from Fatura where Tur=:Tur and Durum='' and Unvan Like :Ara" with :Ara bound to
    // "Ak%", before the due and date clauses.
    addSearch(bound, column, text.trimmed());
    if (due.isValid()) {
        bound.sql += QStringLiteral(" and Vade<=:Vade");
        bound.params.push_back({":Vade", due});
    }
    addDates(bound, first, last);
    return bound;
}

BoundSql FilterDocumentList(const QString& table, const QString& kind, const QString& status, const QString& field,
                            const QString& text, const QDate& first, const QDate& last)
{
    const char* name = nullptr;
    for (const char* t : kTables)
        if (table == QLatin1String(t))
            name = t;
    if (!name)
        throw std::invalid_argument("FilterDocumentList: not a document list table");
    const char* column = columnOf(kDocumentColumns, field);
    if (!column)
        return nothing(table);
    BoundSql bound{QStringLiteral("select * from ") + QLatin1String(name) + QStringLiteral(" where "), {}};
    addKind(bound, kind);
    addSearch(bound, column, text);
    // Unlike the invoice list, the status here follows the search and takes its own leading " and
    // ". Every status other than Tümü, Bekliyor included, is matched literally.
    if (status != All) {
        bound.sql += QStringLiteral(" and Durum=:Durum");
        bound.params.push_back({":Durum", status});
    }
    addDates(bound, first, last);
    return bound;
}

bool InvoiceCodesRepeat(Database& db)
{
    Query q = db.query(BoundSql{
        QStringLiteral("Select Kod, Count(Kod) From Fatura Group By Kod Having Count(Kod) > 1"), {}});
    // Any group with more than one row means a repeated Kod, so finding one row is enough.
    return q.next();
}

} // namespace ferlo
