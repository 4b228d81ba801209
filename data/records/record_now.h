#pragma once

#include "platform/ado/ole_date.h"

// The current local date and time to the second, as ado::ole_date::now() gives it. Records
// whose dates default to "now" call this once per date field; it reads the local time only
// once per second (per thread), because loaders construct hundreds of thousands of records
// and the local-time conversion is by far the dearest part of a default construction.
ado::ole_date record_now();
