#pragma once

#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ferlo {

class Database;

// The statements of the four document lists' filter bars (invoices,
// dispatch notes, orders, quotations). The kind, the status and the typed
// text are always bound values; the searched column comes from a fixed
// list of captions, and an unknown caption finds nothing.

namespace DocumentListFilter {
// The boxes of the filter bars, "Tümü" first where there is one.
const QStringList& invoiceKinds();
const QStringList& dispatchNoteKinds();
const QStringList& orderKinds();
const QStringList& quotationKinds();
const QStringList& invoiceStatuses(); // "Beklemede": not paid yet (empty Durum)
const QStringList& dispatchNoteStatuses();
const QStringList& orderStatuses();
const QStringList& quotationStatuses();
const QStringList& invoiceFields(); // "Cari Ünvan" is the usual one
const QStringList& dispatchNoteFields();
const QStringList& orderFields(); // orders and quotations
} // namespace DocumentListFilter

// The invoices of the kind and status ("Tümü": any) whose field begins
// with the text (trimmed), dated between `first` and `last` and due on or
// before `due` (an invalid date is no limit). An empty text finds every
// invoice whose field is not empty.
BoundSql FilterInvoiceList(const QString& kind, const QString& status, const QString& field, const QString& text,
                           const QDate& first, const QDate& last, const QDate& due);

// The same for the other three lists (`table` "Irsaliye", "Siparis" or
// "Teklif"): the text is matched as typed, blanks included; no due date.
BoundSql FilterDocumentList(const QString& table, const QString& kind, const QString& status, const QString& field,
                            const QString& text, const QDate& first, const QDate& last);

// The invoice list's check of its codes: true when two invoices share a
// `Kod` (a fault of the company file, reported to the developer). Errors
// raise.
bool InvoiceCodesRepeat(Database& db);

} // namespace ferlo
