#pragma once

#include <QString>
#include <functional>

namespace ferlo {

class ListTab;
class Shell;

// The account list's name (its key context).
inline constexpr const char* AccountListName = "Cari";

// What the account list's buttons open that the main window owns.
struct AccountListLinks {
    // "Senelik Hareketleri" (Ctrl+G) of the current account.
    std::function<void(qint64 cariId)> openYearlyMovements;
    // "Döviz Kuru": the central bank's exchange rates in the browser.
    std::function<void()> openExchangeRates;
};

// "Kayıtlı Cariler": the account list, the first sub-tab of the "Cari" main
// tab. Its current row is the current account of the program.
ListTab* InstallAccountList(Shell& shell, AccountListLinks links = {});

// The account list's delete button: the census of linked rows, the
// question, the delete and the move to the nearest earlier account.
void DeleteCurrentAccount(Shell& shell, ListTab& list);

// The account list narrowed to one account (after a posting on it), with
// "Tümü" back to the whole list on the same account.
void ShowAccount(Shell& shell, qint64 cariId);

// The account list when it is the visible list of the main window; null
// otherwise.
ListTab* VisibleAccountList(Shell& shell);

} // namespace ferlo
