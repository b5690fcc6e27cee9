#pragma once

#include <optional>
#include <string>

#include "app/Settings.h"

// A page's settings from its address, as a query of "name=value" parts
// joined by '&' (values %-encoded, '+' a space) that mirror the command line:
// scale=auto|F, fps=N, loop, music=URL, and t=SECONDS, where it starts.
// Parts with other names are left to whoever put them there (a link's
// tracking, say). Reads them into `settings`; on a bad value returns what is
// wrong, as "scale wants auto or a number from 0.1 to 1, not \"big\"".
std::optional<std::string> readAddressSettings(const std::string& query, Settings& settings);
