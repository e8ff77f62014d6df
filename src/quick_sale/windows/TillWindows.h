#pragma once

namespace ferlo {

class QuickSaleTab;
class Shell;
class StockLists;

// The till's windows around the sale, each installed once the till tab
// (and, for the campaigns, the stock lists) exists. Each is built in its
// own file; this header is where they meet.

// "Müşteri Ekranı": the basket and the total on a screen facing the
// customer; the till's openers (Ctrl+M, both "Müşteri Ekranını Aç" items,
// the set-up when settings.ini [HS] MEk is 0).
void InstallCustomerWindow(Shell& shell, QuickSaleTab& till);

// "STOK SEÇ": the type-ahead picker that a letter typed into the till's
// barcode box opens.
void InstallTypeAheadPicker(Shell& shell, QuickSaleTab& till);

// "Stok Kısayol Ekle" and "Yeni Grup Ekle": the till's openers (Ctrl+K,
// its menu item, the "Kısayol Ekle" buttons, the offer to make a group).
void InstallShortcutEditors(Shell& shell, QuickSaleTab& till);

// "Kampanyalar": the stock list's button.
void InstallCampaignWindow(Shell& shell, StockLists& stocks);

} // namespace ferlo
