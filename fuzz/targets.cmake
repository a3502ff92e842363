# The fuzz targets: ziv_fuzz_target(<name> <part>...) builds <name>.cpp with the parts of the
# tree it reads: library, level, compiler, document (the editor's document library), launcher.
# The fuzz tree (fuzz/CMakeLists.txt) links them with libFuzzer; the test build
# (tests/fuzz/CMakeLists.txt) links them with the replay driver.

# The library's binary readers.
ziv_fuzz_target(pack_fuzz library)
ziv_fuzz_target(pcx_fuzz library)
ziv_fuzz_target(bmp_fuzz library)
ziv_fuzz_target(tga_fuzz library)
ziv_fuzz_target(lod_fuzz library)
ziv_fuzz_target(kva_fuzz library)

# The level model's file readers.
ziv_fuzz_target(lvx_reader_fuzz level)
ziv_fuzz_target(brush_map_reader_fuzz level)
ziv_fuzz_target(text_dump_reader_fuzz level)
ziv_fuzz_target(mdl_mesh_fuzz level)
ziv_fuzz_target(mdl_old_mesh_fuzz level)
ziv_fuzz_target(hmp_mesh_fuzz level)

# The compiler's input files.
ziv_fuzz_target(level_source_fuzz compiler)
ziv_fuzz_target(texture_archive_fuzz compiler)
ziv_fuzz_target(palette_files_fuzz compiler)
ziv_fuzz_target(portal_file_fuzz compiler)
ziv_fuzz_target(lvc_file_fuzz compiler)

# The editor's, the launcher's and the profile's files.
ziv_fuzz_target(wad_file_fuzz document)
ziv_fuzz_target(settings_store_fuzz document)
ziv_fuzz_target(shortcut_file_fuzz document)
ziv_fuzz_target(side_file_fuzz document)
ziv_fuzz_target(profile_file_fuzz library)
ziv_fuzz_target(preset_file_fuzz launcher)
ziv_fuzz_target(address_file_fuzz launcher)
