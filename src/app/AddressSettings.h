#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Setting.h"
#include "app/Settings.h"

// A page's settings from its address, as a query of "name=value" parts
// joined by '&' (values %-encoded, '+' a space): the settings of
// settingsTable() that an address takes, each as the command line takes it.
// Parts with other names are left to whoever put them there (a link's
// tracking, say). Reads them into `settings`, which keeps what is not given;
// on a bad value returns what is wrong, as "scale wants auto or a number from
// 0.1 to 1, not \"big\"".
std::optional<std::string> readAddressSettings(const std::string& query, Settings& settings);

// One part of a query, decoded; `value` is empty without '='.
struct AddressPart {
    std::string name;
    std::string value;
};

std::vector<AddressPart> addressParts(const std::string& query);

// Reads the query by the settings of `table` that an address takes, as
// readAddressSettings does.
template <typename Target>
std::optional<std::string> readAddress(const std::string& query, const SettingTable<Target>& table,
                                       Target& target) {
    for (const AddressPart& part : addressParts(query)) {
        for (const Setting<Target>& setting : table) {
            if (setting.name != part.name || !setting.isIn(SettingPlace::address)) {
                continue;
            }
            if (setting.isFlag() && !part.value.empty()) {
                return part.name + " takes no value, not \"" + shownText(part.value) + "\"";
            }
            if (const std::optional<std::string> wrong =
                    readSetting(setting, part.name, part.value, target)) {
                return wrong;
            }
        }
    }
    return std::nullopt;
}
