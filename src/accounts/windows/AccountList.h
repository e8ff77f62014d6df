#pragma once

#include <QString>

namespace ferlo {

class ListTab;
class TForm1;

// "Kayıtlı Cariler": the account list, the first sub-tab of the "Cari" main
// tab. Its current row is the current account of the program.
ListTab* InstallAccountList(TForm1& main);

// The account list's delete button: the census of linked rows, the
// question, the delete and the move to the nearest earlier account.
void DeleteCurrentAccount(TForm1& main, ListTab& list);

} // namespace ferlo
