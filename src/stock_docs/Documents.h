#pragma once

#include "stock_docs/DocumentKinds.h"
#include "stock_docs/DocumentTotals.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ferlo {

class Database;
struct FoundStock;

// TDocumentStatus texts (Durum).
namespace DocumentStatus {
inline const QString Unpaid = QString();                        // an invoice without payment
inline const QString Veresiye = QStringLiteral("Veresiye");     // an invoice with a due date
inline const QString Bekliyor = QStringLiteral("Bekliyor");
inline const QString Faturali = QStringLiteral("Faturalı");
inline const QString Sevk = QStringLiteral("Sevk");
inline const QString Sipariste = QStringLiteral("Siparişte");
inline const QString Voucher = QStringLiteral("-");             // stock vouchers 26..31
} // namespace DocumentStatus

// The texts the document rules refuse and ask with.
namespace DocumentText {
inline const QString AccountEmpty = QStringLiteral("\"Cari Ünvan\" Girişi Boş.");
inline const QString NoLines = QStringLiteral("Stok eklenmemiş.");
inline const QString LineProductLimit = QStringLiteral("Miktar ve Birim Fiyat Çarpımı Sınırı Aşıyor.");
inline const QString TotalLimit = QStringLiteral("TOPLAM FİYAT SINIRI AŞIYOR! EKLEME YAPILMADI.");
inline const QString RiskQuestion =
    QStringLiteral("Bu Cari İçin Öngörülen Maximum Alışveriş Risk Limiti Aşılıyor Devam Edilsin Mi?");
inline const QString DeleteQuestion = QStringLiteral("Kayıt Ve Bağlantılı Kayıtlar Silinecek ?");
inline const QString PaidInvoice = QStringLiteral("Tahsilat/Ödeme İşlemi Yapılan Faturalarda Değişiklik Yapılamaz.");
inline const QString InvoicedNote = QStringLiteral("Kayıt Faturalandırılmış. Değişim Yapılamaz.");
inline const QString ConvertedDocument = QStringLiteral("Kayıt Aktarılmış. Değişim Yapılamaz.");
inline const QString ConvertedSource = QStringLiteral("Kayıt Aktarılmış.");
} // namespace DocumentText

// The header fields a person fills in the document window.
struct DocumentHeader {
    QDate tarih;
    QTime saat;
    std::optional<qint64> cariId;  // SelectedCariID; empty: none (stock vouchers)
    QString unvan;                 // the account title box
    QString accountDescription;    // Data.Aciklama of an invoice
    QString description;           // the header's Aciklama
    std::optional<QDate> vade;     // the due-date box ticked: its date
};

// What the document payment window is asked and answers
// (OpenDocumentPaymentWindow). The caller is "Form1" (the invoice list),
// "Form11" (the document window) or "FormMustahsil" (the producer window).
struct DocumentPaymentRequest {
    QString caller;
    DocumentState state;
    qint64 code = 0;
    Money amount;
    qint64 cariId = 0;
    QString unvan;
};
struct DocumentPaymentResult {
    bool bookingFailed = false; // the booking raised: the whole posting is discarded
    QString status;             // DocumentStatusText: the payment kind, "" after "İptal"
};
// The payment window, as the document rules see it. It books inside the
// posting of the document; the payment issue's window implements it.
class DocumentPayment {
public:
    virtual ~DocumentPayment() = default;
    virtual DocumentPaymentResult OpenDocumentPaymentWindow(const DocumentPaymentRequest& request) = 0;
};

// The till's campaign bundles as the document window sees them
// (ExpandCampaignLines called by "Form11"); the till issue's code
// implements it.
class CampaignLines {
public:
    virtual ~CampaignLines() = default;
    // Appends one line per item of the bundle stock `stokId` (each line's
    // total computed); false, with nothing appended, when the bundle has no
    // items: the caller then tells the person ("KAMPANYA KAYDI YOK").
    virtual bool ExpandCampaignLines(const QString& caller, qint64 stokId, std::vector<DocumentLine>& lines) = 0;
};

// AddStockLine's rule for a found stock (not a bundle): a stock that has
// its line takes one more of it, unless its own price times the raised
// quantity passes the total limit; otherwise a new line of quantity 1 comes
// last (blank lines left by the picker go), priced for a "Mal Alış"
// invoice (kind 1) at the card's purchase price and VAT flag, for every
// other kind at its sale price.
enum class StockLineOutcome { Raised, Added, Refused };
struct StockLineResult {
    StockLineOutcome outcome = StockLineOutcome::Added;
    int row = -1; // the line raised or added
};
// A document taking stock out of a card at or below its critical quantity
// (the person is told, the line is added anyway).
bool TakesCriticalStock(const DocumentState& state, const FoundStock& stock);
StockLineResult AddStockLineTo(Database& db, const DocumentState& state, const FoundStock& stock,
                               std::vector<DocumentLine>& lines);

