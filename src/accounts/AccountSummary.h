#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace ferlo {

class Database;

// One month of an account's year: the month's last day, the debit and
// credit totals of its ledger (Data) and instalment (Taksitler) rows, and
// the month's number (1 to 12).
struct MonthMovement {
    QDate Tarih;
    Money Borc;
    Money Alacak;
    int AyAdi = 0;
};

// The twelve months of `year` for the account `cariId`; a month without
// rows has 0 in both.
std::vector<MonthMovement> FillYearlyMovements(Database& db, qint64 cariId, int year);

// The year the next-year button goes to: one on, never beyond
// `currentYear`. The previous-year button has no limit.
int NextChartYear(int chartYear, int currentYear);

inline constexpr const char* AccountSummaryFileName = "HesapOzeti.html";

// The account's summary as one HTML text without line breaks: the own
// company's header, the account's title and `today`, one table row per
// ledger row of the account (by ID), then the card's stored totals and
// balance. Amounts read "1.234,50 " + `currency`; every text that comes
// from the file is HTML-escaped. Raises when the account has no card or a
// read fails.
QString BuildAccountSummaryHtml(Database& db, qint64 cariId, const QString& currency, const QDate& today);

// Writes `html` in UTF-8 into `folder` as HesapOzeti.html, replacing any
// earlier file whole only once the new one is complete; returns its path.
// Raises std::runtime_error when the file cannot be written.
QString WriteAccountSummaryFile(const QString& folder, const QString& html);

} // namespace ferlo
