#pragma once

namespace ferlo::platform {

// Whether the machine is online. Asks the system's network information
// where a backend answers; when the system cannot tell, the machine counts
// as online. Never waits on the network.
bool isInternetConnected();

} // namespace ferlo::platform
