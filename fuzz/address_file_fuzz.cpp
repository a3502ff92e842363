// libFuzzer target: the launcher's IP.INI. The items read (four numbers, the switch, two names) are
// put into the multiplayer form's fields as the form does and saved from there as the form saves
// them; read again, the file gives the same fields. A name holding a double quote cannot be
// written so that it reads back (the file format has no escape for it); such names are left out.
#include <string>

#include "fuzz/fuzz_input.h"
#include "launcher/address_file.h"
#include "platform/ui/number_text.h"

namespace {

using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AddressItems items = ReadAddressItems(fuzz::InputFile(data, size));
    Check(items.count >= 0 && items.count <= 7);
    if (items.count < 7) return 0;

    // The form shows each number as text and reads the text back when it saves.
    Addresses addresses;
    for (size_t i = 0; i < 4; ++i) Check(plat::Val(plat::NumberToText(items.parts[i]), &addresses.parts[i]));
    addresses.searchServer = items.searchServer == 1;
    addresses.serverName = items.serverName;
    addresses.clientName = items.clientName;
    if (addresses.serverName.contains(QChar('"')) || addresses.clientName.contains(QChar('"'))) return 0;

    const std::string path = fuzz::ScratchFile("IP.INI");
    Check(SaveAddresses(path, addresses));
    const AddressItems again = ReadAddressItems(path);
    Check(again.count == 7);
    for (size_t i = 0; i < 4; ++i) Check(again.parts[i] == addresses.parts[i]);
    Check((again.searchServer == 1) == addresses.searchServer);
    Check(again.serverName == addresses.serverName && again.clientName == addresses.clientName);
    return 0;
}
