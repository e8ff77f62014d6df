/*
 * Keeps the fixed description of the 35 document kinds and the names of the four header tables
 * with their line tables, and answers lookups on both. Every kind lookup goes through
 * documentKind, which turns a kind number into a row of kKinds or null. The name, direction and
 * state helpers therefore share one range check, falling back to the caller's value or raising
 * outside it. The table helpers index kTables by the DocumentTable value, so that array's order
 * decides which names a table gets. NewDocumentState copies a kind's row into a fresh state for a
 * new document.
 */
#include "stock_docs/DocumentKinds.h"

#include <iterator>
#include <stdexcept>

namespace ferlo {

namespace {

using T = DocumentTable;
using W = DocumentWindowKind;

// Submenu captions shared by several rows of kKinds; an empty submenu puts the kind's item on the
// add menu itself.
constexpr const char* kOtherInvoices = "&Diğer Fatura İşlemleri";
constexpr const char* kReturnInvoices = "&İade Fatura İşlemleri";
constexpr const char* kReturnNotes = "&İade İrsaliye İşlemleri";
constexpr const char* kOtherStock = "Diğer Stok İşlemleri";

// The 35 kinds, in kind order: kKinds[k - 1] is kind k.
const DocumentKindInfo kKinds[] = {
    {1, "Mal Alış", "Giren", T::Fatura, "AnaData", W::Document, "", "&Mal Alış Faturası", 'M'},
    {2, "Toptan Satış", "Cikan", T::Fatura, "AnaData", W::Document, "", "&Toptan Satış Faturası", 'T'},
    {3, "Perakende Satış", "Cikan", T::Fatura, "AnaData", W::Document, "", "&Perakende Satış Faturası", 'P'},
    {4, "Alınan Hizmet", "Giren", T::Fatura, "AnaData", W::Document, "", "&Alınan Hizmet Faturası", 'A'},
    {5, "Verilen Hizmet", "Cikan", T::Fatura, "AnaData", W::Document, "", "&Verilen Hizmet Faturası", 'V'},
    {6, "Müstahsil Makbuzu", "Giren", T::Fatura, "Mustahsil", W::Producer, "", "&Müstahsil Makbuzu", 'U'},
    {7, "Tevkifatlı Alış", "Giren", T::Fatura, "AnaData", W::Document, kOtherInvoices, "&Tevkifatlı Alış Faturası", 0},
    {8, "Tevkifatlı Satış", "Cikan", T::Fatura, "AnaData", W::Document, kOtherInvoices, "T&evkifatlı Satış Faturası", 0},
    {9, "Alınan Proforma", "Giren", T::Fatura, "AnaData", W::Document, kOtherInvoices, "&Alınan Proforma Faturası", 0},
    {10, "Verilen Proforma", "Cikan", T::Fatura, "AnaData", W::Document, kOtherInvoices, "&Verilen Proforma Faturası", 0},
    {11, "Mal Alış İade", "Cikan", T::Fatura, "AnaData", W::Document, kReturnInvoices, "&Mal Alış İade Faturası", 0},
    {12, "Toptan Satış İade", "Giren", T::Fatura, "AnaData", W::Document, kReturnInvoices,
     "&Toptan Satış İade Faturası", 0},
    {13, "Perakende Satış İade", "Giren", T::Fatura, "AnaData", W::Document, kReturnInvoices,
     "&Perakende Satış İade Faturası", 0},
    {14, "Müstahsil İade Makbuzu", "Cikan", T::Fatura, "Mustahsil", W::Producer, kReturnInvoices,
     "&Müstahsil İade Makbuzu", 0},
    {15, "Tevkifatlı Alış İade", "Cikan", T::Fatura, "AnaData", W::Document, kReturnInvoices,
     "&Tevkifatlı Alış İade Faturası", 0},
    {16, "Tevkifatlı Satış İade", "Giren", T::Fatura, "AnaData", W::Document, kReturnInvoices,
     "T&evkifatlı Satış İade Faturası", 0},
    {17, "Mal Alış", "Giren", T::Irsaliye, "AnaData", W::Document, "", "&Mal Alış İrsaliyesi", 'M'},
    {18, "Toptan Satış", "Cikan", T::Irsaliye, "AnaData", W::Document, "", "&Toptan Satış İrsaliyesi", 'T'},
    {19, "Perakende Satış", "Cikan", T::Irsaliye, "AnaData", W::Document, "", "&Perakende Satış İrsaliyesi", 'P'},
    {20, "Müstahsil", "Giren", T::Irsaliye, "Mustahsil", W::Producer, "", "M&üstahsil İrsaliyesi", 'U'},
    {21, "Mal Alış İade", "Cikan", T::Irsaliye, "AnaData", W::Document, kReturnNotes, "&Mal Alım İade İrsaliyesi", 0},
    {22, "Toptan Satış İade", "Giren", T::Irsaliye, "AnaData", W::Document, kReturnNotes,
     "&Toptan Satış İade İrsaliyesi", 0},
    {23, "Perakende Satış İade", "Giren", T::Irsaliye, "AnaData", W::Document, kReturnNotes,
     "&Perakende Satış İade İrsaliyesi", 0},
    {24, "Müstahsil İade", "Cikan", T::Irsaliye, "Mustahsil", W::Producer, kReturnNotes,
     "M&üstahsil İade İrsaliyesi", 0},
    {25, "Stok Sayım Fişi", "?", T::Irsaliye, "StokSayimFisi", W::Count, kOtherStock, "&Stok Sayım Fişi", 0},
    {26, "Fire Fişi", "Cikan", T::Irsaliye, "AnaData", W::Document, kOtherStock, "&Fire Fişi ( Çıkış )", 0},
    {27, "Sarf Fişi", "Cikan", T::Irsaliye, "AnaData", W::Document, kOtherStock, "S&arf Fişi ( Çıkış )", 0},
    {28, "Üretim Giriş Fişi", "Giren", T::Irsaliye, "AnaData", W::Document, kOtherStock, "&Üretim Giriş Fişi", 0},
    {29, "Üretim Çıkış Fişi", "Cikan", T::Irsaliye, "AnaData", W::Document, kOtherStock, "Ü&retim Çıkış Fişi", 0},
    {30, "Sayım Fazlası", "Giren", T::Irsaliye, "AnaData", W::Document, kOtherStock, "Sa&yım Fazlası (Giriş)", 0},
    {31, "Sayim Eksiği", "Cikan", T::Irsaliye, "AnaData", W::Document, kOtherStock, "Say&im Eksiği (Çıkış)", 0},
    {32, "Alınan Siparişler", "", T::Siparis, "AnaDataSi", W::Document, "", "&Alınan Siparişler", 'A'},
    {33, "Verilen Siparişler", "", T::Siparis, "AnaDataSi", W::Document, "", "&Verilen Siparişler", 'V'},
    {34, "Alınan Teklifler", "", T::Teklif, "AnaDataTe", W::Document, "", "&Alınan Teklifler", 'A'},
    {35, "Verilen Teklifler", "", T::Teklif, "AnaDataTe", W::Document, "", "&Verilen Teklifler", 'V'},
};
// Guards the count that documentKind's upper bound and the 1-based indexing rely on: a row added
// or dropped breaks the build instead of shifting every later kind.
static_assert(std::size(kKinds) == 35);

// One header table and the line table its own window uses; AnaData serves both invoices and
// dispatch notes.
struct TableNames {
    DocumentTable table;
    const char* header;
    const char* lines;
};
// Listed in the order of DocumentTable's values, because namesOf indexes this array by the enum
// value: Fatura at 0 through Teklif at 3.
const TableNames kTables[] = {
    {T::Fatura, "Fatura", "AnaData"},
    {T::Irsaliye, "Irsaliye", "AnaData"},
    {T::Siparis, "Siparis", "AnaDataSi"},
    {T::Teklif, "Teklif", "AnaDataTe"},
};

const TableNames& namesOf(DocumentTable table)
{
    return kTables[static_cast<int>(table)];
}

} // namespace

QString documentTableName(DocumentTable table)
{
    return QString::fromUtf8(namesOf(table).header);
}

// Compares against the header names exactly, so text differing in case or blanks gives nothing:
// "Siparis" gives DocumentTable::Siparis, "siparis" gives nothing.
std::optional<DocumentTable> documentTableOf(const QString& name)
{
    for (const TableNames& t : kTables)
        if (name == QLatin1String(t.header))
            return t.table;
    return std::nullopt;
}

QString documentLineTable(DocumentTable table)
{
    return QString::fromUtf8(namesOf(table).lines);
}

const DocumentKindInfo* documentKind(int kind)
{
    // Kinds are 1-based while the array is 0-based: documentKind(17) returns kKinds[16], the
    // dispatch-note Mal Alış, and 0 or 36 return null.
    if (kind < 1 || kind > int(std::size(kKinds)))
        return nullptr;
    return &kKinds[kind - 1];
}

QString DocumentKindName(int kind, const QString& initial)
{
    const DocumentKindInfo* info = documentKind(kind);
    return info ? QString::fromUtf8(info->name) : initial;
}

QString DocumentKindDirection(int kind, const QString& initial)
{
    const DocumentKindInfo* info = documentKind(kind);
    return info ? QString::fromUtf8(info->direction) : initial;
}

bool isProformaKind(int kind)
{
    // Checks the numbers directly rather than the table, so it stays right only while kinds 9 and
    // 10 keep their place in kKinds.
    return kind == 9 || kind == 10;
}

bool isStockVoucherKind(int kind)
{
    // Fire, sarf, the two production vouchers, count surplus and count shortage; kind 25, the
    // count voucher itself, falls just outside the range.
    return kind >= 26 && kind <= 31;
}

DocumentState NewDocumentState(int kind, qint64 nextCode)
{
    const DocumentKindInfo* info = documentKind(kind);
    // Checked before anything is built, so no state with a kind outside 1..35 ever leaves this
    // function.
    if (!info)
        throw std::invalid_argument("NewDocumentState: no such document kind");
    DocumentState state;
    state.kind = kind;
    state.kindName = QString::fromUtf8(info->name);
    state.table = info->table;
    state.direction = QString::fromUtf8(info->direction);
    // A fresh state is always New, so code() gives nextCode, and the edited fields stay at their
    // zero defaults. For example NewDocumentState(25, 100) gives kind name Stok Sayım Fişi,
    // direction "?", table Irsaliye and code() 100.
    state.mode = DocumentWindowMode::New;
    state.nextCode = nextCode;
    return state;
}

} // namespace ferlo
