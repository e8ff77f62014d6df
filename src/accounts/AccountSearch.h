#pragma once

#include "store/Statement.h"

#include <QString>
#include <QStringList>

namespace ferlo {

// The search boxes of the account list (and of the picker and the card's
// title search), as their items read.
namespace AccountSearch {
// Fields: "Cari NO ya Göre", "Ünvana Göre" (the default), "Yetkiliye Göre",
// "GSM ye Göre", "Adrese Göre", "İle Göre", "İlçeye Göre".
const QStringList& fields();
// Positions: "Baş Kısmında Ara", "İç Kısmında Ara", "Sonunda Ara".
const QStringList& positions();
// States: "Tümü", "Aktif Hesaplar", "Pasif Hesaplar".
const QStringList& states();
// Balances: "Tümü", "Sadece Borçlular", "Sadece Alacaklılar".
const QStringList& balances();
} // namespace AccountSearch

// The statement of an account search. The typed text is always a bound
// value (":ID" for the account number, ":Ara" for the pattern); the column
// comes from the fixed list of fields. "Cari NO ya Göre" with a text finds
// that number only (a text that is not a number finds nothing); without a
// text, or with an unknown field, every account.
BoundSql BuildAccountListQuery(const QString& field, const QString& position, const QString& status,
                               const QString& balance, const QString& text);

} // namespace ferlo
