#include "app/MainWindowFixture.h"
