#pragma once

#include <QString>

namespace ferlo {

// TChequeKind: the values of CekSenet.Tur. "Girişi": a paper received from
// the account; "Çıkışı": an own paper given to it.
namespace ChequeKind {
inline const QString CekGirisi = QStringLiteral("Çek Girişi");
inline const QString CekCikisi = QStringLiteral("Çek Çıkışı");
inline const QString SenetGirisi = QStringLiteral("Senet Girişi");
inline const QString SenetCikisi = QStringLiteral("Senet Çıkışı");
} // namespace ChequeKind

// TChequeState: the values of CekSenet.Durum.
namespace ChequeState {
inline const QString Bekliyor = QStringLiteral("Bekliyor");
inline const QString TahsilatYapildi = QStringLiteral("Tahsilat Yapıldı");
inline const QString OdemeYapildi = QStringLiteral("Ödeme Yapıldı");
inline const QString Ciro = QStringLiteral("Ciro");
} // namespace ChequeState

} // namespace ferlo
