/*
 * Reports the online state from Qt's network information backend, which is loaded only once; when
 * no backend loads, or there is no instance, it answers true.
 */
#include "platform/InternetState.h"

#include <QNetworkInformation>

namespace ferlo::platform {

bool isInternetConnected()
{
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    if (!loaded || !QNetworkInformation::instance())
        return true;
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace ferlo::platform
