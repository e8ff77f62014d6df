#pragma once

#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>

namespace ferlo {

// The built-in SQL texts that the list loaders and the stock card look up
// by number: each object is a JSON object of numbered keys ("1", "2", ...).
class SqlCatalogue {
public:
    enum Object {
        Invoices,       // Fatura
        DispatchNotes,  // Irsaliye
        Orders,         // Siparis
        Quotations,     // Teklif
        Cheques,        // CekSenet
        Stock,          // Stok
        CashBoxes,      // Kasa
        CashMovements,  // KasaData
        Banks,          // Banka
        BankMovements,  // BankaData
        ObjectCount
    };

    // Parses every object from its built-in text; raises on a text that is
    // not a JSON object.
    void LoadSqlCatalogue();
    bool isLoaded() const { return m_loaded; }

    // The member `key` of `object`, or nothing when it is not there (or the
    // catalogue is not loaded yet).
    std::optional<QString> lookup(Object object, const QString& key) const;

private:
    std::array<QJsonObject, ObjectCount> m_objects;
    bool m_loaded = false;
};

} // namespace ferlo
