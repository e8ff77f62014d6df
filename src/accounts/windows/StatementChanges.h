#pragma once

#include "accounts/StatementChangeRules.h"
#include "store/Money.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace ferlo {

class Shell;

// The change and delete of a statement row are declared in
// StatementOperations.h; this header holds the printed receipts.

// Draws `lines` as one page of `printer` in Liberation Mono 10, one line
// under the other from the top left, and ends the job. Raises when the
// printer cannot be opened. The instalment receipts draw through it too.
void DrawAccountReceipt(QPrinter& printer, const QStringList& lines);

// Where a receipt goes: by default drawn on the default printer. Tests put
// a PDF printer in its place; an empty function restores the default.
using AccountReceiptOutput = std::function<void(const QStringList& lines)>;
void SetAccountReceiptOutput(AccountReceiptOutput output);

// Prints `lines` through the receipt output; a failure shows "Makbuz
// Yazdırılamıyor" and reports `errorTag` with the error. The caller's
// posting is not affected.
void PrintAccountReceipt(Shell& shell, const QStringList& lines, const QString& errorTag);

// The collection and payment receipts of `amount` by account `cariId`,
// printed on the default printer without preview, the account's stored
// balance read now (callers print after their commit).
void PrintCollectionReceipt(Shell& shell, qint64 cariId, Money amount);
void PrintPaymentReceipt(Shell& shell, qint64 cariId, Money amount);

// The same for an instalment collection or payment: the plan `planId` it
// settled and the plan's remaining `kalan` as the caller read it after its
// commit are printed too.
void PrintInstalmentCollectionReceipt(Shell& shell, qint64 cariId, Money amount, qint64 planId, Money kalan);
void PrintInstalmentPaymentReceipt(Shell& shell, qint64 cariId, Money amount, qint64 planId, Money kalan);

} // namespace ferlo
