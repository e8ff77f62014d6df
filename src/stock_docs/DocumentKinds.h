#pragma once

#include <QString>
#include <optional>

namespace ferlo {

// The four header tables of the commercial documents.
enum class DocumentTable { Fatura, Irsaliye, Siparis, Teklif };

// "Fatura", "Irsaliye", "Siparis", "Teklif".
QString documentTableName(DocumentTable table);
// The table of that name (exactly as above); nothing for any other text.
std::optional<DocumentTable> documentTableOf(const QString& name);
// The line table of the documents kept in `table`'s own window: "AnaData"
// for invoices and dispatch notes, "AnaDataSi" for orders, "AnaDataTe" for
// quotations.
QString documentLineTable(DocumentTable table);

// The window a kind is entered in.
enum class DocumentWindowKind { Document, Producer, Count };

// One of the 35 document kinds (TDocumentKind, stored as FistID).
struct DocumentKindInfo {
    int kind;
    const char* name;      // Tur, as stored ("Sayim Eksiği" for 31)
    const char* direction; // TStockDirection: "Giren", "Cikan", "?" (25) or "" (32..35)
    DocumentTable table;
    const char* lineTable; // AnaData, Mustahsil, StokSayimFisi, AnaDataSi or AnaDataTe
    DocumentWindowKind window;
    const char* submenu;   // the submenu of the tab's add menu, or "" for the menu itself
    const char* command;   // the menu item's caption as stored ("&Mal Alış Faturası")
    char shortcut;         // the letter of its Ctrl key on the menu ('M' for Ctrl+M), 0 for none
};

// The kind table; nothing outside 1..35.
const DocumentKindInfo* documentKind(int kind);

// DocumentKindName: the name of the kind, or `initial` (what the caller
// set beforehand) outside 1..35.
QString DocumentKindName(int kind, const QString& initial = QString());
// DocumentKindDirection: "Giren" or "Cikan" for 1..24 and 26..31, "?" for
// 25, the empty text for 32..35 (whatever the caller held before, so an
// order or quotation never carries an earlier document's direction);
// `initial` outside 1..35.
QString DocumentKindDirection(int kind, const QString& initial = QString());

// Kinds 9 and 10: they post neither stock nor an account row.
bool isProformaKind(int kind);
// Kinds 26..31: stock vouchers, without an account.
bool isStockVoucherKind(int kind);

// TDocumentWindowMode.
namespace DocumentWindowMode {
inline const QString New = QStringLiteral("Yeni Kayıt");
inline const QString Change = QStringLiteral("Değiştir");
inline const QString Delete = QStringLiteral("Sil");
} // namespace DocumentWindowMode

// The document state: what an opener hands to the document window and the
// rules for one document. Nothing reads it from a window or a list row.
struct DocumentState {
    int kind = 0;                         // CurrentDocumentKind
    QString kindName;                     // CurrentDocumentKindName, stored as Tur
    DocumentTable table = DocumentTable::Fatura; // CurrentDocumentTable
    QString direction;                    // DocumentStockDirection
    QString mode = DocumentWindowMode::New;
    qint64 nextCode = 0;                  // NextDocumentCode: the Kod a new document takes
    // The document opened for change or delete, as loaded.
    qint64 editedCode = 0;                // EditedDocumentCode
    qint64 editedCariId = 0;              // EditedDocumentCariID
    qint64 editedId = 0;                  // the header row's ID
    QString editedStatus;                 // its Durum
    bool conversion = false;              // ConversionInProgress: the code is the source's
    bool conversionFromOrderOrQuotation = false;

    // The code the rows of the document carry: the edited one, or the next.
    qint64 code() const { return mode == DocumentWindowMode::New ? nextCode : editedCode; }
};

// The state of a new document of `kind` (1..35) that takes `nextCode`: its
// name, direction and table from the kind table, "Yeni Kayıt". Raises
// std::invalid_argument outside 1..35.
DocumentState NewDocumentState(int kind, qint64 nextCode);

} // namespace ferlo
