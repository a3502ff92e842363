/*
 * Imports the first frame of a game model or terrain as a wireframe mesh. The extension decides
 * between terrain and model, and the file's first four bytes pick the reader. The read wireframe
 * becomes a mesh only when it has both vertices and edges. The status pane shows a loading text
 * while the file is read.
 */
#include "editor/document/model_import.h"

#include <cstring>
#include <memory>

#include "editor/document/resources/resource_path.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_messages.h"
#include "level/imports/model_wireframe.h"
#include "level/objects/mesh_object.h"
#include "level/services/level_document.h"
#include "library/file.h"
#include "library/file_name.h"

CLevelObj* ImportModelAsEntity(const char* file, int) {
    if (!file || !FileHasExtIn(file, "*.mdl *.hmp")) return nullptr;
    const bool terrain = FileHasExtIn(file, "*.hmp") != 0;
    const std::unique_ptr<file_t> open(searchpath::OpenResourceFile(file));
    if (!open) return nullptr;
    char magic[4] = {};
    // A file shorter than four bytes leaves haveMagic false, and the rewind means every reader
    // starts again at byte 0.
    const bool haveMagic = open->Read(magic, 1, 4) == 4;
    open->Seek(0, 0);
    const fname_t name(file);
    SetStatusPaneText(kStrPaneStatus,
                      FormatMessageText(LoadResString(kStrLoading), name.GetFileName()).c_str());
    ModelWireframe wireframe;
    int read = 0;
    if (terrain) {
        // A terrain is read only with an "HMP4" or "HMP5" header; any other terrain leaves read at
        // 0, so the result is null.
        if (haveMagic && std::memcmp(magic, "HMP", 3) == 0 && (magic[3] == '4' || magic[3] == '5'))
            read = ReadHmpMesh(open.get(), wireframe);
    } else if (haveMagic && std::memcmp(magic, "MDL", 3) == 0 && magic[3] >= '3' && magic[3] <= '6') {
        read = ReadMdlMesh(open.get(), wireframe);
    } else {
        // Any ".mdl" without an "MDL3" to "MDL6" header goes to the old reader, including a file
        // too short to have a header.
        read = ReadMdlMeshOld(open.get(), wireframe);
    }
    CLevelObj* mesh = nullptr;
    if (read && !wireframe.vertices.empty() && !wireframe.edges.empty()) mesh = BuildWireframeMesh(wireframe);
    // Cleared on every path once the loading text was shown, whether or not a mesh was built.
    SetStatusPaneText(kStrPaneStatus, " ");
    return mesh;
}
