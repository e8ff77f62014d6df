#pragma once

#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferlo {

// The statements of the cheque list ("Çek - Senet"). The typed text, the
// chosen kind and state and the dates are always bound values; the searched
// column comes from a fixed list.

namespace ChequeListFilter {
// The kind box: "Tümü" and the four kinds.
const QStringList& kinds();
// The search field box: "Cari Ünvan" (the first), "Cari No", "Borçlu",
// "Açıklama", "Tutar", "Gün Sayısı".
const QStringList& fields();
// The state box: "Tümü", "Bekliyor", "Tahsilat Yapıldı", "Ödeme Yapıldı".
const QStringList& states();
} // namespace ChequeListFilter

// Every paper.
BoundSql AllCheques();

// FilterChequeList: the papers of the kind and the state ("Tümü": any)
// whose field (by its caption) begins with the trimmed `text` (an empty
// text: every row), entered between `first` and `last` and due on or
// before `due` (an invalid date is no limit). A kind, state or field that
// is none of the list's finds nothing.
BoundSql FilterChequeList(const QString& kind, const QString& field, const QString& text, const QString& state,
                          const QDate& first, const QDate& last, const QDate& due);

// The papers a go-to shows, by the first key given: the paper's code, its
// document's code, or the open papers due by a day. Nothing when all three
// are missing.
std::optional<BoundSql> ChequesByKey(std::optional<qint64> kod, std::optional<qint64> fistKod,
                                     std::optional<QDate> dueBy);

} // namespace ferlo
