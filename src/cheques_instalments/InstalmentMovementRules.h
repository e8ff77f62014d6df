#pragma once

#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ferlo {

// The statements of the "Taksit Hareketler" list: the instalment rows of
// every account with the account's title. The chosen kind, the dates and
// the typed text are always bound values; the searched column comes from a
// fixed list of the field captions. A typed text is taken literally: "%"
// and "_" match only themselves.

namespace InstalmentMovementFilter {
// The kind box: "Tümü" first, then the two instalment kinds and the six
// settlement kinds.
const QStringList& kinds();
// The search fields: "İşlem No", "Ünvan" (the default), "Cari No",
// "Açıklama", "Borç", "Alacak".
const QStringList& fields();
int defaultField();
} // namespace InstalmentMovementFilter

// The instalment rows of every account dated `day`.
BoundSql InstalmentMovementsOn(const QDate& day);

// The rows of the kind ("Tümü": every kind; a text that is no kind of the
// list finds nothing) whose field (by its caption; an unknown caption finds
// nothing) begins with the trimmed `text` (an empty text: every row whose
// field holds a value), between the dates (an invalid date is no limit);
// with neither date, those of `today` only.
BoundSql FilterInstalmentMovements(const QString& kind, const QString& field, const QString& text,
                                   const QDate& first, const QDate& last, const QDate& today);

} // namespace ferlo
