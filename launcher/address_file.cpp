/*
 * Saves and reads the address file as a fixed sequence of items: four address parts, the search
 * switch written as 1 or 0, then the server and client names converted to ANSI text and back.
 * Reading stops at the first item that fails, so count tells the caller how many items arrived.
 */
#include "launcher/address_file.h"

#include <string>

#include "platform/ui/ansi_text.h"
#include "platform/ui/sequential_file.h"

bool SaveAddresses(const std::filesystem::path& path, const Addresses& addresses) {
    plat::SequentialWriter writer;
    for (double part : addresses.parts) writer.WriteNumber(part);
    writer.WriteNumber(addresses.searchServer ? 1 : 0);
    writer.WriteString(plat::ToAnsi(addresses.serverName));
    writer.WriteString(plat::ToAnsi(addresses.clientName));
    return writer.Commit(path);
}

AddressItems ReadAddressItems(const std::filesystem::path& path) {
    AddressItems items;
    plat::SequentialReader reader;
    if (!reader.Open(path)) return items;
    for (double& part : items.parts) {
        if (!reader.ReadNumber(&part)) return items;
        ++items.count;
    }
    // The switch is kept as the number read rather than a bool, so a file holding 2 is not folded
    // into true.
    if (!reader.ReadNumber(&items.searchServer)) return items;
    ++items.count;
    std::string name;
    if (!reader.ReadString(&name)) return items;
    items.serverName = plat::FromAnsi(name);
    ++items.count;
    if (!reader.ReadString(&name)) return items;
    items.clientName = plat::FromAnsi(name);
    ++items.count;
    return items;
}
