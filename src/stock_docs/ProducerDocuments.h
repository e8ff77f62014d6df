#pragma once

#include "stock_docs/Documents.h"

#include <QString>
#include <optional>
#include <vector>

namespace ferlo {

class Database;
struct FoundStock;

// The producer documents: the producer receipt (6) and its return (14) in
// Fatura, the producer dispatch note (20) and its return (24) in Irsaliye.
// Their lines go to Mustahsil, each carrying the three deduction rates, and
// the amount posted and stored is the net after the deductions.

namespace ProducerText {
inline const QString NegativeNet = QStringLiteral("Kesintiler Toplamı Tutarı Aşıyor! Kayıt Yapılmadı.");
inline const QString CampaignRefused = QStringLiteral("Bu Stok Bir Kampanya Kayıdı. Buraya Eklenemez.");
} // namespace ProducerText

bool isProducerKind(int kind);

// The three deduction rates in percent (stopaj, SGK, borsa).
struct ProducerRates {
    Money stopaj = Money::fromParts(2, 0);
    Money sgk = Money::fromParts(1, 0);
    Money borsa = Money::fromParts(0, 10);
    bool operator==(const ProducerRates&) const = default;
};

// A rate as its button shows it: a decimal comma and at least one decimal
// ("2,0", "0,1", "0,25"). The default captions are "2,0", "1,0" and "0,10".
QString ProducerRateText(const Money& rate);
// A rate button's caption: the comma (or a point) as the decimal mark,
// whatever the locale; nothing for anything else.
std::optional<Money> ParseProducerRate(const QString& caption);

// The totals of a producer document (MemToplam).
struct ProducerTotals {
    Money toplam;      // the sum of the line amounts
    Money stopaj, sgk, borsa; // toplam × rate / 100, each to four decimals (half to even)
    Money genelToplam; // toplam less the three deductions, four decimals
    // What is posted and stored on every path: genelToplam to two decimals,
    // half to even.
    Money net() const { return genelToplam.roundedTo2(); }
};

// Every line recomputed (an empty or zero quantity is 1, an empty price 0,
// the amount quantity × price to two decimals), lines without a stock
// dropped, then the deductions and the net. Raises std::overflow_error
// beyond what Money holds.
ProducerTotals RecomputeProducerTotals(std::vector<DocumentLine>& lines, const ProducerRates& rates);

// The refusal of what was typed (as DocumentSaveRefusal), or of a net below
// 0 (ProducerText::NegativeNet); nothing when it may be saved.
std::optional<QString> ProducerSaveRefusal(const DocumentState& state, const DocumentHeader& header,
                                           const std::vector<DocumentLine>& lines, const ProducerRates& rates);

// AddStockLine of the producer window: a campaign bundle is refused
// (CampaignRefused, nothing changes); a stock that has its line takes one
// more; another gets a line of 1 at the card's sale price. Refused, with the
// lines as they were, when the raised line or the document's net total would
// then pass DocumentLimits::Total.
struct ProducerLineResult {
    StockLineOutcome outcome = StockLineOutcome::Added;
    int row = -1;
    bool campaign = false; // refused as a campaign bundle
};
ProducerLineResult AddProducerStockLine(Database& db, const DocumentState& state, const FoundStock& stock,
                                        const ProducerRates& rates, std::vector<DocumentLine>& lines);

// The movement text of a producer line: "[ 57 Kodlu  ] Fatura İşlemi".
QString ProducerMovementText(qint64 code, DocumentTable table);
// The account description a new receipt starts with: "[ 57 Kodlu ] Fatura İşlemi".
QString ProducerAccountText(qint64 code, DocumentTable table);

// Each routine below runs inside the caller's posting and raises on every
// error, so the caller's posting rolls back whole; refusals raise
// DocumentRefused before anything is written.

// A new producer document (or the receipt of a conversion): the Mustahsil
// rows with the rates and their stock movements (none for a conversion: the
// receipt shares its note's), for a receipt the account row ("Alacak
// Dekontu" for 6, "Borç Dekontu" for 14) and the balance, the header, the
// sequence (left alone by a conversion), and for a receipt without a due
// date the payment window ("FormMustahsil") when services.paymentOnSave.
// Raises DocumentPaymentFailed when the payment booking failed.
DocumentSaveResult SaveNewProducerDocument(Database& db, const DocumentState& state, const DocumentHeader& header,
                                           const std::vector<DocumentLine>& lines, const ProducerRates& rates,
                                           const DocumentSaveServices& services);

// The change: the refusal by the loaded Durum first; changed lines are
// written anew with their stock (the loaded lines' taken back first); a
// changed header rewrites the receipt's account row with both balances and
// the header. Neither flag: nothing.
void SaveChangedProducerDocument(Database& db, const DocumentState& state, const DocumentHeader& header,
                                 const std::vector<DocumentLine>& lines, const ProducerRates& rates,
                                 const std::vector<LoadedLine>& loaded, bool headerChanged, bool linesChanged,
                                 const DocumentSaveServices& services);

// The delete ("Sil"): the refusal by the loaded Durum, the links
// (DeleteDocumentLinks: account, bank, cash and cheque rows, for a receipt
// its dispatch note, the header), the Mustahsil rows and the stock of the
// loaded lines.
void DeleteProducerDocument(Database& db, const DocumentState& state, const std::vector<LoadedLine>& loaded,
                            const QDate& today = QDate::currentDate());

// A producer document read for change, delete or conversion: the header,
// the Mustahsil lines of its code and the rates of its last line (the
// defaults when it has none).
struct LoadedProducerDocument {
    LoadedDocument document;
    ProducerRates rates;
};
std::optional<LoadedProducerDocument> LoadProducerDocument(Database& db, DocumentTable table, qint64 id);

// The receipt a waiting producer dispatch note becomes: 20 → 6 ("Müstahsil
// Makbuzu", Giren), 24 → 14 ("Müstahsil İade Makbuzu", Cikan), under the
// note's code, "Yeni Kayıt", a conversion. Raises DocumentRefused
// (ConvertedSource) unless the note waits, std::invalid_argument for another
// kind.
DocumentState ProducerConversionState(const LoadedDocument& note);
// The conversion window's caption: "Mustahsil Makbuzu Ekle ( AKTAR )"
// (6) or "Mustahsil İade Makbuzu Ekle ( AKTAR )" (14).
QString ProducerConversionCaption(int receiptKind);

// After the receipt was stored in the open posting: the note is "Faturalı"
// with the description "[40 Kodlu  Faturaya Aktarıldı]", and every stock
// movement of the code carries the first one's description followed by
// "[Faturaya Aktarıldı]". Raises DocumentRefused (ConvertedSource) when the
// note no longer waits, StoreError when it is gone.
void MarkProducerNoteConverted(Database& db, qint64 code);

} // namespace ferlo
