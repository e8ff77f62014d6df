#pragma once

#include <QtGlobal>

class QLabel;

namespace ferlo {

class ListTab;
class Shell;

// The names of the two lists (their key contexts).
inline constexpr const char* MovementListName = "CariHareketler";
inline constexpr const char* DueListName = "CariVade";

// The two lists over every account's ledger, sub-tabs of the "Cari" main
// tab: "Vade Takibi" (the rows still under due-date tracking) and
// "Hareketler" (today's movements until a filter says otherwise).
struct MovementLists {
    ListTab* due = nullptr;
    ListTab* movements = nullptr;
    QLabel* dayCounter = nullptr; // under the due list: days to the current row's due date
};
MovementLists InstallMovementLists(Shell& shell);

} // namespace ferlo
