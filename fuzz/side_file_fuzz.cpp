// libFuzzer target: the editor's side file "<level>.ziv" (ReadEditorFile into a new document,
// then ReadEditorObjects over a small level tree of our own, side_file_state.h). What loads is
// written as the editor writes it (WriteEditorFile) and loaded again into a new document and
// tree; written once more, the file comes out as the same bytes. The first write settles what the
// format keeps in a form of its own: material values rounded to thousandths, other reals to six
// decimals and scroll values to whole numbers, names with the bytes the writer replaces, the open
// views numbered anew by kind, every saved view set with its four views, and as many browser
// panels as the layout announced (those no line gave as zeros, which a read passes over again).
#include <string>
#include <vector>

#include "editor/document/files/side_file_reader.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/ziv_doc.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/side_file_state.h"
#include "level/files/side_file_writer.h"

namespace {

using fuzz::Check;

// The side file beside the level loaded into the editor's state as a level's load reads it, and
// the side file that state writes.
std::vector<uint8_t> LoadAndWrite(const std::string& levelPath) {
    ResetSettingsForTests();
    gSettings.general.saveWinPositions = 1;
    CZIVDoc doc;
    fuzz::SideFileLevel level;
    ReadEditorFile(levelPath.c_str());
    ReadEditorObjects(levelPath.c_str(), level.Root(), level.Count());
    const std::string written = fuzz::ScratchFile("written.lvx");
    Check(WriteEditorFile(written.c_str()));
    return fuzz::FileBytes(fuzz::ScratchFile("written.ziv"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputFileNamed(data, size, "input.ziv");
    const std::vector<uint8_t> first = LoadAndWrite(fuzz::ScratchFile("input.lvx"));
    Check(!first.empty());
    const std::vector<uint8_t> second = LoadAndWrite(fuzz::ScratchFile("written.lvx"));
    Check(second == first);
    FreeSavedPanelLayout();
    ResetSettingsForTests();
    return 0;
}
