// libFuzzer target: the editor's shortcut files (".key"). The input is imported into the default
// table and the table exported; the export imported back into the table it came from changes
// nothing, and imported into the default table it gives every key again that the import rule lets
// through (shortcut_keys.h).
#include <string>
#include <vector>

#include "editor/document/commands/shortcut_files.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/shortcut_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitDefaultShortcuts();
    const bool imported = ImportShortcutsFrom(fuzz::InputFile(data, size).c_str());
    if (size == 0) fuzz::Check(!imported);
    const std::vector<int32_t> keys = fuzz::ShortcutKeys();

    const std::string exported = fuzz::ScratchFile("table.key");
    fuzz::Check(ExportShortcutsTo(exported.c_str()));
    fuzz::Check(ImportShortcutsFrom(exported.c_str()));
    fuzz::Check(fuzz::ShortcutKeys() == keys);

    InitDefaultShortcuts();
    fuzz::Check(ImportShortcutsFrom(exported.c_str()));
    fuzz::CheckReloadedKeys(keys, fuzz::ShortcutKeys(), true);
    InitDefaultShortcuts();
    return 0;
}