// What a save asks of the person and of the other windows.
struct DocumentSaveServices {
    // The risk question (DocumentText::RiskQuestion, warning, OK and
    // Cancel): true goes on; false, or none installed, cancels the whole
    // posting.
    std::function<bool()> confirmRisk;
    // The payment window; none installed: the invoice stays unpaid.
    DocumentPayment* payment = nullptr;
    // The settings record's OdemeOto: a new invoice without a due date goes
    // to the payment window.
    bool paymentOnSave = false;
    // Today, for the recomputed balances' STarih.
    QDate today = QDate::currentDate();
};

// The person cancelled the save at the risk question: the posting it runs
// in is rolled back whole.
class DocumentSaveCancelled : public std::runtime_error {
public:
    DocumentSaveCancelled() : std::runtime_error("document save cancelled") {}
};
// The payment booking failed (the payment window has reported it): the
// posting is rolled back whole.
class DocumentPaymentFailed : public std::runtime_error {
public:
    DocumentPaymentFailed() : std::runtime_error("document payment failed") {}
};

// A rule refused the save, change, delete or conversion before writing
// anything; message() is the text the window shows (information).
class DocumentRefused : public std::runtime_error {
public:
    explicit DocumentRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The refusal of what was typed, or nothing when it may be saved: an
// account is needed by every kind but the stock vouchers 26..31
// (DocumentText::AccountEmpty), at least one line with a stock
// (NoLines), every line's quantity times price within
// DocumentLimits::LineProduct (LineProductLimit) and the total within
// DocumentLimits::Total (TotalLimit). The save routines raise it as
// DocumentRefused before they write.
std::optional<QString> DocumentSaveRefusal(const DocumentState& state, const DocumentHeader& header,
                                           const std::vector<DocumentLine>& lines);

// What a new document's save leaves.
struct DocumentSaveResult {
    QString status;               // DocumentStatusText: the Durum written, or the payment
                                  // window's answer (the payment kind, "" after "İptal")
    bool conversionSaved = false; // ConversionSaved
};

// Each routine below is part of a posting: it runs inside the caller's
// transaction (raising when none is open) and every error raises, so the
// caller's posting rolls back whole. A refusal raises DocumentRefused
// before anything is written.

// SaveNewDocument: the lines, their stock movements, the invoice's account
// row with the balance, the header, the sequence and the payment, by the
// kind's rules, in "Yeni Kayıt" mode, for the kinds of the document window
// (not the producer kinds nor the count: StoreError). The amounts are
// computed here from the lines (RecomputeTotals), not taken from the
// window. Stock vouchers 26..31 store no account (CariID NULL, Unvan empty)
// and ask no risk question. Raises DocumentRefused, DocumentSaveCancelled
// or DocumentPaymentFailed.
DocumentSaveResult SaveNewDocument(Database& db, const DocumentState& state, const DocumentHeader& header,
                                   const std::vector<DocumentLine>& lines, const DocumentSaveServices& services);

// The header row of a new document (or of a conversion) in its table.
struct NewDocumentHeaderRow {
    qint64 kod = 0;
    QString unvan;
    Money tutar;
    QString durum;
    std::optional<QDate> vade;
    std::optional<qint64> cariId;
};
void InsertDocumentHeader(Database& db, const DocumentState& state, const DocumentHeader& header,
                          const NewDocumentHeaderRow& row);

// A new document without a due date goes to the payment window when the
// settings ask for it (`caller` "Form11" or "FormMustahsil"): the payment
// kind it booked, or nothing when no window opened. Raises
// DocumentPaymentFailed when the booking failed.
std::optional<QString> PayNewDocument(const DocumentSaveServices& services, const QString& caller,
                                      const DocumentState& state, const DocumentHeader& header, qint64 kod,
                                      Money amount);

// The refusal of a change or a delete by the table and the loaded Durum, or
// nothing when it may go on.
std::optional<QString> DocumentChangeRefusal(DocumentTable table, const QString& status);
std::optional<QString> DocumentDeleteRefusal(DocumentTable table, const QString& status);

// The lines as they were loaded (BufDegistir): the stock taken back.
struct LoadedLine {
    qint64 sn = 0;
    Quantity mi;
};

// SaveChangedDocument: changed lines are written anew with their stock
// (the loaded lines' stock taken back first), a changed header rewrites the
// invoice's account row, both balances and the header. With neither flag
// set it writes nothing. The refusal by the loaded Durum (editedStatus) and
// the input are checked first (DocumentRefused); the risk question is asked
// for changed lines before anything is written (DocumentSaveCancelled).
void SaveChangedDocument(Database& db, const DocumentState& state, const DocumentHeader& header,
                         const std::vector<DocumentLine>& lines, const std::vector<LoadedLine>& loaded,
                         bool headerChanged, bool linesChanged, const DocumentSaveServices& services);

// DeleteDocument: the lines and their stock; in "Sil" mode also the links
// (DeleteDocumentLinks) and the source order or quotation waiting again
// (ReopenSourceDocument), all in the caller's posting, so the source is
// reopened only when the delete is stored. In "Sil" mode the refusal by the
// loaded Durum raises DocumentRefused first.
void DeleteDocument(Database& db, const DocumentState& state, const std::vector<LoadedLine>& loaded,
                    const QDate& today = QDate::currentDate());

// DeleteDocumentLinks: of an invoice, every Data, BankaData, KasaData and
// CekSenet row of the code (each account named on a Data row, each bank on
// a BankaData row and each cash box on a KasaData row recomputed, and the
// account `cariId`) and, in "Sil" mode, the dispatch note of the same code;
// then the header row `id` of `table`. Raises StoreError when that row is
// gone (nothing was deleted).
void DeleteDocumentLinks(Database& db, DocumentTable table, qint64 kod, qint64 id, qint64 cariId,
                         bool deleteMode, const QDate& today = QDate::currentDate());

// ReopenSourceDocument: the order, or else the quotation, of that code is
// waiting ("Bekliyor") again.
void ReopenSourceDocument(Database& db, qint64 code);

// A document read for change, delete or conversion: its header and lines
// (each line's total recomputed) and the lines as loaded.
struct LoadedDocument {
    qint64 id = 0;
    qint64 kod = 0;
    int kind = 0;          // FistID
    QString kindName;      // Tur
    QString status;        // Durum
    DocumentHeader header; // the account description from its Data row
    std::vector<DocumentLine> lines;
    std::vector<LoadedLine> loaded;
    Money total;
};
// The document of header row `id` in `table`; nothing when it is gone.
std::optional<LoadedDocument> LoadDocument(Database& db, DocumentTable table, qint64 id);

// The document state of a loaded document opened in `mode` ("Değiştir" or
// "Sil") from the list of `table`: its kind, Tur, the direction of its
// FistID, its Kod, ID, CariID and Durum.
DocumentState ExistingDocumentState(const LoadedDocument& document, DocumentTable table, const QString& mode);

// The header row ID of the document of code `kod` in `table`; 0 when none.
qint64 DocumentIdOfCode(Database& db, DocumentTable table, qint64 kod);
// After a delete: from `kod` down, the first code `table` still holds; 0
// when none is left.
qint64 NearestRemainingCode(Database& db, DocumentTable table, qint64 kod);

// --- conversions -------------------------------------------------------------

enum class Converter { ToInvoice, QuotationToOrder, ToDispatchNote };

// The converter that turns a document of `source` into one of `targetKind`:
// a dispatch note into an invoice of its own kind (17..19, 21..23); an
// order or quotation into an invoice (1..5) or a dispatch note (17..19); a
// quotation into an order (32, 33). Raises std::invalid_argument for any
// other pair.
Converter converterFor(DocumentTable source, int targetKind);

// The window caption of a conversion into `targetKind`.
QString ConversionCaption(Converter converter, int targetKind);
// The description put into the converted document ("[40 Kodlu Tekliften
// Aktarıldı]").
QString ConversionDescription(Converter converter, DocumentTable source, qint64 code);

// The refusal of a conversion: "Kayıt Aktarılmış." unless the source waits.
std::optional<QString> ConversionRefusal(const QString& sourceStatus);

// The document state of a conversion of `source` into `targetKind`: the
// source's code, "Yeni Kayıt", ConversionInProgress, and
// ConversionFromOrderOrQuotation for an order or quotation turned into an
// invoice or a dispatch note. The account, date and time are the source's
// (source.header). Raises DocumentRefused (ConvertedSource) unless the
// source waits, std::invalid_argument for a pair converterFor refuses.
DocumentState ConversionState(const LoadedDocument& source, DocumentTable sourceTable, int targetKind);

// After the converted document was saved in the open posting: the source's
// Durum and Aciklama, and for an invoice the description of every stock
// movement of the code. Raises DocumentRefused (ConvertedSource) when the
// source no longer waits, StoreError when it is gone.
void MarkConvertedSource(Database& db, Converter converter, DocumentTable source, qint64 code);

// Every stock movement of document `code` gets the first one's description
// followed by `mark` (the movements of a note turned into an invoice).
void MarkStockMovementsConverted(Database& db, qint64 code, const QString& mark);

} // namespace ferlo
