#pragma once

#include "app/Setting.h"
#include "app/Settings.h"

// Every setting of the demo, once: the command line (CommandLine.h) and the
// page's address (AddressSettings.h) read them from here, in the order of
// the usage.
SettingTable<Settings> settingsTable();
