/*
 * Keeps at most one KVA archive in ProjectArchives(). OpenProjectArchives empties the list first,
 * and OpenProjectArchive adds only to an empty one.
 */
#include "editor/document/resources/project_archives.h"

#include <memory>
#include <string>

#include "editor/document/resources/resource_path.h"
#include "library/kva.h"

void OpenProjectArchives(const char* archiveName) {
    ProjectArchives().clear();
    OpenProjectArchive(archiveName);
}

void OpenProjectArchive(const char* name) {
    auto& archives = ProjectArchives();
    if (!archives.empty() || !name || !*name) return;
    // A zero-terminated list of the sources searched.
    static constexpr int kKinds[] = {kSourceRoot, kSourceWork, kSourceDataArchive, kSourceTemplate, 0};
    std::string full;
    if (!ResourceExists(name, &full, nullptr, nullptr, kKinds)) return;
    auto archive = std::make_unique<kva_t>(full.c_str());
    // An archive without entries is dropped.
    if (archive->NumEntries() != 0) archives.push_back(std::move(archive));
}

void CloseProjectArchives() {
    ProjectArchives().clear();
}

int ProjectArchiveCount() {
    return static_cast<int>(ProjectArchives().size());
}
