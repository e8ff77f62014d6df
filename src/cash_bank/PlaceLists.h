#pragma once

#include "cash_bank/CashBankLedger.h"
#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferlo {

class Database;

// The statements of the two movement lists of the cash-box and bank tabs:
// the movements of one place (KasaData / BankaData rows of one box or
// account) and the movements of all places with the place's name (KasaAdi /
// BankaAdi). The typed text and the chosen kind are always bound values;
// columns come from fixed lists only. A search text is taken literally:
// "%" and "_" match only themselves.

namespace PlaceListFilter {
// The kinds of the kind box: "Tümü" first, then every kind a ledger
// stores; the all-places lists leave out "Senet Tahsilat" and "Senet Ödeme".
const QStringList& kinds(Ledger ledger, bool allPlaces);
// The search fields of the all-places list: "İşlem No", "Kasa Adı" or
// "Banka Adı" (the default, index 1), "Açıklama", "Giren", "Çıkan".
const QStringList& fields(Ledger ledger);
} // namespace PlaceListFilter

// Every movement of one place.
BoundSql PlaceMovementList(Ledger ledger, qint64 placeId);

// The movements of one place of the kind (every kind for "Tümü"; a text
// that is no kind of the list finds nothing) whose description begins with
// the trimmed `text` (no condition for an empty one), between the dates (an
// invalid date is no limit).
BoundSql FilterPlaceMovements(Ledger ledger, qint64 placeId, const QString& kind, const QString& text,
                              const QDate& first, const QDate& last);

// The movements of all places on `day`, with the place's name.
BoundSql AllPlaceMovementsOn(Ledger ledger, const QDate& day);

// The movements of all places whose field (by its caption; an unknown
// caption finds nothing) begins with the trimmed `text` (an empty text:
// every row whose field holds a value; numbers by the beginning of their
// text, so "1" finds the numbers 1, 10, 11, 100...), of the kind, between
// the dates; with neither date, those of `today` only.
BoundSql FilterAllPlaceMovements(Ledger ledger, const QString& kind, const QString& field, const QString& text,
                                 const QDate& first, const QDate& last, const QDate& today);

// The movements a go-to shows, found by the first key given: the voucher's
// Kod, the document's FistKod, the paper's CekSenKod. Nothing when all three
// are missing.
std::optional<BoundSql> PlaceMovementsByKey(Ledger ledger, std::optional<qint64> kod, std::optional<qint64> fistKod,
                                            std::optional<qint64> cekSenKod);

// The place (KasaID / BankaID) of the first row of `found` (a statement of
// PlaceMovementsByKey); nothing when it has no row. Errors raise.
std::optional<qint64> PlaceOfFirstMovement(Database& db, Ledger ledger, const BoundSql& found);

} // namespace ferlo
