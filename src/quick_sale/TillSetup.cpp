/*
 * Loads the till's receipt header, scale settings and warning sound, and resets the sale counter.
 * A file without a Sirket row leaves every header field empty.
 */
#include "quick_sale/TillSetup.h"

#include "session/SettingsIni.h"
#include "store/Database.h"

namespace ferlo {

void LoadTillSetup(Database& db, const SettingsIni& ini, Till& till)
{
    {
        Query q = db.query("Select * from Sirket");
        ReceiptCompany c;
        if (q.next()) {
            c.SirketUnvan = q.text("Unvan");
            c.SirketAdres = q.text("Adres");
            c.il = q.text("il");
            c.ilce = q.text("ilce");
            c.SirketVergiDairesi = q.text("VergiDaire");
            c.SirketVergiNo = q.text("VergiNo");
        }
        till.company = c;
    }
    // The company is stored before this call, so a failure here keeps the new header.
    till.scale = LoadScaleSettings(db);
    till.warningSound = ini.ReadSettingInt(QStringLiteral("HS"), QStringLiteral("i"), 0);
    till.saleCounter = 0;
}

} // namespace ferlo
