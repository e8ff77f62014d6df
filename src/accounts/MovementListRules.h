#pragma once

#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ferlo {

// The statements of the two lists over every account's ledger: the
// movements ("Hareketler") and the rows still under due-date tracking
// ("Vade Takibi"), each with the account's title. The chosen kind and the
// typed text are always bound values; the searched column comes from a
// fixed list of the field captions.

namespace MovementListFilter {
// The kind box of the movement list ("Tümü" first).
const QStringList& movementKinds();
// The kind box of the due list: "Tümü", "Borç Dekontu", "Alacak Dekontu".
const QStringList& dueKinds();
// The search fields of both lists: "İşlem No", "Ünvan" (the default,
// index 1), "Cari No", "Açıklama", "Borç", "Alacak".
const QStringList& fields();
inline constexpr int DefaultField = 1;
} // namespace MovementListFilter

// The movements of every account on `day`.
BoundSql MovementsOn(const QDate& day);

// The movements of the kind ("Tümü": every kind; a text that is no kind of
// the list finds nothing) whose field (by its caption; an unknown caption
// finds nothing) begins with the trimmed `text` (an empty text: every row
// whose field holds a value), between the dates (an invalid date is no
// limit); with neither date, those of `today` only.
BoundSql FilterMovements(const QString& kind, const QString& field, const QString& text, const QDate& first,
                         const QDate& last, const QDate& today);

// Every row that still has a due date.
BoundSql DueList();

// The due rows of the kind and field as above, limited by the dates: the
// entry date between `first` and `last`, and the due date up to `due` when
// either entry date is set, exactly `due` when neither is.
BoundSql FilterDueList(const QString& kind, const QString& field, const QString& text, const QDate& first,
                       const QDate& last, const QDate& due);


} // namespace ferlo
