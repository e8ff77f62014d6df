#include "cash_bank/PaymentBooking.h"
