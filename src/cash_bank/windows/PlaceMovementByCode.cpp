/*
 * Finds the movement row of a voucher code or of a document's code and hands it to the row-level
 * change or delete. The lookup takes the smallest ID among the ledger's rows matching the key.
 * When none is found, the not-found message is shown here, so the callers act only on an ID above
 * 0.
 */
#include "cash_bank/PlaceLists.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "session/Session.h"
#include "store/Database.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

namespace ferlo {

namespace {

// The first movement row (by ID) of voucher code `kod`, or of the document
// `fistKod`; 0 when there is none, which is told.
qint64 movementOf(Shell& shell, Ledger ledger, std::optional<qint64> kod, std::optional<qint64> fistKod = std::nullopt)
{
    qint64 id = 0;
    try {
        // No query is built when no key is usable; id then stays 0 and the not-found message
        // follows.
        const std::optional<BoundSql> found = PlaceMovementsByKey(ledger, kod, fistKod, std::nullopt);
        if (found) {
            Query q = shell.session().db()->query(aggregateOver(*found, QStringLiteral("min(ID)")));
            if (q.next() && !q.isNull(0))
                id = q.integer(0);
        }
    } catch (const std::exception& e) {
        // The early return skips the not-found message, so a failed query shows only the error
        // report.
        shell.ReportError(ledger == Ledger::Cash ? QStringLiteral("1kkod_") : QStringLiteral("1bkod_"), e);
        return 0;
    }
    if (id <= 0)
        Information(PlaceMovementGoneText(ledger), shell.mainWidget());
    return id;
}

} // namespace

void ChangePlaceMovementByCode(Shell& shell, Ledger ledger, qint64 kod)
{
    // 0 converts to false, so nothing more happens after the message.
    if (const qint64 id = movementOf(shell, ledger, kod))
        ChangePlaceMovementRow(shell, ledger, id);
}

void DeletePlaceMovementByCode(Shell& shell, Ledger ledger, qint64 kod)
{
    if (const qint64 id = movementOf(shell, ledger, kod))
        DeletePlaceMovementRow(shell, ledger, id);
}

void DeleteDocumentPayment(Shell& shell, Ledger ledger, qint64 fistKod)
{
    if (const qint64 id = movementOf(shell, ledger, std::nullopt, fistKod))
        DeletePlaceMovementRow(shell, ledger, id);
}

} // namespace ferlo
