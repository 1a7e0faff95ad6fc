#pragma once

// All the sales rules in one include. Include the piece you use instead.

#include "pos/saleincome.h"
#include "pos/saleinvoicegroups.h"
#include "pos/salesload.h"
#include "pos/salestable.h"
