#pragma once

#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferlo {

// The statement of one account ("Cari Hesabı"): its rows of Data, the
// filter bar's statements, the colours of its rows and which of its
// row buttons a row allows.

namespace StatementKind {
inline const QString All = QStringLiteral("Tümü");
inline const QString Borc = QStringLiteral("Borç Dekontu");
inline const QString Tahsilat = QStringLiteral("Tahsilat Dekontu");
inline const QString Alacak = QStringLiteral("Alacak Dekontu");
inline const QString Odeme = QStringLiteral("Ödeme Dekontu");
} // namespace StatementKind

// The kind box's items, "Tümü" first.
QStringList StatementKinds();

// Every row of account `cariId`.
BoundSql AccountStatementQuery(qint64 cariId);

// The rows of account `cariId` of `kind` ("Tümü": any), whose description
// starts with `description` (trimmed; empty: any), dated from `first` to
// `last` (an invalid date: no limit). Every typed value is bound.
BoundSql AccountStatementFilter(qint64 cariId, const QString& kind, const QString& description, const QDate& first,
                                const QDate& last);

// One row of one account (a movement shown from another list).
BoundSql StatementRowQuery(qint64 dataId, qint64 cariId);

// The background of a statement row by its due date, as a Windows colour
// value: due today or earlier 0xC184FF, later 0x00FF00; nothing without a
// due date. Days are calendar days: a due date of today is due all day.
inline constexpr int OverdueRowColour = 0xC184FF;
inline constexpr int NotDueRowColour = 0x00FF00;
std::optional<int> StatementRowColour(const QDate& dueDate, const QDate& today);
// The number cell of a row made by a document (it has a FistKod).
inline constexpr int DocumentNumberColour = 0xBFFFFF;

// What a row allows of the settle and go-to-invoice buttons.
struct StatementRowFacts {
    bool hasFistKod = false;
    bool hasDueDate = false;
    bool hasBorc = false;   // Borc is set (not NULL)
    bool hasAlacak = false; // Alacak is set
    QString tur;
};
namespace StatementSettle {
inline const QString Collect = QStringLiteral("Bu Borcu Tahsil Et");
inline const QString Pay = QStringLiteral("Bu Alacağı Öde");
inline const QString Hint =
    QStringLiteral("Fatura Tarafından OLUŞTURULMAMIŞ Dekontlar İçin \"Ödeme\" veya \"Tahsilat\" Buradan Seçilirse, "
                   "Eklenmiş Olan \"Vade Tarihi\" de Kapatılacak Bu Sayede Vade Takibi Penceresinde "
                   "Gösterilmeyecektir ");
} // namespace StatementSettle
struct StatementRowButtons {
    QString settleCaption; // empty: no settlement for the row
    bool goToInvoice = false;
};
StatementRowButtons RowButtons(const StatementRowFacts& row);

} // namespace ferlo
